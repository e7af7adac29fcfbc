#include "Tamboro/UI/Settings/SettingsMenu.hpp"

#include <memory>
#include <span>

#include "Platform/View/Containers.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi::settingsui {

using namespace platform;

namespace {

// The menu at its own size, like a fixed size, but with its width then
// offered to the column, so that the entries and the dividers' hairlines
// span it (a fixed size alone leaves a hairline, which asks for no width,
// 0 wide).
class AtIdealWidth final : public CustomLayout {
public:
    Size sizeThatFits(ProposedSize, std::span<const LayoutSubview> subviews) const override {
        return subviews[0].sizeThatFits(ideal(subviews[0]));
    }
    void placeSubviews(const Rect& bounds, ProposedSize, std::span<const LayoutSubview> subviews) const override {
        subviews[0].place(bounds.origin(), UnitPoint::topLeading(), ideal(subviews[0]));
    }

private:
    static ProposedSize ideal(const LayoutSubview& menu) {
        return {menu.sizeThatFits(ProposedSize::unspecified()).width, std::nullopt};
    }
};

}  // namespace

View SettingsMenu::body() const {
    std::vector<View> rows;
    int index = 0, dividers = 0;
    for (const MenuEntry& entry : entries) {
        if (entry.divider) {
            // A hairline across the column, as wide as the entries, in the
            // colour of the rows' own rules (the line colour is the ink of
            // the outlines, too heavy inside a menu).
            rows.push_back(ShapeView(ViewShape::rectangle(), ShapeStyle(Role::rule()))
                               .frame(FlexFrameSpec{.minWidth = 0,
                                                    .idealWidth = 0,
                                                    .maxWidth = unbounded,
                                                    .minHeight = 1,
                                                    .idealHeight = 1,
                                                    .maxHeight = 1})
                               .id(dividerId(anchor, dividers++))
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
        // Lit under the pointer, and where the keyboard is (the chosen entry
        // as the menu opens) while the pointer is on no other entry, as in
        // GTK's menus.
        const std::string entries = anchor + ".item.";
        rows.push_back(Control(id, std::move(actions), [label, entries](const ControlState& state) {
            return EnvironmentReader([label, entries, state](const Environment& env) {
                const auto& interaction = env[interactionKey];
                const bool pointerElsewhere = interaction && interaction->hovered.starts_with(entries);
                if (!state.hovered && !(state.focused && !pointerElsewhere)) return label;
                return label.background(ShapeView(ViewShape::roundedRectangle(6), ShapeStyle(Role::menuRow())));
            });
        }));
    }
    View column = VStack(VStackSpec{.alignment = HAlign::leading, .spacing = 0}, std::move(rows))
                      .environment(arrowGroupKey, ArrowGroup{.id = anchor + ".menu", .menu = true})
                      .padding(inset)
                      .frame(FlexFrameSpec{.minWidth = minWidth, .alignment = Alignment::leading()});
    View menu = LayoutView(std::make_shared<AtIdealWidth>(), {column}).id(anchor + ".menu");
    // To a screen reader a menu that holds its entries, as a toolkit's menu,
    // called what the dropdown that opened it is.
    return accessibilityElement(menu, AccessibleChildren::contain, {.role = AccessibleRole::menu, .label = name});
}

}  // namespace plumi::settingsui
