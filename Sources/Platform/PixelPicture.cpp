/*
 * Renders a drawing once into an image whose pixel grid matches a canvas's, then paints that image
 * on later calls. The placement comes first, worked out from the canvas's matrix, device scale and
 * device offset; the constructor draws with it, and place() reads the canvas's origin again to
 * find the whole pixel to paint at. Only the origin's fraction is part of a placement, so it stays
 * equal, and the picture usable, while the canvas moves by whole pixels.
 */
#include "Platform/PixelPicture.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace plumi::platform {

namespace {

// Antialiased edges may reach a pixel past what the drawing covers.
constexpr int margin = 2;

struct PixelSpace {
    cairo_matrix_t user;    // user space to surface units
    double sx = 1, sy = 1;  // the surface's pixels per unit
    double ox = 0, oy = 0;  // the surface's offset, in pixels
};

PixelSpace pixelSpaceOf(cairo_t* cr) {
    PixelSpace space;
    cairo_get_matrix(cr, &space.user);
    // A window's surface may carry its own scale (a doubled screen) and a
    // group its own offset: both decide where the pixels fall.
    cairo_surface_t* target = cairo_get_group_target(cr);
    cairo_surface_get_device_scale(target, &space.sx, &space.sy);
    cairo_surface_get_device_offset(target, &space.ox, &space.oy);
    return space;
}

// The pixel the user-space origin falls at, whole and fraction.
double originX(const PixelSpace& s) { return s.user.x0 * s.sx + s.ox; }
double originY(const PixelSpace& s) { return s.user.y0 * s.sy + s.oy; }

}  // namespace

namespace {

// The picture's extent in pixels of a canvas at `p`, margin included.
struct PixelBox {
    double left = 0, top = 0, right = 0, bottom = 0;
};

PixelBox pixelBoxOf(const PixelPlacement& p, const Rect& bounds) {
    if (p.xy == 0 && p.yx == 0) {
        return {bounds.x * p.xx + p.dx, bounds.y * p.yy + p.dy, bounds.maxX() * p.xx + p.dx,
                bounds.maxY() * p.yy + p.dy};
    }
    // The box starts inside out so that the first corner sets all four edges. With shear terms any
    // of the four corners can be the outermost, hence the loop over both pairs.
    PixelBox box{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const double x : {bounds.x, bounds.maxX()}) {
        for (const double y : {bounds.y, bounds.maxY()}) {
            const double px = x * p.xx + y * p.xy + p.dx;
            const double py = x * p.yx + y * p.yy + p.dy;
            box = {std::min(box.left, px), std::min(box.top, py), std::max(box.right, px), std::max(box.bottom, py)};
        }
    }
    return box;
}

std::optional<PixelPlacement> placementIn(const Canvas& canvas, const Rect& bounds, bool turns) {
    if (canvas.drawsNothing()) return std::nullopt;
    cairo_t* cr = canvas.cairo();
    const PixelSpace s = pixelSpaceOf(cr);
    const cairo_matrix_t& m = s.user;
    // With a user x0 of 10.25, a device scale of 2 and no offset, the origin falls at pixel 20.5:
    // dx keeps the 0.5, and place() finds the 20 again with floor.
    const double x0 = originX(s);
    const double y0 = originY(s);
    const PixelPlacement p{.xx = m.xx * s.sx,
                           .yy = m.yy * s.sy,
                           .dx = x0 - std::floor(x0),
                           .dy = y0 - std::floor(y0),
                           .xy = m.xy * s.sx,
                           .yx = m.yx * s.sy};
    const bool straight = p.xy == 0 && p.yx == 0 && p.xx > 0 && p.yy > 0;
    // A zero determinant means the matrix flattens the drawing to a line or a point, so there is
    // no picture worth keeping.
    const bool turned = turns && !straight && p.xx * p.yy - p.xy * p.yx != 0;
    if (!(straight || turned)) return std::nullopt;
    const PixelBox box = pixelBoxOf(p, bounds);
    // Estimates the image's side as the box, the margin at both ends and one pixel for rounding
    // outwards: a box 100 pixels wide counts as 105.
    const double width = box.right - box.left + 2 * margin + 1;
    const double height = box.bottom - box.top + 2 * margin + 1;
    // The constructor casts the box to int, so values that are not finite have to stop here; an
    // infinite or NaN size also fails the comparisons. A fractional surface offset would make
    // place() paint between pixels, and place() uses whatever operator the canvas has, so it must
    // be OVER.
    const bool placeable = std::isfinite(p.xx) && std::isfinite(p.yy) && std::isfinite(p.xy) && std::isfinite(p.yx) &&
                           std::isfinite(x0) && std::isfinite(y0) && s.ox == std::floor(s.ox) &&
                           s.oy == std::floor(s.oy) && std::isfinite(bounds.x) && std::isfinite(bounds.y) &&
                           width <= PixelPicture::largestSide && height <= PixelPicture::largestSide &&
                           width * height <= PixelPicture::mostPixels && cairo_get_operator(cr) == CAIRO_OPERATOR_OVER;
    if (!placeable) return std::nullopt;
    return p;
}

}  // namespace

std::optional<PixelPlacement> PixelPicture::placementOf(const Canvas& canvas, const Rect& bounds) {
    return placementIn(canvas, bounds, false);
}

// An upright canvas gets the same placement here as from placementOf.
std::optional<PixelPlacement> PixelPicture::turnedPlacementOf(const Canvas& canvas, const Rect& bounds) {
    return placementIn(canvas, bounds, true);
}

// Expects a placement obtained for these same `bounds`, since the size limits and finiteness are
// checked there and not again here.
PixelPicture::PixelPicture(const PixelPlacement& placement, const Rect& bounds,
                           const std::function<void(Canvas&)>& content) {
    const PixelPlacement& p = placement;
    const PixelBox box = pixelBoxOf(p, bounds);
    // Counted from the pixel the origin falls in. With bounds.x 3, xx 2, dx 0.5 and no shear the
    // left edge is 6.5, so left_ is 6 - 2 = 4. The matrix below then shifts by 0.5 - 4 = -3.5, and
    // the edge lands at 2.5 in the image: the margin plus the same fraction.
    left_ = static_cast<int>(std::floor(box.left)) - margin;
    top_ = static_cast<int>(std::floor(box.top)) - margin;
    const int right = static_cast<int>(std::ceil(box.right)) + margin;
    const int bottom = static_cast<int>(std::ceil(box.bottom)) + margin;
    surface_ = CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left_, bottom - top_));
    {
        CairoContext pc(cairo_create(surface_.get()));
        const cairo_matrix_t at{p.xx, p.yx, p.xy, p.yy, p.dx - left_, p.dy - top_};
        cairo_set_matrix(pc.get(), &at);
        Canvas pictureCanvas(pc.get());
        content(pictureCanvas);
    }
    cairo_surface_flush(surface_.get());
}

void PixelPicture::place(Canvas& canvas) const {
    if (!surface_ || canvas.drawsNothing()) return;
    cairo_t* cr = canvas.cairo();
    const PixelSpace s = pixelSpaceOf(cr);
    // In surface pixels before the surface's own offset.
    const double x = std::floor(originX(s)) + left_ - s.ox;
    const double y = std::floor(originY(s)) + top_ - s.oy;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    // Cancels the surface's device scale, so one unit is one pixel and the image is not resampled.
    // Cairo adds the device offset itself, which is why x and y have it taken off.
    cairo_scale(cr, 1 / s.sx, 1 / s.sy);
    cairo_set_source_surface(cr, surface_.get(), x, y);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Counts whole strides, so any padding at the row ends is included; an empty picture takes 0.
std::size_t PixelPicture::bytes() const {
    if (!surface_) return 0;
    return static_cast<std::size_t>(cairo_image_surface_get_stride(surface_.get())) *
           static_cast<std::size_t>(cairo_image_surface_get_height(surface_.get()));
}

}  // namespace plumi::platform
