/*
 * Lays out a recap's days as mascots on a shelf, for a week or a month, with the chosen day
 * marked. The view derives one scale from its width, then stacks the backdrop, a month's weekday
 * letters and the layers of each cell. Cell geometry is in design points and is multiplied by that
 * scale when placed. A tap on a mascot or its label goes out through onSelect; the selection is
 * just read here, so the owner must change it and build the scene again.
 */
#include "Tamboro/UI/Crew/CollageScene.hpp"

#include <algorithm>

#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/App/DateTexts.hpp"
#include "Tamboro/UI/Crew/CrewMascot.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"
#include "Tamboro/Plumi/PlumiViewAccessibility.hpp"

namespace plumi {

using namespace platform;

// A selected day that is not on this shelf gives nothing, and the backdrop is then drawn without a
// chosen rectangle.
std::optional<Shelf::Cell> CollageScene::chosenCell() const {
    if (!selected) return std::nullopt;
    for (const auto& cell : shelf().cells()) {
        if (cell.day && cell.day->day == *selected) return cell;
    }
    return std::nullopt;
}

namespace {

platform::View selecting(const CollageScene& scene, const std::optional<PlumiDay>& day, const std::string& id,
                         platform::View label) {
    // A cell without a day gets its bare label back, with no control around it, and the id goes
    // unused.
    if (!day) return label;
    ControlActions actions;
    actions.cursor = CursorStyle::pointingHand;
    // Only a wider place to click: the day's mascot is the one the keys and
    // a screen reader reach, so neither stops here again.
    actions.skipsFocus = true;
    // The handler keeps its own copies of the callback and the day, because the scene reference
    // may be gone by the time of the tap.
    actions.onTap = [onSelect = scene.onSelect, d = *day] {
        if (onSelect) onSelect(d);
    };
    label = label.contentShape(ViewShape::rectangle());
    return Control(id, std::move(actions), [label](const ControlState&) { return label; });
}

// The capsule is a background, so it takes the size of the text given. The caller colours the text
// and must pass the same chosen flag, or text and fill will not match.
platform::View capsuleLabel(platform::View text, bool chosen) {
    const ViewShape capsule = ViewShape::capsule();
    return text.background(ZStack({ShapeView(capsule, chosen ? Role::selected() : Role::card()),
                                   StrokeView(capsule, Role::line(), {.width = 1.5}, true)}));
}

}  // namespace

platform::View CollageScene::plaque(const std::string& text, bool chosen) const {
    platform::View label = typeStyle(Text(text), TypeToken::label)
                               .foregroundColor(chosen ? Role::onSelected() : Role::text())
                               .fixedSize()
                               .padding(edgesHorizontal, 8)
                               .frame(FrameSpec{std::nullopt, 22.0});
    return capsuleLabel(label, chosen);
}

// Returns the layers of one cell, each positioned in the coordinates of the whole scene and not of
// the cell: first the mascot or the empty spot, then the label above it.
platform::View CollageScene::cellView(const Shelf::Cell& cell, double scale) const {
    const bool chosen = cell.day && selected && cell.day->day == *selected;
    const Shelf::Ring ring = Shelf::ring(scale);
    // The chosen cell's inset follows the ring's width and outset, while the others use 2.5 design
    // points. Both the floor and a month number's padding build on it.
    const double inset = chosen ? ring.width - ring.outset : 2.5;
    const Rect& r = cell.rect;
    // For an unchosen cell that ends at 400, a scale of 0.5 puts the floor at 0.5 * (400 - 2.5 +
    // 0.5) = 199.
    const double floor = scale * (r.maxY() - inset + 0.5);
    const bool week = recap.period == Recap::Period::week;
    std::vector<platform::View> layers;

    if (cell.day) {
        // A cell 180 high gives a mascot of 189 design points; from a height of about 183 the cap
        // of 192.08 takes over.
        const double size = scale * std::min(1.05 * r.height, 0.98 * 196);
        platform::View mascot;
        if (animated) {
            PlumiViewInputs inputs{*cell.day, PlumiMood::idle, std::nullopt, false, std::nullopt, calm};
            // Reactions are looked up by day and reach just the animated mascots; a still shows a
            // fixed pose.
            if (auto it = reactions.find(cell.day->day); it != reactions.end()) {
                inputs.reaction = PlumiReaction{it->second.gesture, it->second.started};
            }
            mascot = crewMascot(inputs, mascotState ? mascotState(cell.day->day) : nullptr);
        } else {
            PlumiPose pose;
            pose.face = cell.day->revealed() > 0 ? PlumiPose::Face::of(PlumiExpression::content)
                                                 : PlumiPose::Face::resting();
            pose.lids = 1;
            mascot = PlumiStill(*cell.day, pose);
        }
        // The mascot square sits centred across, its centre 0.363 of its side above the floor.
        const double frameW = scale * 196;
        const double frameH = scale * r.height;
        // The floor is measured from the top of the scene but the mascot is placed within its
        // cell's frame, so the cell's top is taken off. With a size of 100, a floor at 300 and a
        // scaled top of 200, the centre lies at 300 - 36.3 - 200 = 63.7.
        const double centreY = floor - 0.363 * size - scale * r.minY();
        platform::View label =
            mascot.frame(FrameSpec{size, size}).position(frameW / 2, centreY).frame(FrameSpec{frameW, frameH});
        ControlActions actions;
        actions.cursor = CursorStyle::pointingHand;
        actions.help = DateTexts::skeleton(cell.date, calendar, "EEEEMMMd");
        actions.accessibility.label = actions.help + ": " + accessibilityName(*cell.day);
        // The chosen day reads selected; the others say they are not.
        actions.accessibility.selected = chosen;
        actions.onTap = [onSelect = onSelect, d = *cell.day] {
            if (onSelect) onSelect(d);
        };
        label = label.contentShape(ViewShape::rectangle());
        // The arrows walk the days; Return or Space opens the one reached.
        layers.push_back(platform::View(Control(cellId(cell.day->day), std::move(actions),
                                                [label](const ControlState&) { return label; }))
                             .environment(platform::arrowGroupKey, platform::ArrowGroup{.id = "crew.days"})
                             .position(r.midX() * scale, r.midY() * scale));
    } else if (cell.inPeriod && !(cell.date > now)) {
        // This branch marks a day of the period that has come but has no Plumi; a later day gets
        // just its label. The words are left out in a month and in a week drawn below half scale.
        const bool large = week && scale >= 0.5;
        std::vector<platform::View> spot{
            StrokeView(ViewShape::ellipse(), Role::textMuted(), {.width = 1.5, .dashes = {4, 3}}, true)
                .frame(FrameSpec{scale * 0.45 * 196, scale * 0.16 * 196})};
        if (large)
            spot.push_back(
                typeStyle(Text("no Plumi"), TypeToken::callout).foregroundColor(Role::textMuted()).fixedSize());
        // The stack is positioned by its centre, so the taller one with words has to sit higher:
        // 43.12 design points above the floor, against 19.6 for the ellipse alone.
        const double f = large ? 0.22 : 0.1;
        layers.push_back(
            VStack(VStackSpec{HAlign::center, 4.0}, spot).position(r.midX() * scale, floor - scale * f * 196));
    }

    if (cell.inPeriod) {
        const bool today = calendar.isSameDay(cell.date, now);
        // The suffix keeps the label's id apart from that of the mascot's control, which belongs
        // to the same day.
        const std::string id = cell.day ? cellId(cell.day->day) + ".label" : std::string();
        if (week) {
            const std::string text = today ? "Today" : DateTexts::skeleton(cell.date, calendar, "EEEd");
            platform::View p = plaque(text, chosen);
            if (chosen) p = p.rotationEffect(-2);
            // A fixed height of 418 design points keeps a week's plaques in one row whatever their
            // cells measure.
            layers.push_back(selecting(*this, cell.day, id, p).position(r.midX() * scale, 418 * scale));
        } else {
            platform::View number = typeStyle(Text(DateTexts::skeleton(cell.date, calendar, "d")), TypeToken::label)
                                        .foregroundColor(chosen ? Role::onSelected() : Role::text())
                                        .fixedSize();
            // Today gets a capsule even when it is not chosen, in the plain card colours; other
            // unchosen days show a bare number.
            if (chosen || today) number = capsuleLabel(number.padding(EdgeInsets{2, 4, 2, 4}), chosen);
            // The number sits in the cell's top left corner. At scale 0.5 an unchosen cell pads it
            // by 0.5 * 2.5 + 8 = 9.25 points, since the 8 does not shrink with the scene.
            platform::View placed = selecting(*this, cell.day, id, number)
                                        .allowsHitTesting(cell.day.has_value())
                                        .padding(EdgeInsets{scale * inset + 8, scale * inset + 8, 0, 0})
                                        .frame(FrameSpec{scale * r.width, scale * r.height, Alignment::topLeading()});
            layers.push_back(placed.position(r.midX() * scale, r.midY() * scale));
        }
    }
    return ZStack(Alignment::topLeading(), layers);
}

platform::View CollageScene::view() const {
    const Shelf s = shelf();
    const double aspect = Shelf::designWidth / s.height();
    // The layout callbacks run after this method has returned, so they work on a copy of the
    // scene.
    CollageScene scene = *this;
    return GeometryReader([scene, s](Size size) -> platform::View {
               const double scale = size.width / Shelf::designWidth;
               const auto chosen = scene.chosenCell();
               std::optional<Rect> chosenRect;
               if (chosen) chosenRect = chosen->rect;
               std::vector<platform::View> layers;
               // The backdrop goes in first so that the letters and cells lie above it. The
               // appearance is read from the environment here because the canvas callback is not
               // given one.
               layers.push_back(EnvironmentReader(
                   [s, scale, chosenRect, picture = scene.backdrop](const Environment& env) -> platform::View {
                       const Appearance look = appearanceOf(env);
                       return CanvasView([s, scale, chosenRect, look, picture](Canvas& canvas, Size) {
                           // A scene with a backdrop object draws through it; otherwise the shelf
                           // draws itself from the same scale, rectangle and appearance.
                           if (picture) picture->draw(canvas, s, scale, chosenRect, look);
                           else s.drawBackdrop(canvas, scale, chosenRect, look);
                       });
                   }));
               if (s.isMonth()) {
                   const auto letters = Shelf::weekdayLetters(scene.calendar);
                   for (std::size_t i = 0; i < letters.size(); ++i) {
                       // Columns are 214 design points apart starting at 162, so the third letter
                       // is centred at 162 + 2 * 214 = 590 before scaling.
                       layers.push_back(typeStyle(Text(letters[i]), TypeToken::label)
                                            .foregroundColor(Role::text())
                                            .fixedSize()
                                            .position((162 + 214.0 * static_cast<double>(i)) * scale, 38.5 * scale));
                   }
               }
               for (const auto& cell : s.cells()) layers.push_back(scene.cellView(cell, scale));
               // The height is derived from the width by the same ratio as the aspect below, so a
               // scale taken from the width alone also fits the shelf's height.
               return ZStack(Alignment::topLeading(), layers)
                   .frame(FrameSpec{size.width, size.width / (Shelf::designWidth / s.height())});
           })
        .aspectRatio(aspect, ContentMode::fit);
}

}  // namespace plumi
