/*
 * Builds the recap cards that users share, as view trees made from a recap, a moment, the current
 * time and a calendar. ShareCard picks the wide card, a collage over a footer, or the tall one, a
 * sticker and title over a bookcase. The bookcase turns the recap into cells and computes one
 * layout in design units; the painted case and the mascots placed over it both read that layout,
 * which keeps them aligned. shareClipCard wraps the same cards for one instant of a clip by
 * supplying scripted reactions and a clock.
 */
#include "Tamboro/UI/Crew/ShareCards.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Foundation/LocaleFormat.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Plumi/Wordmark.hpp"
#include "Tamboro/UI/Crew/CollageScene.hpp"
#include "Tamboro/UI/Crew/RecapCopy.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

using namespace platform;

std::string shareTitle(const Recap& recap) {
    return recap.period == Recap::Period::week ? "My week with Plumi" : "My month with Plumi";
}

std::string shareRange(const Recap& recap, const Calendar& calendar) {
    if (recap.period == Recap::Period::month) return LocaleFormat::skeleton(recap.start, calendar, "MMMM");
    // The end is treated as exclusive, so stepping back from it lands on the last day shown: a
    // week ending as Apr 6 begins is labelled up to Apr 5.
    return LocaleFormat::skeleton(recap.start, calendar, "MMMd") + " \u2013 " +
           LocaleFormat::skeleton(recap.end - 1, calendar, "MMMd");
}

platform::View RecapShareCard::view() const {
    CollageScene scene{recap, moment.reactions, std::nullopt, moment.animated, false, [](const PlumiDay&) {},
                       now,   calendar,         {},           nullptr};
    platform::View footer =
        HStack(HStackSpec{VAlign::bottom, std::nullopt},
               {VStack(VStackSpec{HAlign::leading, 4.0},
                       {typeStyle(Text(shareTitle(recap)), TypeToken::windowTitle).fixedSize().id("share.title"),
                        typeStyle(Text(RecapCopy::summary(recap, now, calendar)), TypeToken::body)
                            .foregroundColor(Role::textMuted())
                            .fixedSize(false, true)
                            .id("share.summary")})
                    // The sentence takes the footer's whole width, not a spacer's share.
                    .layoutPriority(1),
                Spacer(12),
                WordmarkLockup{24, Role::wordmarkPlumi(), Role::text(), false, true}.view().id("share.wordmark")})
            .foregroundColor(Role::text())
            .padding(24);
    // The width is pinned at 960 while the height stays open and follows the collage and the
    // wrapped summary, so a caller has to measure the card before rendering it, as
    // ShareExport::size does.
    return VStack(VStackSpec{HAlign::center, 0.0}, {scene.view().frame(FrameSpec{960.0, std::nullopt}), footer})
        .frame(FrameSpec{960.0, std::nullopt})
        .background(Fill(Role::page()))
        .id("share.wide");
}

namespace {

platform::View dotGrid(double spacing) {
    return EnvironmentReader([spacing](const Environment& env) -> platform::View {
        const Color dot = Role::rule().resolve(appearanceOf(env));
        return CanvasView([spacing, dot](Canvas& canvas, Size size) {
            // Dots start half a step in, which centres the columns: at spacing 18 a width of 360
            // holds 20 of them, from 9 to 351. One path collects them for a single fill.
            Path dots;
            for (double y = spacing / 2; y < size.height; y += spacing) {
                for (double x = spacing / 2; x < size.width; x += spacing)
                    dots.addEllipse({x - 1.2, y - 1.2, 2.4, 2.4});
            }
            canvas.fill(dots, dot);
        });
    });
}

platform::View shareMascot(const PlumiDay& day, const ShareMoment& moment) {
    if (moment.animated) {
        PlumiViewInputs inputs{day, PlumiMood::idle, std::nullopt, false, std::nullopt, false};
        if (auto it = moment.reactions.find(day.day); it != moment.reactions.end()) {
            inputs.reaction = PlumiReaction{it->second.gesture, it->second.started};
        }
        return PlumiView(inputs);
    }
    PlumiPose pose;
    pose.face = day.revealed() > 0 ? PlumiPose::Face::of(PlumiExpression::content) : PlumiPose::Face::resting();
    return PlumiStill(day, pose);
}

}  // namespace

std::vector<ShareBookcase::Cell> ShareBookcase::cells(const Recap& recap) {
    std::vector<Cell> out;
    const std::size_t n = std::min(recap.dates.size(), recap.plumis.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A week keeps its empty days, so no weekday goes missing; a month drops them, so 10
        // Plumis give 10 cells however long the month is.
        if (recap.period == Recap::Period::month && !recap.plumis[i]) continue;
        out.push_back({recap.dates[i], recap.plumis[i]});
    }
    return out;
}

int ShareBookcase::perRow(const Recap& recap) { return recap.period == Recap::Period::week ? 2 : 5; }

int ShareBookcase::rows(const Recap& recap) {
    const int n = static_cast<int>(cells(recap).size());
    const int k = perRow(recap);
    // The extra 1 is the count box's slot, and k - 1 rounds the division up. A week of 7 cells
    // gives (7 + 1 + 1) / 2 = 4 rows, a month of 10 gives (10 + 1 + 4) / 5 = 3, and an empty month
    // still gets 1.
    return (n + 1 + k - 1) / k;
}

std::string ShareBookcase::label(Time date) const {
    if (recap.period == Recap::Period::month) return LocaleFormat::skeleton(date, calendar, "d");
    // Compares day keys, not times, so any hour of the current day matches. Months have returned
    // by now and show plain day numbers.
    if (DayKey::string(date, calendar) == DayKey::string(now, calendar)) return "Today";
    return LocaleFormat::skeleton(date, calendar, "EEE") + " " + LocaleFormat::skeleton(date, calendar, "d");
}

ShareBookcase::Layout ShareBookcase::layout(Size offered) const {
    Layout l;
    const auto all = cells(recap);
    const int n = static_cast<int>(all.size());
    const int k = perRow(recap);
    const int r = rows(recap);
    // The 901 is the case's left edge at 3, its width of 886 and 12 of shadow. Padding of 24 on
    // both sides leaves 838 for the cells and the gaps of 18 between them.
    l.scale = offered.width / 901;
    const double d = l.scale > 0 ? offered.height / l.scale : 0;
    const double w = (838 - 18.0 * (k - 1)) / k;
    // The 63 is 48 of padding inside the case plus 15 outside it: 3 above and 12 of shadow below.
    // Rows share the remaining height, capped at 1.15 times the cell width so that a tall space
    // does not stretch them.
    const double h = std::min(1.15 * w, (d - 63 - 18.0 * (r - 1)) / r);
    const double c = r * h + 18.0 * (r - 1) + 48;
    // When the cap applies, the spare height is halved to centre the case; otherwise c equals d -
    // 15 and y0 is 3.
    const double y0 = (d - c - 15) / 2 + 3;
    l.caseRect = {3, y0, 886, c};
    l.cellWidth = w;
    // Runs one past the cells on purpose: i == n is the count box, which starts in the next slot
    // and reaches the inner right edge at 865. After 7 cells in 2 columns it starts at 455 and is
    // 410 wide; after 10 in 5 columns it opens a new row at 27 and is 838 wide.
    for (int i = 0; i <= n; ++i) {
        // NOLINTNEXTLINE(bugprone-integer-division): i / k is the slot's row, a whole number on purpose.
        const Rect slot{3 + 24 + (w + 18) * (i % k), y0 + 24 + (h + 18) * (i / k), w, h};
        if (i < n) l.slots.push_back(slot);
        else l.countBox = {slot.x, slot.y, 865 - slot.x, h};
    }
    // A box one slot wide stacks the count above the mark; one spanning two or more, at least 2w +
    // 18, sets them side by side.
    l.across = l.countBox.width > 1.5 * w;
    return l;
}

namespace {

Rect scaled(const Rect& r, double s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

platform::View shareCubby(const std::optional<PlumiDay>& day, const Rect& box, double scale, const ShareMoment& moment,
                          bool words, double nudge, double size) {
    const double floor = box.maxY() - 2 * scale;
    const double cx = box.x + box.width / 2 + nudge;
    if (day) {
        // The box is already in points, and its tighter side limits the square: 100 by 100 at size
        // 1 gives min(105, 98) = 98. The centre then sits 0.363 of that, about 35.6, above the
        // floor.
        const double side = size * std::min(1.05 * box.height, 0.98 * box.width);
        return shareMascot(*day, moment).frame(FrameSpec{side, side}).position(cx, floor - 0.363 * side);
    }
    const double side = std::min(box.width, 1.4 * box.height);
    const StrokeStyle dashed{.width = 1.5, .dashes = {4, 3}};
    std::vector<platform::View> parts{
        StrokeView(ViewShape::ellipse(), Role::textMuted(), dashed, true).frame(FrameSpec{0.45 * side, 0.16 * side})};
    if (words)
        parts.push_back(typeStyle(Text("no Plumi"), TypeToken::callout).foregroundColor(Role::textMuted()).fixedSize());
    return VStack(VStackSpec{HAlign::center, 4.0}, parts)
        .fixedSize()
        .position(cx, floor - side * (words ? 0.22 : 0.1))
        .id("share.empty");
}

platform::View shareCount(std::int64_t count, const Rect& box, bool across) {
    platform::View words = HStack(
        HStackSpec{VAlign::firstTextBaseline, 4.0},
        {typeStyle(Text(std::to_string(count)), TypeToken::numeralMedium).foregroundColor(Role::text()),
         typeStyle(Text(count == 1 ? "Plumi met" : "Plumis met"), TypeToken::callout, FontWeight::semibold)
             .foregroundColor(Role::textMuted())});
    platform::View mark = WordmarkLockup{13, Role::wordmarkPlumi(), Role::text(), false, true}.view();
    platform::View badge = across ? platform::View(HStack(HStackSpec{VAlign::center, 16.0}, {words, mark}))
                                  : platform::View(VStack(VStackSpec{HAlign::center, 8.0}, {words, mark}));
    const double w0 = across ? 250 : 130;
    const double h0 = across ? 44 : 66;
    // The badge is not measured: w0 and h0 are nominal sizes and must be kept in step with its
    // fonts and wording. With 6 of margin on each side it can shrink but not grow; stacked in a
    // 120 by 80 box, f is min(108 / 130, 68 / 66, 1), about 0.83.
    const double f = std::min({(box.width - 12) / w0, (box.height - 12) / h0, 1.0});
    return badge.fixedSize()
        .scaleEffect(std::max(f, 0.0))
        .position(box.x + box.width / 2, box.y + box.height / 2)
        .id("share.count");
}

}  // namespace

platform::View ShareBookcase::view() const {
    // The reader's closure holds a copy because it can run after this object is gone;
    // TallShareCard calls view() on a temporary.
    const ShareBookcase self = *this;
    return GeometryReader([self](Size offered) -> platform::View {
        const Layout l = self.layout(offered);
        const bool week = self.recap.period == Recap::Period::week;
        const auto all = cells(self.recap);
        std::vector<platform::View> layers;
        layers.push_back(EnvironmentReader([l](const Environment& env) -> platform::View {
            const platform::Appearance look = appearanceOf(env);
            return CanvasView([l, look](Canvas& canvas, Size) {
                if (!(l.scale > 0) || !std::isfinite(l.scale)) return;
                auto state = canvas.saved();
                canvas.scale(l.scale, l.scale);
                auto color = [&](const ViewColor& c) { return Paint(c.resolve(look)); };
                canvas.fill(Path::roundedRect(l.caseRect.offsetBy(12, 12), 24), color(Role::shadow()));
                const Path body = Path::roundedRect(l.caseRect, 24);
                canvas.fill(body, color(Role::time()));
                canvas.stroke(body, color(Role::onPop()), {.width = 5});
                std::vector<Rect> boxes = l.slots;
                boxes.push_back(l.countBox);
                for (std::size_t i = 0; i < boxes.size(); ++i) {
                    const Rect& b = boxes[i];
                    const Path box = Path::roundedRect(b, 14);
                    canvas.fill(box, color(Role::card()));
                    // The count box was appended last and holds no mascot, so it gets no shelf
                    // strip.
                    if (i + 1 < boxes.size()) {
                        canvas.fill(Path::roundedRect({b.x + 8, b.maxY() - 26, b.width - 16, 18}, 9),
                                    color(Role::page()));
                    }
                    canvas.stroke(box, color(Role::line()), {.width = 5});
                }
            });
        }));
        std::int64_t met = 0;
        for (std::size_t i = 0; i < all.size() && i < l.slots.size(); ++i) {
            const Rect box = scaled(l.slots[i], l.scale);
            if (all[i].day) ++met;
            // The mascot shifts right by 8% of the box, away from the label in the top left
            // corner.
            layers.push_back(
                shareCubby(all[i].day, box, l.scale, self.moment, week, 0.08 * box.width, week ? 1.0 : 0.88));
            const double inset = week ? 12 : 4;
            layers.push_back(typeStyle(Text(self.label(all[i].date)), TypeToken::label)
                                 .foregroundColor(Role::text())
                                 .fixedSize()
                                 .offset(box.x + inset, box.y + inset)
                                 .frame(FrameSpec{offered.width, offered.height, Alignment::topLeading()})
                                 .id("share.label"));
        }
        layers.push_back(shareCount(met, scaled(l.countBox, l.scale), l.across));
        return ZStack(Alignment::topLeading(), layers).frame(FrameSpec{offered.width, offered.height});
    });
}

platform::View TallShareCard::view() const {
    const ViewShape tag = ViewShape::roundedRectangle(8);
    platform::View sticker =
        typeStyle(Text(shareRange(recap, calendar)), TypeToken::label)
            .foregroundColor(Role::onPop())
            .fixedSize()
            .padding(EdgeInsets{6, 12, 6, 12})
            .background(ZStack({ShapeView(tag, Role::time()), StrokeView(tag, Role::onPop(), {.width = 1.5}, true)}))
            .rotationEffect(-2)
            .id("share.range");
    TextSettings oneLine;
    platform::View title = typeStyle(Text(shareTitle(recap)), TypeToken::windowTitle)
                               .foregroundColor(Role::text())
                               .lineLimit(1)
                               .minimumScaleFactor(0.7)
                               .id("share.title");
    platform::View header = VStack(VStackSpec{HAlign::center, 12.0}, {sticker, title}).fixedSize(false, true);
    // A width of 328 leaves 16 on both sides of the 360-wide card, and 84 + 472 leaves another 84
    // of the 640 below.
    platform::View column = VStack(VStackSpec{HAlign::center, 16.0},
                                   {header, ShareBookcase{recap, moment, now, calendar}.view().id("share.bookcase")})
                                .frame(FrameSpec{328.0, 472.0})
                                .offset(0, 84);
    return ZStack(Alignment::top(), {Fill(Role::page()), dotGrid(18), column})
        .frame(FrameSpec{width, height, Alignment::top()})
        .clipped()
        .id("share.tall");
}

platform::View ShareCard::view() const {
    if (shape == ShareShape::tall) return TallShareCard{recap, moment, now, calendar}.view();
    return RecapShareCard{recap, moment, now, calendar}.view();
}

platform::View shareClipCard(const Recap& recap, ShareShape shape, double t, Time now, const Calendar& calendar) {
    const Time base;  // every clip starts at the reference date
    // Reactions and the mascots' clock both count from `base`, so they stay in step for a given t.
    // `now` is passed separately because it serves the wording, such as "Today".
    const ShareMoment moment{true, ShareScript::forPeriod(recap.period).reactions(recap, t, base)};
    return ShareCard{recap, shape, moment, now, calendar}.view().environment(
        plumiClockKey, std::optional<PlumiClock>(PlumiClock{base + t, base}));
}

}  // namespace plumi
