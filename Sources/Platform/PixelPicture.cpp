#include "Platform/PixelPicture.hpp"

#include <cairo.h>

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

std::optional<PixelPlacement> PixelPicture::placementOf(const Canvas& canvas, const Rect& bounds) {
    if (canvas.drawsNothing()) return std::nullopt;
    cairo_t* cr = canvas.cairo();
    const PixelSpace s = pixelSpaceOf(cr);
    const cairo_matrix_t& m = s.user;
    const double xx = m.xx * s.sx;
    const double yy = m.yy * s.sy;
    const double x0 = originX(s);
    const double y0 = originY(s);
    const double width = bounds.width * xx + 2 * margin + 1;
    const double height = bounds.height * yy + 2 * margin + 1;
    const bool placeable = m.xy == 0 && m.yx == 0 && xx > 0 && yy > 0 && std::isfinite(xx) && std::isfinite(yy) &&
                           std::isfinite(x0) && std::isfinite(y0) && s.ox == std::floor(s.ox) &&
                           s.oy == std::floor(s.oy) && std::isfinite(bounds.x) && std::isfinite(bounds.y) &&
                           width <= largestSide && height <= largestSide && width * height <= mostPixels &&
                           cairo_get_operator(cr) == CAIRO_OPERATOR_OVER;
    if (!placeable) return std::nullopt;
    return PixelPlacement{.xx = xx, .yy = yy, .dx = x0 - std::floor(x0), .dy = y0 - std::floor(y0)};
}

PixelPicture::PixelPicture(const PixelPlacement& placement, const Rect& bounds,
                           const std::function<void(Canvas&)>& content) {
    const PixelPlacement& p = placement;
    left_ = static_cast<int>(std::floor(bounds.x * p.xx + p.dx)) - margin;
    top_ = static_cast<int>(std::floor(bounds.y * p.yy + p.dy)) - margin;
    const int right = static_cast<int>(std::ceil(bounds.maxX() * p.xx + p.dx)) + margin;
    const int bottom = static_cast<int>(std::ceil(bounds.maxY() * p.yy + p.dy)) + margin;
    surface_ = CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - left_, bottom - top_));
    {
        CairoContext pc(cairo_create(surface_.get()));
        const cairo_matrix_t at{p.xx, 0, 0, p.yy, p.dx - left_, p.dy - top_};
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
    cairo_scale(cr, 1 / s.sx, 1 / s.sy);
    cairo_set_source_surface(cr, surface_.get(), x, y);
    cairo_paint(cr);
    cairo_restore(cr);
}

std::size_t PixelPicture::bytes() const {
    if (!surface_) return 0;
    return static_cast<std::size_t>(cairo_image_surface_get_stride(surface_.get())) *
           static_cast<std::size_t>(cairo_image_surface_get_height(surface_.get()));
}

}  // namespace plumi::platform
