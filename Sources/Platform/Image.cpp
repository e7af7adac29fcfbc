/*
 * Keeps a picture in a cairo ARGB32 surface and turns it into the other forms callers need: a PNG
 * file, a duplicate, a single pixel or a plain RGBA byte array. Public construction goes through
 * the size and scale checks, while a PNG already in the right format hands its surface over
 * directly. The readers here work on cairo's raw memory, so they flush the surface first to finish
 * pending drawing, and they step between rows by its stride.
 */
#include "Platform/Image.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi::platform {
namespace {

CairoSurface makeSurface(int w, int h) {
    if (w < 0 || h < 0 || w > Image::maxSide || h > Image::maxSide)
        throw std::invalid_argument("image size out of range: " + std::to_string(w) + "x" + std::to_string(h));
    CairoSurface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    if (cairo_surface_status(s.get()) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot make an image surface");
    return s;
}

// Written as a negated comparison so that NaN, which compares false with everything, is rejected
// too.
double checkedScale(double scale) {
    if (!(scale > 0) || !std::isfinite(scale)) throw std::invalid_argument("image scale must be positive and finite");
    return scale;
}

// The small subtraction keeps rounding noise from adding a pixel: 100 points at scale 1.1 multiply
// to 110.00000000000001, which would round up to 111 but gives 110 here.
int sideFor(double points, double scale) {
    const double px = std::ceil(points * scale - 1e-9);
    const auto v = checkedInt64(px);
    if (!v || *v < 0 || *v > Image::maxSide) throw std::invalid_argument("image size out of range");
    return static_cast<int>(*v);
}

}  // namespace

Image::Image(int pixelWidth, int pixelHeight, double scale)
    : surface_(makeSurface(pixelWidth, pixelHeight)), width_(pixelWidth), height_(pixelHeight),
      scale_(checkedScale(scale)) {}

Image::Image(CairoSurface surface, double scale)
    : surface_(std::move(surface)), width_(cairo_image_surface_get_width(surface_.get())),
      height_(cairo_image_surface_get_height(surface_.get())), scale_(scale) {}

Image Image::ofPoints(Size points, double scale) {
    // Checked before the sides are computed, so a negative or NaN scale is reported as a bad scale
    // and not as a bad size.
    checkedScale(scale);
    return Image(sideFor(points.width, scale), sideFor(points.height, scale), scale);
}

std::optional<Image> Image::readPNG(const std::filesystem::path& file) {
    CairoSurface loaded(cairo_image_surface_create_from_png(file.c_str()));
    if (cairo_surface_status(loaded.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    const int w = cairo_image_surface_get_width(loaded.get());
    const int h = cairo_image_surface_get_height(loaded.get());
    if (cairo_image_surface_get_format(loaded.get()) == CAIRO_FORMAT_ARGB32) return Image(std::move(loaded), 1);
    // Opaque or grey PNGs load in other formats: bring them to one.
    Image out(w, h, 1);
    CairoContext cr(cairo_create(out.surface()));
    cairo_set_source_surface(cr.get(), loaded.get(), 0, 0);
    // Replaces the target's pixels outright instead of blending over them.
    cairo_set_operator(cr.get(), CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr.get());
    cairo_surface_flush(out.surface());
    return out;
}

bool Image::writePNG(const std::filesystem::path& file, std::string* error, PngCompression compression) const {
    return writePngFile(surface_.get(), file, error, compression);
}

Image Image::copy() const {
    Image out(width_, height_, scale_);
    cairo_surface_flush(surface_.get());
    const int stride = cairo_image_surface_get_stride(surface_.get());
    const auto bytes = static_cast<std::size_t>(stride) * static_cast<std::size_t>(height_);
    // A picture without pixels may have a null buffer, which memcpy must not be given. Copying in
    // one block needs equal strides, which the same width and format provide.
    if (bytes > 0)
        std::memcpy(cairo_image_surface_get_data(out.surface()), cairo_image_surface_get_data(surface_.get()), bytes);
    // Cairo has to be told that its pixels were changed directly.
    cairo_surface_mark_dirty(out.surface());
    return out;
}

Pixel Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
    cairo_surface_flush(surface_.get());
    const unsigned char* row = cairo_image_surface_get_data(surface_.get()) +
                               static_cast<std::ptrdiff_t>(y) * cairo_image_surface_get_stride(surface_.get());
    std::uint32_t v;
    // Each pixel is one native-endian word with alpha on top: 0x80402010 is alpha 0x80, red 0x40,
    // green 0x20, blue 0x10.
    std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v),
            static_cast<std::uint8_t>(v >> 24)};
}

std::vector<std::uint8_t> Image::premultipliedRGBA() const {
    std::vector<std::uint8_t> out;
    premultipliedRGBA(out);
    return out;
}

void Image::premultipliedRGBA(std::vector<std::uint8_t>& out) const {
    // Widened before multiplying, since the byte count of the largest image overflows an int.
    const auto width = static_cast<std::size_t>(width_);
    const auto height = static_cast<std::size_t>(height_);
    out.resize(width * height * 4);
    cairo_surface_flush(surface_.get());
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    const auto stride = static_cast<std::size_t>(cairo_image_surface_get_stride(surface_.get()));
    for (std::size_t y = 0; y < height; ++y) {
        const unsigned char* row = data + y * stride;
        // Output rows are packed at width * 4 bytes, without any padding the stride may include.
        std::uint8_t* to = out.data() + y * width * 4;
        for (std::size_t x = 0; x < width; ++x) {
            std::uint32_t v;
            std::memcpy(&v, row + x * 4, 4);
            // For example, 0x80402010 becomes 0x80102040, stored low byte first as 40 20 10 80.
            if constexpr (std::endian::native == std::endian::little) {
                // Red and blue swapped, the word's bytes read R, G, B, A.
                const std::uint32_t swapped = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
                std::memcpy(to + x * 4, &swapped, 4);
            } else {
                to[x * 4] = static_cast<std::uint8_t>(v >> 16);
                to[x * 4 + 1] = static_cast<std::uint8_t>(v >> 8);
                to[x * 4 + 2] = static_cast<std::uint8_t>(v);
                to[x * 4 + 3] = static_cast<std::uint8_t>(v >> 24);
            }
        }
    }
}

}  // namespace plumi::platform
