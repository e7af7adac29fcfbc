#include "Tamboro/UI/Crew/ShelfPicture.hpp"

#include <cairo.h>

#include <cmath>

namespace plumi {

namespace {

// Antialiased edges may reach a pixel past the shelf's rectangle.
constexpr int margin = 2;
// A picture larger than this on a side is drawn directly instead.
constexpr double largestSide = 8192;

}  // namespace

void ShelfPicture::draw(platform::Canvas& canvas, const Shelf& shelf, double scale, std::optional<platform::Rect> chosen,
                        const platform::Appearance& look) {
    if (canvas.drawsNothing() || !(scale > 0) || !std::isfinite(scale)) return;
    cairo_t* cr = canvas.cairo();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double width = Shelf::designWidth * scale * m.xx;
    const double height = shelf.height() * scale * m.yy;
    // Only a canvas that scales and moves keeps its pixels where the picture has them.
    const bool placeable = m.xy == 0 && m.yx == 0 && m.xx > 0 && m.yy > 0 && std::isfinite(m.x0) &&
                           std::isfinite(m.y0) && width <= largestSide && height <= largestSide &&
                           cairo_get_operator(cr) == CAIRO_OPERATOR_OVER;
    if (!placeable) {
        shelf.drawBackdrop(canvas, scale, chosen, look);
        return;
    }
    const double left = std::floor(m.x0);
    const double top = std::floor(m.y0);
    const Key key{.month = shelf.isMonth(),
                  .rows = shelf.rows,
                  .leading = shelf.leading,
                  .days = shelf.recap.dates.size(),
                  .scale = scale,
                  .chosen = chosen,
                  .look = look,
                  .xx = m.xx,
                  .yy = m.yy,
                  .dx = m.x0 - left,
                  .dy = m.y0 - top};
    if (!picture_ || key_ != key) {
        const int w = static_cast<int>(std::ceil(key.dx + width)) + 2 * margin;
        const int h = static_cast<int>(std::ceil(key.dy + height)) + 2 * margin;
        picture_ = platform::CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
        platform::CairoContext pc(cairo_create(picture_.get()));
        cairo_matrix_t at{m.xx, 0, 0, m.yy, key.dx + margin, key.dy + margin};
        cairo_set_matrix(pc.get(), &at);
        platform::Canvas pictureCanvas(pc.get());
        shelf.drawBackdrop(pictureCanvas, scale, chosen, look);
        cairo_surface_flush(picture_.get());
        key_ = key;
        ++drawings_;
    }
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_surface(cr, picture_.get(), left - margin, top - margin);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace plumi
