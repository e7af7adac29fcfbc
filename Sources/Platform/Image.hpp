#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Handles.hpp"
#include "Platform/PngFile.hpp"

namespace plumi::platform {

// One pixel, 8 bits per channel, colour premultiplied by alpha.
struct Pixel {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    std::uint8_t alpha = 0;

    friend bool operator==(const Pixel&, const Pixel&) = default;
};

// An off-screen picture in memory (32-bit premultiplied ARGB), starting
// fully transparent. `scale` is the number of pixels per point: a canvas on
// the image draws in points. Move-only; copy() duplicates the pixels.
class Image {
public:
    // Largest side, in pixels, of an image (the drawing library's limit).
    static constexpr int maxSide = 32767;

    // Throws std::invalid_argument for a negative or too large size or a
    // scale that is not a positive finite number.
    Image(int pixelWidth, int pixelHeight, double scale = 1);
    // An image that holds `points` at `scale`: each side is the product
    // rounded up (guarded against NaN and huge values, which throw).
    static Image ofPoints(Size points, double scale);

    // Nothing when the file is missing or not a readable PNG.
    static std::optional<Image> readPNG(const std::filesystem::path& file);
    // Writes a PNG through a temporary file beside the target, renamed into
    // place only once complete. False with a reason in `error` on failure.
    // `quick` for a developer's working pictures, `small` for anything
    // shipped or shared (see PngCompression).
    bool writePNG(const std::filesystem::path& file, std::string* error = nullptr,
                  PngCompression compression = PngCompression::small) const;

    Image copy() const;

    int width() const { return width_; }
    int height() const { return height_; }
    double scale() const { return scale_; }
    Size pointSize() const { return {width_ / scale_, height_ / scale_}; }

    // The pixel at (x, y); a transparent pixel outside the image.
    Pixel pixel(int x, int y) const;
    // All pixels, row by row, 4 bytes each: R, G, B, A, premultiplied.
    std::vector<std::uint8_t> premultipliedRGBA() const;
    // The same into `out`, whose memory is reused (a video frame after frame).
    void premultipliedRGBA(std::vector<std::uint8_t>& out) const;

    cairo_surface_t* surface() const { return surface_.get(); }

private:
    Image(CairoSurface surface, double scale);

    CairoSurface surface_;
    int width_ = 0;
    int height_ = 0;
    double scale_ = 1;
};

}  // namespace plumi::platform
