#pragma once

#include <cstdint>

namespace plumi::platform {

// A colour in sRGB with straight (not premultiplied) alpha; every component
// is 0...1.
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // 0xRRGGBB, each byte divided by 255.
    static Color rgb(std::uint32_t hex, double alpha = 1);
    static Color white() { return {1, 1, 1, 1}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color clear() { return {0, 0, 0, 0}; }

    // The colour with its alpha multiplied by `opacity` (0...1).
    Color withOpacity(double opacity) const;
    // The colour the fraction `f` (0...1) of the way from this one to
    // `other`, mixed perceptually in OKLab (premultiplied by alpha, so a clear
    // end takes on the other end's hue). Out-of-gamut results are clipped.
    Color mixed(const Color& other, double f) const;

    friend bool operator==(const Color&, const Color&) = default;
};

// The OKLab coordinates of an sRGB colour (alpha is ignored) and back.
struct OKLab {
    double L = 0;
    double a = 0;
    double b = 0;
};
OKLab toOKLab(const Color& c);
Color fromOKLab(const OKLab& lab, double alpha = 1);

}  // namespace plumi::platform
