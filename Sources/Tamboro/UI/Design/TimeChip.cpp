/*
 * Builds the chip as one text in the small numeral token, sized and padded first and then laid
 * over a sticker background.
 */
#include "Tamboro/UI/Design/TimeChip.hpp"

#include "Platform/View/Leaves.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/TextModifiers.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi {

platform::View timeChip(const std::string& text) {
    StickerBackground chip{
        .fill = Role::time(),
        .radius = 8,
        .lift = 0,
        .line = 1.5,
        .ink = Role::onPop(),
        .shadow = Role::shadow(),
        .dieCut = 0,
        .capsule = false,
        .keyline = true,
    };
    // The text is fixed at its own width before the padding goes on, so the chip grows with it:
    // the text's width plus 8 on either side.
    return lineLimit(typeStyle(platform::Text(text), TypeToken::numeralSmall), 1)
        .foregroundColor(Role::onPop())
        .fixedSize()
        .padding(platform::edgesHorizontal, 8)
        .frame(platform::FrameSpec{.height = 28})
        .background(chip.view());
}

}  // namespace plumi
