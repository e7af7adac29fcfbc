/*
 * Gives the design tests their four appearances, colour-to-hex helpers and short ways to lay out
 * or draw a view. layOut and draw share one set of resources and default to the same fixed time,
 * so a view that depends on the time gets the same one in each run. A test usually builds an
 * environment with scheme, draws with it and reads the result through pixelHex, or lays out and
 * asks frameOf.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "Support/ViewResources.hpp"
#include "Platform/Color.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Platform/View/Views.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi::design::testing {

using platform::Appearance;
using platform::ColorScheme;

inline const Appearance light{ColorScheme::light, false};
inline const Appearance lightContrast{ColorScheme::light, true};
inline const Appearance dark{ColorScheme::dark, false};
inline const Appearance darkContrast{ColorScheme::dark, true};

// 0xRRGGBB of an opaque colour, to compare with the tables.
inline std::uint32_t hex(const platform::Color& c) {
    // Rounds to the nearest step, because a plain cast would turn 19.999 into 19. Channels must
    // lie in 0 to 1: a larger value would spill into the neighbouring byte once shifted.
    auto byte = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
    return (byte(c.red) << 16) | (byte(c.green) << 8) | byte(c.blue);
}

inline std::string hexText(std::uint32_t v) {
    // Room for six digits and the terminator. The padding keeps leading zeros, so 0x0E8B94 becomes
    // 0E8B94.
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%06X", v);
    return buffer;
}

// One set of fonts and caches for the test run; the bundled fonts are
// registered before anything asks for a family.
inline platform::ViewResources& resources() { return testsupport::sharedViewResources(); }

inline platform::Environment scheme(ColorScheme s, bool contrast = false) {
    return platform::Environment{}.with(platform::colorSchemeKey, s).with(platform::increasedContrastKey, contrast);
}

inline platform::ViewLayout layOut(const platform::View& view, platform::Size size,
                                   const platform::Environment& env = {}, Time time = Time{800000000}) {
    return platform::ViewLayout(view, size, time, resources(), env);
}

// The size is in points and the image in pixels, so with a scale other than 1 callers multiply
// their sample positions by it.
inline platform::Image draw(const platform::View& view, platform::Size size, const platform::Environment& env = {},
                            Time time = Time{800000000}, double scale = 1) {
    return platform::render(view, size, scale, time, env, &resources());
}

// The colour of a pixel as 0xRRGGBB (alpha ignored).
inline std::uint32_t pixelHex(const platform::Image& image, double x, double y) {
    auto p = image.pixel(static_cast<int>(x), static_cast<int>(y));
    return (static_cast<std::uint32_t>(p.red) << 16) | (static_cast<std::uint32_t>(p.green) << 8) | p.blue;
}

inline platform::Rect frameOf(const platform::ViewLayout& layout, const std::string& id) {
    auto node = layout.find(id);
    // A missing id records a failure but does not stop the caller, which then gets a rectangle of
    // -1 values instead of reading an empty optional.
    EXPECT_TRUE(node.has_value()) << "no view " << id;
    return node ? node->frame : platform::Rect{-1, -1, -1, -1};
}

}  // namespace plumi::design::testing
