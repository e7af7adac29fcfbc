/*
 * Backs a view with a StickerBackground that takes both its ink and its shadow from the theme's
 * ink, with dieCut at 0 and capsule and keyline off; the caller sets the other four values.
 */
#include "Tamboro/Tools/Props/RawSticker.hpp"

#include "Tamboro/UI/Design/StickerBackground.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi::promo {

platform::View rawSticker(const platform::View& view, platform::ViewColor fill, double radius, double lift,
                          double line) {
    const StickerBackground sticker{
        .fill = std::move(fill),
        .radius = radius,
        .lift = lift,
        .line = line,
        .ink = Theme::ink(),
        .shadow = Theme::ink(),
        .dieCut = 0,
        .capsule = false,
        .keyline = false,
    };
    return view.background(sticker.view());
}

}  // namespace plumi::promo
