/*
 * Builds one reminder card as it looks at a single scene time. Scene seconds are added to the
 * scene's origin to get absolute times, which drive the entrance, the exit and the clock given to
 * the card.
 */
#include "Tamboro/Tools/Promo/VideoNudge.hpp"

#include <memory>

#include "Platform/View/Views.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/UI/Design/NotePresence.hpp"
#include "Tamboro/UI/Design/NoteStage.hpp"
#include "Tamboro/UI/Notes/ReminderView.hpp"

namespace plumi {

using namespace platform;

View VideoNudge::view() const {
    const Time origin = time.origin;
    // This choice and the entrance below branch on the same kinds and must stay in step; any kind
    // but blink and posture gets the breath card.
    Toast toast = kind == WellnessKind::blink     ? Toast::blink(1, day)
                  : kind == WellnessKind::posture ? Toast::posture(1, day)
                                                  : Toast::breath(1, day);
    const NoteEntrance entrance = kind == WellnessKind::blink     ? NoteEntrance::eye
                                  : kind == WellnessKind::posture ? NoteEntrance::hang
                                                                  : NoteEntrance::settle;
    // Stays empty when no leaving time is set.
    std::optional<Time> left;
    if (leaving) left = origin + *leaving;
    auto presence = std::make_shared<const NotePresence>(origin + at, false, entrance, left);
    View card =
        ReminderView{.toast = std::move(toast), .day = day, .scale = 1, .reach = nullptr, .appeared = origin + at}
            .body()
            .environment(plumiClockKey,
                         std::optional<PlumiClock>(PlumiClock{.now = origin + time.t, .start = origin + at}));
    if (stringFades && kind == WellnessKind::posture) {
        // The top 28 points go from clear to opaque and the rest is opaque, `height` + 104 in all.
        // The negative side padding widens the mask by 52 on each side, so what reaches past the
        // card's edges is kept.
        const View mask =
            VStack(VStackSpec{HAlign::center, 0.0},
                   {Fill(LinearGradientStyle{.stops = {{Color::black().withOpacity(0), 0}, {Color::black(), 1}},
                                             .start = UnitPoint::top(),
                                             .end = UnitPoint::bottom()})
                        .frame(FrameSpec{std::nullopt, 28.0}),
                    Fill(Color::black()).frame(FrameSpec{std::nullopt, ReminderView::height - 28 + 104})})
                .padding(EdgeInsets{0, -52, 0, -52});
        card = card.mask(mask, Alignment::top());
    }
    // Written 90.0 because the integer division 90 / 146 would give 0.
    return noteStage(presence, UnitPoint{0.5, 90.0 / 146}, false, card);
}

}  // namespace plumi
