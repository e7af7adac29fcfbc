/*
 * Builds a pop-up menu as one column of rows inside a raised card. The items are walked in order:
 * a separator becomes a dashed rule, and any other item becomes a control that reports its own
 * position through `chosen`. Each control draws itself from its hover state and the animation
 * clock, so the highlight can fade without the menu keeping state of its own.
 */
#include "Tamboro/UI/MenuBar/PopoverMenuView.hpp"

#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/ControlMotion.hpp"
#include "Tamboro/UI/Design/DashedRule.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

using platform::View;

View PopoverMenuView::body() const {
    std::vector<View> rows;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const platform::MenuItemSpec& item = items[i];
        if (item.separator) {
            // A separator still uses up its index, so ids and `chosen` refer to positions in
            // `items` and not to visible rows. With Open, separator, Quit, the last row is
            // "menu.item.2" and calls chosen(2).
            rows.push_back(dashedRule(Role::rule()).padding(platform::EdgeInsets{4, 10, 4, 10}));
            continue;
        }
        const bool enabled = item.isEnabled();
        const std::string title = item.title;
        platform::ControlActions actions;
        // The callback and the index are copied into the handler, because the row can outlive this
        // struct. A disabled row gets no handler at all, yet keeps its menu item role and label.
        if (enabled) actions.onTap = [chosen = chosen, i] { chosen(i); };
        actions.cursor = platform::CursorStyle::pointingHand;
        actions.accessibility = {.role = platform::AccessibleRole::menuItem, .label = title};
        rows.push_back(platform::Control(itemId(i), actions, [title, enabled](const platform::ControlState& state) {
            return View(platform::EnvironmentReader([title, enabled, state](const platform::Environment& env) {
                const double hover = enabled ? ControlMotion::hoverProgress(state.hovered, state.hoverChanged,
                                                                            platform::animationTimeOf(env))
                                             : 0;
                View label = typeStyle(platform::Text(title), TypeToken::callout, FontWeight::semibold)
                                 .foregroundColor(enabled ? Role::text() : Role::textMuted())
                                 .padding(platform::EdgeInsets{6, 10, 6, 10})
                                 .frame(platform::FlexFrameSpec{.maxWidth = platform::unbounded,
                                                                .alignment = platform::Alignment::leading()});
                // The highlight sits behind the label at no more than 0.35 opacity; halfway
                // through the fade it is 0.175.
                View highlight = platform::ShapeView(platform::ViewShape::roundedRectangle(8), Role::selected())
                                     .opacity(0.35 * hover);
                View row = label.background(highlight);
                // Frames are asked for only while the fade is partway, so a resting menu causes no
                // redraws. The end time is never earlier than the current animation time, even if
                // the fade should already be over.
                if (hover > 0 && hover < 1)
                    row = row.animatingUntil(
                        std::max(state.hoverChanged + ControlMotion::hover.duration, platform::animationTimeOf(env)));
                return row;
            }));
        }));
    }
    View list = platform::VStack(platform::VStackSpec{.alignment = platform::HAlign::leading, .spacing = 0.0},
                                 std::move(rows))
                    .environment(platform::arrowGroupKey, platform::ArrowGroup{.id = "menu.items", .menu = true})
                    .padding(6)
                    .frame(platform::FlexFrameSpec{.minWidth = minWidth, .alignment = platform::Alignment::leading()});
    return sticker(list, Surface::card, Radius::card, Lift::raised);
}

}  // namespace plumi
