/*
 * Converts colours between gamma-encoded sRGB and OKLab and blends two of them there. A blend
 * decodes both ends to linear light, takes cube roots of their cone responses, interpolates with
 * alpha as the weight, then undoes those steps in reverse. Colour channels are clamped to 0...1 on
 * the way in and again on the way out.
 */
#include "Platform/Color.hpp"

#include <algorithm>
#include <cmath>

namespace plumi::platform {
namespace {

// A clamp alone would let a NaN through, since comparisons with it are false.
double unit(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double fromLinear(double l) { return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1.0 / 2.4) - 0.055; }

}  // namespace

Color Color::rgb(std::uint32_t hex, double alpha) {
    return {((hex >> 16) & 0xFF) / 255.0, ((hex >> 8) & 0xFF) / 255.0, (hex & 0xFF) / 255.0, unit(alpha)};
}

Color Color::withOpacity(double opacity) const { return {red, green, blue, alpha * unit(opacity)}; }

// Björn Ottosson's OKLab, from linear sRGB through an LMS cone space.
OKLab toOKLab(const Color& c) {
    const double r = toLinear(unit(c.red));
    const double g = toLinear(unit(c.green));
    const double b = toLinear(unit(c.blue));
    const double l = std::cbrt(0.4122214708 * r + 0.5363325363 * g + 0.0514459929 * b);
    const double m = std::cbrt(0.2119034982 * r + 0.6806995451 * g + 0.1073969566 * b);
    const double s = std::cbrt(0.0883024619 * r + 0.2817188376 * g + 0.6299787005 * b);
    return {0.2104542553 * l + 0.7936177850 * m - 0.0040720468 * s,
            1.9779984951 * l - 2.4285922050 * m + 0.4505937099 * s,
            0.0259040371 * l + 0.7827717662 * m - 0.8086757660 * s};
}

Color fromOKLab(const OKLab& lab, double alpha) {
    const double l = lab.L + 0.3963377774 * lab.a + 0.2158037573 * lab.b;
    const double m = lab.L - 0.1055613458 * lab.a - 0.0638541728 * lab.b;
    const double s = lab.L - 0.0894841775 * lab.a - 1.2914855480 * lab.b;
    const double l3 = l * l * l;
    const double m3 = m * m * m;
    const double s3 = s * s * s;
    const double r = 4.0767416621 * l3 - 3.3077115913 * m3 + 0.2309699292 * s3;
    const double g = -1.2684380046 * l3 + 2.6097574011 * m3 - 0.3413193965 * s3;
    const double b = -0.0041960863 * l3 - 0.7034186147 * m3 + 1.7076147010 * s3;
    // Out-of-gamut channels are clipped in linear light; the outer clamp catches rounding in the
    // encoding.
    return {unit(fromLinear(unit(r))), unit(fromLinear(unit(g))), unit(fromLinear(unit(b))), unit(alpha)};
}

Color Color::mixed(const Color& other, double f) const {
    f = unit(f);
    const double a0 = unit(alpha);
    const double a1 = unit(other.alpha);
    const double a = a0 + (a1 - a0) * f;
    // Also keeps `lerp` below from dividing by zero.
    if (a <= 0) return clear();
    const OKLab p = toOKLab(*this);
    const OKLab q = toOKLab(other);
    // Interpolates premultiplied values, then divides the alpha out. From alpha 0 to 1 at f =
    // 0.25, `a` is 0.25 and the result is y * 0.25 / 0.25 = y.
    const auto lerp = [&](double x, double y) { return (x * a0 + (y * a1 - x * a0) * f) / a; };
    return fromOKLab({lerp(p.L, q.L), lerp(p.a, q.a), lerp(p.b, q.b)}, a);
}

}  // namespace plumi::platform
