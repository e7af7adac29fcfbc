#pragma once

// A text in the label type style drawn level and read back glyph by glyph:
// where turning it should put its glyphs.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "DesignTestSupport.hpp"
#include "LeaningInk.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

namespace plumi::design::testing {

// The coverage of dark ink on a light ground, or the other way, in `area`
// (pixels) of `image`.
inline leaningink::Coverage inkIn(const platform::Image& image, int left, int top, int width, int height) {
    return leaningink::coverageOf(width, height, [&image, left, top](int x, int y) {
        const platform::Pixel p = image.pixel(left + x, top + y);
        return p.red * 0.3 + p.green * 0.6 + p.blue * 0.1;
    });
}

inline std::vector<leaningink::GlyphMiddle> levelLabelMiddles(platform::ViewResources& resources,
                                                              const std::string& text, double scale) {
    // Turned by a hair, so its glyphs sit at their exact places as a turned
    // text's do rather than on whole pixels: the gaps between glyphs then
    // fall alike and the glyphs pair up one for one.
    const platform::View view = typeStyle(platform::Text(text), TypeToken::label)
                                    .foregroundColor(platform::Color::black())
                                    .id("level")
                                    .rotationEffect(1e-4)
                                    .padding(12)
                                    .background(platform::Fill(platform::Color::white()));
    const Time at{800000000};
    const platform::Size size{400, 40};
    const platform::ViewLayout layout(view, size, at, resources, {});
    const platform::Rect f = frameOf(layout, "level");
    const platform::Image image = platform::render(view, size, scale, at, {}, &resources);
    const int left = std::max(0, static_cast<int>(std::floor((f.x - 2) * scale)));
    const int top = std::max(0, static_cast<int>(std::floor((f.y - 2) * scale)));
    const int width = std::min(image.width(), static_cast<int>(std::ceil((f.maxX() + 2) * scale))) - left;
    const int height = std::min(image.height(), static_cast<int>(std::ceil((f.maxY() + 2) * scale))) - top;
    return leaningink::glyphMiddles(width, height, inkIn(image, left, top, width, height));
}

}  // namespace plumi::design::testing
