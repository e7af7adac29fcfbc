#include "Platform/Host/FrameBuffer.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi::platform {

void FrameBuffer::render(Size size, double scale, const std::function<void(cairo_t*)>& draw) {
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    const int width = static_cast<int>(std::clamp<std::int64_t>(clampedInt64(std::ceil(size.width * scale), 1), 1, 32767));
    const int height =
        static_cast<int>(std::clamp<std::int64_t>(clampedInt64(std::ceil(size.height * scale), 1), 1, 32767));
    if (!surface_ || width != width_ || height != height_ || scale != scale_) {
        surface_.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        cairo_surface_set_device_scale(surface_.get(), scale, scale);
        width_ = width;
        height_ = height;
        scale_ = scale;
    }
    CairoContext cr(cairo_create(surface_.get()));
    // Last frame's pixels go: the frame starts from nothing, as a fresh window surface would.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    draw(cr.get());
    cairo_surface_flush(surface_.get());
}

void FrameBuffer::present(cairo_t* target, Mode mode) const {
    if (!surface_) return;
    cairo_save(target);
    cairo_set_operator(target, mode == Mode::replace ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(target, surface_.get(), 0, 0);
    cairo_paint(target);
    cairo_restore(target);
}

std::optional<Image> FrameBuffer::picture() const {
    if (!surface_) return std::nullopt;
    Image copy(width_, height_, scale_);
    cairo_surface_t* target = copy.surface();
    cairo_surface_flush(target);
    const int from = cairo_image_surface_get_stride(surface_.get());
    const int to = cairo_image_surface_get_stride(target);
    const unsigned char* source = cairo_image_surface_get_data(surface_.get());
    unsigned char* data = cairo_image_surface_get_data(target);
    if (!source || !data) return std::nullopt;
    for (int y = 0; y < height_; ++y)
        std::memcpy(data + static_cast<std::ptrdiff_t>(y) * to, source + static_cast<std::ptrdiff_t>(y) * from,
                    static_cast<std::size_t>(width_) * 4);
    cairo_surface_mark_dirty(target);
    return copy;
}

}  // namespace plumi::platform
