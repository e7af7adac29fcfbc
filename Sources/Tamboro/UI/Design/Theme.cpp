/*
 * Picks text greys by the system's contrast setting and tests whether a colour's hue lies too near
 * that of soda. The test converts both colours to hue and saturation and measures the angle
 * between them on the colour wheel.
 */
#include "Tamboro/UI/Design/Theme.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Platform/SystemLook/SystemLook.hpp"

namespace plumi::Theme {
namespace {

struct HueSaturation {
    double hue = 0;  // 0 ... 1
    double saturation = 0;
};

// HSB hue and saturation of an sRGB colour; nothing when a component is not
// a finite number in 0 ... 1.
std::optional<HueSaturation> hueSaturation(const Color& c) {
    // NaN fails both comparisons, so it needs the finite check.
    for (double v : {c.red, c.green, c.blue}) {
        if (!std::isfinite(v) || v < 0 || v > 1) return std::nullopt;
    }
    double maxC = std::max({c.red, c.green, c.blue});
    double minC = std::min({c.red, c.green, c.blue});
    double delta = maxC - minC;
    HueSaturation out;
    out.saturation = maxC > 0 ? delta / maxC : 0;
    // A grey has no hue; it stays 0 and the saturation is 0 too.
    if (delta <= 0) return out;
    double h;
    if (maxC == c.red) {
        h = (c.green - c.blue) / delta;
    } else if (maxC == c.green) {
        h = 2 + (c.blue - c.red) / delta;
    } else {
        h = 4 + (c.red - c.green) / delta;
    }
    h /= 6;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, about -0.083, which
    // wraps to 0.917, or 330 degrees.
    if (h < 0) h += 1;
    out.hue = h;
    return out;
}

}  // namespace

// Increased contrast picks the darker grey.
Color muted(bool increaseContrast) { return Color::rgb(increaseContrast ? 0x3E3E45 : 0x5C5C64); }
Color faint(bool increaseContrast) { return Color::rgb(increaseContrast ? 0x9C9C94 : 0xD6D6CE); }
Color muted() { return muted(platform::SystemLook::current().increaseContrast); }
Color faint() { return faint(platform::SystemLook::current().increaseContrast); }

bool clashesWithSoda(const Color& color) {
    auto mine = hueSaturation(color);
    auto sodas = hueSaturation(soda());
    if (!mine || !sodas) return false;
    // Near-greys never clash, as their hue hardly shows.
    if (!(mine->saturation > 0.1)) return false;
    double d = std::abs(mine->hue - sodas->hue) * 360;
    // Goes the short way round: hues of 350 and 20 degrees differ by 330, so the distance is 30
    // and they clash.
    double distance = std::min(d, 360 - d);
    return distance <= 40;
}

bool clashesWithSoda(const platform::ViewColor& color, const platform::Appearance& appearance) {
    return clashesWithSoda(color.resolve(appearance));
}

}  // namespace plumi::Theme
