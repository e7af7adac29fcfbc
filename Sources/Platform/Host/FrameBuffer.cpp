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
    const bool sameSize = surfaces_[current_] && width == width_ && height == height_ && scale == scale_;
    if (!sameSize) {
        for (auto& surface : surfaces_) surface.reset();
        width_ = width;
        height_ = height;
        scale_ = scale;
    }
    // The older of the two frames is drawn over; the last one stays to compare with.
    current_ ^= 1;
    CairoSurface& surface = surfaces_[current_];
    if (!surface) {
        surface.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
        cairo_surface_set_device_scale(surface.get(), scale, scale);
    }
    CairoContext cr(cairo_create(surface.get()));
    // Last frame's pixels go: the frame starts from nothing, as a fresh window surface would.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr.get());
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_OVER);
    draw(cr.get());
    cairo_surface_flush(surface.get());
    findDamage(sameSize);
}

void FrameBuffer::findDamage(bool comparable) {
    damage_.clear();
    const auto toPoints = [&](int x, int y, int w, int h) {
        return Rect{x / scale_, y / scale_, w / scale_, h / scale_};
    };
    if (!comparable) {
        damage_.push_back(toPoints(0, 0, width_, height_));
        return;
    }
    cairo_surface_t* now = surfaces_[current_].get();
    cairo_surface_t* before = surfaces_[current_ ^ 1].get();
    const int stride = cairo_image_surface_get_stride(now);
    const unsigned char* a = cairo_image_surface_get_data(now);
    const unsigned char* b = cairo_image_surface_get_data(before);
    if (!a || !b || stride != cairo_image_surface_get_stride(before)) {
        damage_.push_back(toPoints(0, 0, width_, height_));
        return;
    }
    // Row by row of tiles; a run of changed tiles in a row is one rectangle.
    // Most pixel rows are the same as before: each is compared whole first.
    const int columns = (width_ + tile - 1) / tile;
    std::vector<char> changed(static_cast<std::size_t>(columns));
    const std::size_t rowBytes = static_cast<std::size_t>(width_) * 4;
    for (int top = 0; top < height_; top += tile) {
        const int rows = std::min(tile, height_ - top);
        std::fill(changed.begin(), changed.end(), 0);
        for (int y = top; y < top + rows; ++y) {
            const std::ptrdiff_t row = static_cast<std::ptrdiff_t>(y) * stride;
            if (std::memcmp(a + row, b + row, rowBytes) == 0) continue;
            for (int column = 0; column < columns; ++column) {
                if (changed[column]) continue;
                const int left = column * tile;
                const std::size_t bytes = static_cast<std::size_t>(std::min(tile, width_ - left)) * 4;
                if (std::memcmp(a + row + left * 4, b + row + left * 4, bytes) != 0) changed[column] = 1;
            }
        }
        for (int column = 0; column < columns;) {
            if (!changed[column]) {
                ++column;
                continue;
            }
            const int first = column;
            while (column < columns && changed[column]) ++column;
            const int left = first * tile;
            damage_.push_back(toPoints(left, top, std::min(column * tile, width_) - left, rows));
        }
    }
}

void FrameBuffer::present(cairo_t* target, Mode mode) const {
    const CairoSurface& frame = surfaces_[current_];
    if (!frame) return;
    cairo_save(target);
    cairo_set_operator(target, mode == Mode::replace ? CAIRO_OPERATOR_SOURCE : CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(target, frame.get(), 0, 0);
    cairo_paint(target);
    cairo_restore(target);
}

std::optional<Image> FrameBuffer::picture() const {
    const CairoSurface& frame = surfaces_[current_];
    if (!frame) return std::nullopt;
    Image copy(width_, height_, scale_);
    cairo_surface_t* target = copy.surface();
    cairo_surface_flush(target);
    const int from = cairo_image_surface_get_stride(frame.get());
    const int to = cairo_image_surface_get_stride(target);
    const unsigned char* source = cairo_image_surface_get_data(frame.get());
    unsigned char* data = cairo_image_surface_get_data(target);
    if (!source || !data) return std::nullopt;
    for (int y = 0; y < height_; ++y)
        std::memcpy(data + static_cast<std::ptrdiff_t>(y) * to, source + static_cast<std::ptrdiff_t>(y) * from,
                    static_cast<std::size_t>(width_) * 4);
    cairo_surface_mark_dirty(target);
    return copy;
}

}  // namespace plumi::platform
