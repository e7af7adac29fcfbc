/*
 * Paints a shelf's backdrop through a kept picture: each draw finds where the pixels fall,
 * compares a key with that of the last picture, and traces the backdrop again only when they
 * differ.
 */
#include "Tamboro/UI/Crew/ShelfPicture.hpp"

#include <cmath>

namespace plumi {

void ShelfPicture::draw(platform::Canvas& canvas, const Shelf& shelf, double scale,
                        std::optional<platform::Rect> chosen, const platform::Appearance& look) {
    if (canvas.drawsNothing() || !(scale > 0) || !std::isfinite(scale)) return;
    const platform::Rect bounds{0, 0, Shelf::designWidth * scale, shelf.height() * scale};
    const std::optional<platform::PixelPlacement> placement = platform::PixelPicture::placementOf(canvas, bounds);
    if (!placement) {
        shelf.drawBackdrop(canvas, scale, chosen, look);
        return;
    }
    // Whatever drawBackdrop reads must be in this key, or an outdated picture stays up. The number
    // of days is enough, because the backdrop never looks at the days themselves.
    const Key key{.month = shelf.isMonth(),
                  .rows = shelf.rows,
                  .leading = shelf.leading,
                  .days = shelf.recap.dates.size(),
                  .scale = scale,
                  .chosen = chosen,
                  .look = look,
                  .placement = *placement};
    if (!picture_ || key_ != key) {
        picture_ = platform::PixelPicture(*placement, bounds, [&](platform::Canvas& pictureCanvas) {
            shelf.drawBackdrop(pictureCanvas, scale, chosen, look);
        });
        key_ = key;
        ++drawings_;
    }
    picture_.place(canvas);
}

}  // namespace plumi
