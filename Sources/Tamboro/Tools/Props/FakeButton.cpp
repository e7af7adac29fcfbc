/*
 * Lays the button's parts in a row on a sticker, and shows a press by trading the sticker's lift
 * for an offset of the same size.
 */
#include "Tamboro/Tools/Props/FakeButton.hpp"

#include <vector>

#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi::promo {

using platform::View;

View FakeButton::view() const {
    // Only the parts present are added, so an absent icon or empty label leaves no extra spacing
    // in the row.
    std::vector<View> row;
    if (icon) row.push_back(platform::SymbolView(*icon, 11));
    if (!label.empty())
        row.push_back(lowerCased(platform::Text(
            std::vector<platform::TextSpan>{{.text = label, .font = Theme::body(12, FontWeight::bold)}})));
    if (menu) row.push_back(platform::SymbolView("chevron.down", 9));
    const StickerBackground sticker{
        .fill = fill,
        .radius = 8,
        .lift = pressed ? 0 : lift,
        .line = 2,
        .ink = Role::line(),
        .shadow = Role::shadow(),
        .dieCut = 0,
        .capsule = false,
        .keyline = false,
    };
    // The padding comes before the background, so the sticker also covers the margins around the
    // row.
    View face = platform::HStack(platform::HStackSpec{.spacing = 5}, std::move(row))
                    .foregroundColor(Theme::ink())
                    .padding(platform::EdgeInsets{.top = 4, .leading = 9, .bottom = 4, .trailing = 9})
                    .background(sticker.view());
    // Moves 1.5 points right and down, the lift the sticker has just lost.
    return pressed ? face.offset(lift, lift) : face;
}

}  // namespace plumi::promo
