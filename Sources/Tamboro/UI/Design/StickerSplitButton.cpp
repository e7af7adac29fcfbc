/*
 * Draws two separately clickable halves on a single card that moves as one piece. On each
 * evaluation the view looks up both halves' control states by id, merges their hover into one, and
 * takes the press from the main half alone. Hover and press progress then set the card's lift and
 * the row's offset. The hover's start time lives in the view state store between frames, since the
 * view itself is rebuilt.
 */
#include "Tamboro/UI/Design/StickerSplitButton.hpp"

#include "Platform/View/Controls.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Platform/View/ViewStateStore.hpp"
#include "Tamboro/UI/Design/ControlMotion.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"

namespace plumi {

using platform::View;

namespace {

// When the pointer came onto or left the whole button: moving from one
// half to the other is no change.
struct GroupHover {
    // The merged state last seen; a differing one restarts the hover timing.
    bool hovering = false;
    Time changed;
};

// A half: its label on one line, padded, as tall as the row, all of it the
// hit area. The half has no look of its own.
View half(const View& label, double padding) {
    // The order matters: the hit shape is set last so that it takes in the padding and the
    // stretched height, not just the label.
    return lineLimit(label, 1)
        .padding(platform::edgesHorizontal, padding)
        .frame(platform::FlexFrameSpec{.maxHeight = platform::unbounded})
        .contentShape(platform::ViewShape::rectangle());
}

}  // namespace

View StickerSplitButton::view() const {
    // The reader captures a copy, so it does not depend on this object still existing when it
    // runs.
    StickerSplitButton self = *this;
    return platform::EnvironmentReader([self](const platform::Environment& env) {
        const auto m = self.style.metrics();
        const std::string mainId = self.id + ".main";
        const std::string choicesId = self.id + ".choices";
        // Both stay at their defaults, neither hovered nor pressed, when the environment carries
        // no interaction.
        platform::ControlState main, choices;
        if (const auto& interaction = env[platform::interactionKey]) {
            main = interaction->state(mainId);
            choices = interaction->state(choicesId);
        }
        const Time now = env[platform::frameTimeKey];
        const bool hovering = main.hovered || choices.hovered;
        // Fallback without a store: the later hover change of the two halves counts.
        GroupHover group{hovering, std::max(main.hoverChanged, choices.hoverChanged)};
        if (platform::ViewStateStore* store = env[platform::viewStateKey]) {
            // A reference into the store, so the assignment below lasts to the next frame. The
            // first evaluation records the current hover with a default time; only later changes
            // are stamped with now.
            GroupHover& kept = store->value<GroupHover>(self.id + ".hover", [&] {
                return GroupHover{hovering, Time{}};
            });
            if (kept.hovering != hovering) kept = {hovering, now};
            group = kept;
        }
        const bool reduceMotion = env[platform::reduceMotionKey];
        const double h = ControlMotion::hoverProgress(group.hovering, group.changed, now);
        const double q = ControlMotion::pressProgress(main.pressed, main.pressChanged, now, reduceMotion);
        // From 3 at rest to 5 fully hovered. A press shares this out between the card's lift and
        // the row's offset: hovered with q = 0.5, both are 2.5. Their sum stays at 5, so the card
        // sinks while its shadow keeps its place.
        const double lift = 3 + 2 * h;

        // The ids given to the two halves must be the ones looked up above, or their hover and
        // press would not reach the card.
        View mainHalf = platform::Button(mainId, self.action, half(platform::Text(self.title), m.sidePadding));
        View divider = platform::Fill(Role::onPop()).frame(platform::FrameSpec{.width = 2});
        View choicesHalf = platform::Control(
            choicesId,
            platform::ControlActions{
                .onTap = self.showChoices,
                .help = self.choicesLabel,
                .accessibility = {.role = platform::AccessibleRole::comboBox, .label = self.choicesLabel}},
            [](const platform::ControlState&) { return half(platform::SymbolView("chevron.down", 11), 8); });

        StickerBackground card{
            .fill = Role::go(),
            .radius = self.style.size == StickerButtonStyle::Size::large ? 12.0 : 8.0,
            .lift = lift * (1 - q),
            .line = 2,
            .ink = Role::onPop(),
            .shadow = Role::shadow(),
            .dieCut = 0,
            .capsule = false,
            .keyline = true,
        };
        View row = platform::HStack(platform::HStackSpec{.spacing = 0}, {mainHalf, divider, choicesHalf});
        row = lowerCased(typeStyle(row, m.token, FontWeight::bold))
                  .foregroundColor(Role::onPop())
                  .frame(platform::FrameSpec{.height = m.height})
                  .background(card.view());
        // Frames are needed until both the hover easing and the release spring have run out, hence
        // the later of the two ends.
        Time until = std::max(group.changed + ControlMotion::hover.duration,
                              main.pressChanged + ControlMotion::release.settleTime());
        return row.offset(lift * q, lift * q).animatingUntil(until).fixedSize();
    });
}

}  // namespace plumi
