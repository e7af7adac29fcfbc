/*
 * Copies a drawing's pixels and measures the card in them. The copy carries its pixels per point,
 * which the measuring uses to turn points into pixel indices and the edges it finds back into
 * points.
 */
#include "Tamboro/Tools/Probe/ProbePixels.hpp"

#include <algorithm>
#include <cmath>

namespace plumi::LiveMotionProbe {

namespace {

constexpr std::uint8_t halfOpaque = 128;

// A point position as a whole pixel index within `limit` pixels.
int pixelIndex(double points, int scale, int limit) {
    // The fraction goes before scaling: 362.5 at scale 2 gives pixel 724, not 725.
    const double whole = std::trunc(points);
    if (!std::isfinite(whole) || whole < 0 || limit <= 0) return 0;
    const double index = whole * scale;
    // Compared as a double, so a huge position is clamped before the cast could overflow.
    return index >= limit - 1 ? limit - 1 : static_cast<int>(index);
}

}  // namespace

Pixels Pixels::of(const platform::Image& image) {
    Pixels p;
    p.width = image.width();
    p.height = image.height();
    p.bytes = image.premultipliedRGBA();
    const double points = image.pointSize().width;
    const double ratio = points > 0 ? std::round(image.width() / points) : 1;
    // 736 pixels over 368 points give 2. The fallback to 1 keeps the divisions in card() away from
    // zero.
    p.scale = ratio >= 1 && ratio < 1000 ? static_cast<int>(ratio) : 1;
    return p;
}

Card Pixels::card(double row, double column) const {
    Card c;
    // The alpha lookup below is unchecked, so a short buffer must stop here.
    if (width <= 0 || height <= 0 || bytes.size() < static_cast<std::size_t>(width) * height * 4) return c;
    const auto alpha = [&](int x, int y) { return bytes[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; };
    const int y = pixelIndex(row, scale, height);
    const int x = pixelIndex(column, scale, width);
    // The first hit fixes the left edge and later ones move the right, so gaps inside the card
    // don't matter.
    for (int i = 0; i < width; ++i)
        if (alpha(i, y) >= halfOpaque) {
            if (c.left < 0) c.left = i / scale;
            c.right = i / scale;
        }
    for (int j = 0; j < height; ++j)
        if (alpha(x, j) >= halfOpaque) {
            if (c.top < 0) c.top = j / scale;
            c.bottom = j / scale;
        }
    if (bytes.size() >= 4) {
        std::uint64_t sum = 0;
        // Samples the alpha of every second pixel: 4 pixels are 16 bytes, read at 3 and 11, and 16
        // / 8 gives the 2 to divide by.
        for (std::size_t i = 3; i < bytes.size(); i += 8) sum += bytes[i];
        const std::size_t samples = std::max<std::size_t>(bytes.size(), 8) / 8;
        c.ink = static_cast<double>(sum) / static_cast<double>(samples) / 255.0;
    }
    return c;
}

std::optional<Pixels> snapshot(const std::optional<platform::Image>& drawing,
                               const std::optional<std::filesystem::path>& file) {
    if (!drawing) return std::nullopt;
    // The file comes first, whatever the measuring makes of the pixels. It
    // is a frame for a developer to look at: written for speed.
    if (file) drawing->writePNG(*file, nullptr, platform::PngCompression::quick);
    return Pixels::of(*drawing);
}

}  // namespace plumi::LiveMotionProbe
