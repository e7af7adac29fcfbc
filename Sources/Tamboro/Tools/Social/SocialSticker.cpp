/*
 * Draws a sticker label: an optional icon and a line of text on a rounded card, tilted as a whole.
 * The content is built first and the card is attached as its background, so the card follows the
 * content's size. The two looks differ only in that card.
 */
#include "Tamboro/Tools/Social/SocialSticker.hpp"

#include "Platform/View/Views.hpp"
#include "Tamboro/Tools/Social/SocialText.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {

using namespace platform;

// At size 60 the side padding is 24, the corner radius 20.4 and the shadow offset 7.8; the outline
// stays 4 at any size.
View SocialSticker::view() const {
    const double s = size;
    std::vector<View> row;
    if (icon) row.push_back(SymbolView(*icon, 0.8 * s));
    row.push_back(socialText(text, Theme::display(s, 100)).fixedSize());
    const View content = HStack(HStackSpec{VAlign::center, 0.2 * s}, std::move(row))
                             .foregroundColor(Theme::ink())
                             .padding(EdgeInsets{0, 0.4 * s, 0, 0.4 * s})
                             .padding(EdgeInsets{0.12 * s, 0, 0.12 * s, 0});
    View back;
    if (!chalk) {
        back = StickerBackground{.fill = fill,
                                 .radius = 0.34 * s,
                                 .lift = 0.13 * s,
                                 .line = 4,
                                 .ink = Theme::ink(),
                                 .shadow = Theme::ink()}
                   .view();
    } else {
        const ViewShape shape = ViewShape::roundedRectangle(0.34 * s);
        // Listed from back to front: a darkened shadow, a rim, the fill and the outline. The
        // negative padding makes the rim 3 points larger on each side, so it shows around the
        // fill.
        back = ZStack({ShapeView(shape, fill.mixed(ViewColor(Color::black()), 0.4)).offset(0.13 * s, 0.13 * s),
                       ShapeView(shape, Role::keyline()).padding(-3), ShapeView(shape, fill),
                       StrokeView(shape, ViewColor(Theme::ink()), {.width = 4}, true)});
    }
    return content.background(back).rotationEffect(tilt).fixedSize();
}

}  // namespace plumi
