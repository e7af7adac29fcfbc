#include "Tamboro/UI/Settings/SettingsMenu.hpp"

#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi::settingsui {

using namespace platform;

View SettingsMenu::body() const {
    std::vector<View> rows;
    int index = 0;
    for (const MenuEntry& entry : entries) {
        if (entry.divider) {
            // A hairline across the column, as wide as the entries.
            rows.push_back(
                ShapeView(ViewShape::rectangle(), ShapeStyle(Role::line()))
                    .frame(FlexFrameSpec{
                        .minWidth = 0, .idealWidth = 0, .maxWidth = unbounded, .minHeight = 1, .maxHeight = 1})
                    .padding(EdgeInsets{4, rowLeading, 4, rowLeading}));
            continue;
        }
        const std::string id = itemId(anchor, index++);
        auto action = entry.action;
        auto closeMenu = close;
        View mark = SymbolView("checkmark", 11)
                        .opacity(entry.marked ? 1 : 0)
                        .frame(FrameSpec{.width = checkColumn, .alignment = Alignment::leading()})
                        .id(id + ".mark");
        View title = typeStyle(Text(entry.title), TypeToken::callout).lineLimit(1).fixedSize().id(id + ".title");
        View label = HStack(HStackSpec{.alignment = VAlign::center, .spacing = 0}, {mark, title})
                         .padding(EdgeInsets{rowTop, rowLeading, rowTop, rowTrailing})
                         .frame(FlexFrameSpec{.maxWidth = unbounded, .alignment = Alignment::leading()});
        ControlActions actions{.onTap =
                                   [action, closeMenu] {
                                       closeMenu();
                                       if (action) action();
                                   },
                               .cursor = CursorStyle::pointingHand,
                               .accessibility = {.role = AccessibleRole::menuItem,
                                                 .label = entry.title,
                                                 .checked = entry.marked ? std::optional<bool>(true) : std::nullopt}};
        rows.push_back(Control(id, std::move(actions), [label](const ControlState& state) {
            if (!state.hovered) return label;
            return label.background(ShapeView(ViewShape::roundedRectangle(6), ShapeStyle(Role::field())));
        }));
    }
    View menu = VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 0}, std::move(rows))
                    .environment(arrowGroupKey, ArrowGroup{.id = anchor + ".menu", .menu = true})
                    .padding(inset)
                    .frame(FlexFrameSpec{.minWidth = minWidth, .alignment = Alignment::leading()})
                    .fixedSize()
                    .id(anchor + ".menu");
    // To a screen reader a menu that holds its entries, as a toolkit's menu.
    return accessibilityElement(menu, AccessibleChildren::contain, {.role = AccessibleRole::menu});
}

}  // namespace plumi::settingsui
