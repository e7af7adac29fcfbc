/*
 * Builds a demo cast and the plain props drawn around it. VideoCast::base() pins one instant for
 * the whole run, and VideoCast::make() hangs thirty days of invented history and two recaps from
 * that day. The free functions each return a new view and keep nothing between calls; the nudge
 * and the mystery mascot are handed on to the promo types.
 */
#include "Tamboro/Tools/Social/StandIns.hpp"

#include <chrono>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/History/DaySummary.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Tools/Promo/MysteryPlumi.hpp"
#include "Tamboro/Tools/Promo/PromoCurves.hpp"
#include "Tamboro/Tools/Promo/VideoNudge.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {

using namespace platform;

// Read from the system clock on the first call and then kept, so everything dated from it agrees
// on one day even when a run crosses midnight. If 11:00 can't be set on today's date, the current
// moment serves instead.
Time VideoCast::base() {
    static const Time value = [] {
        const Calendar calendar = Calendar::current();
        const Time now = Time::fromUnix(std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count());
        return calendar.settingTime(calendar.startOfDay(now), 11, 0, 0).value_or(now);
    }();
    return value;
}

VideoCast VideoCast::make() {
    PlumiTraits traits{.personality = PlumiPersonality::playful,
                       .eyes = PlumiTraits::Eyes::round,
                       .mouth = PlumiTraits::Mouth::cat,
                       .cheeks = PlumiTraits::Cheeks::blush,
                       .accessory = PlumiTraits::Accessory::beret,
                       .keepsake = PlumiTraits::Keepsake::crane};
    PlumiDay hero("2026-01-01", PlumiBase::ramune, traits, 6, 0, 3);
    // A copy, so a trait changed on the hero shows up here too; only the rests differ.
    PlumiDay today = hero;
    today.rests = 3;
    const Calendar calendar = Calendar::current();
    const Time start = calendar.startOfDay(base());
    PlumiLife life;
    for (int d = 1; d <= 30; ++d) {
        // Stepping by calendar days keeps each key on its own date when a clock change makes a day
        // longer or shorter than 24 hours.
        const Time date = calendar.addingDays(start, -d).value_or(start);
        const std::string key = DayKey::string(date, calendar);
        // The flavors rotate with d, so the list must not be empty.
        const PlumiBase flavor = dailyBases()[static_cast<std::size_t>(d) % dailyBases().size()];
        life.days.emplace(key, PlumiDay(key, flavor, std::nullopt, d % 7, 0, 3));
    }
    const DaySummaries none;
    // The week holding day -7 reaches at the widest from day -13 to day -1, all inside the seeded
    // days and before today.
    const Time weekAnchor = calendar.addingDays(start, -7).value_or(start);
    const Time monthAnchor = calendar.addingDays(start, -22).value_or(start);
    return VideoCast{.hero = hero,
                     .today = today,
                     .week = Recap::containing(weekAnchor, Recap::Period::week, life, none, calendar),
                     .month = Recap::containing(monthAnchor, Recap::Period::month, life, none, calendar)};
}

View headsUpNote(const VideoCast&) {
    return ShapeView(ViewShape::roundedRectangle(22), Theme::card()).frame(FrameSpec{410.0, 132.0});
}

View breakScreen(const VideoCast& cast, Size size) {
    return ZStack({Fill(Theme::night()), PlumiView(PlumiViewInputs{.day = cast.hero}).frame(FrameSpec{260.0, 260.0})})
        .frame(FrameSpec{size.width, size.height});
}

View paperBackdrop() { return Fill(Theme::paper()); }
View chalkBackdrop(double) { return Fill(Theme::night()); }
View fakeDesktop(Size size) { return Fill(Color::rgb(0x8FB3D9)).frame(FrameSpec{size.width, size.height}); }
View cursorView(bool pressed) {
    // Scaling about the top leading corner keeps that corner in place while the rest shrinks to 17
    // by 25.5 points.
    return ShapeView(ViewShape::rectangle(), Theme::ink())
        .frame(FrameSpec{20.0, 30.0})
        .scaleEffect(pressed ? 0.85 : 1, UnitPoint::topLeading())
        .frame(FrameSpec{40.0, 50.0, Alignment::topLeading()});
}
View fakeButton(const std::string& label, std::optional<std::string> icon, Color fill, bool pressed, bool menu) {
    std::vector<View> row;
    if (icon) row.push_back(SymbolView(*icon, 11));
    if (!label.empty()) row.push_back(Text(label));
    if (menu) row.push_back(SymbolView("chevron.down", 9));
    return HStack(HStackSpec{VAlign::center, 5.0}, std::move(row))
        .foregroundColor(Theme::ink())
        .padding(EdgeInsets{4, 9, 4, 9})
        .background(ShapeView(ViewShape::roundedRectangle(8), fill))
        .offset(pressed ? 1.5 : 0, pressed ? 1.5 : 0);
}

View mysteryPlumi() { return MysteryPlumi{}.view(); }
View stickerWipe(double progress, Color color, const PlumiDay&, Size canvas) {
    const double s = PromoCurves::smoothstep(progress);
    // The card crosses from right to left: on a 1080-wide canvas the offset runs from 1728 at s =
    // 0 through 0 at s = 0.5 to -1728 at s = 1.
    return ShapeView(ViewShape::roundedRectangle(140), color)
        .frame(FrameSpec{canvas.width * 1.5, canvas.height * 1.6})
        .rotationEffect(-8)
        .offset((1 - 2 * s) * 1.6 * canvas.width, 0);
}
View videoNudge(WellnessKind kind, const PlumiDay& day, const SceneTime& time, double at, std::optional<double> leaving,
                bool stringFades) {
    return VideoNudge{.kind = kind, .day = day, .time = time, .at = at, .leaving = leaving, .stringFades = stringFades}
        .view();
}

}  // namespace plumi
