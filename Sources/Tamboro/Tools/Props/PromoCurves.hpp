#pragma once

#include <algorithm>
#include <cmath>

// The timing curves of the staged videos: small pure functions of numbers
// that every prop and scene shares, so all motion eases alike.
namespace plumi::promo {

// (t - a) / (b - a) held to 0 ... 1; a negative or undefined quotient is 0.
inline double ramp(double t, double a, double b) {
    const double q = (t - a) / (b - a);
    if (!(q > 0)) return 0;
    return std::min(q, 1.0);
}

inline double smoothstep(double x) { return x * x * (3 - 2 * x); }

// Rises from almost nothing, overshoots to about 1.12 near 0.56 and settles
// at 1. The floor keeps a scale made from it from ever being zero.
inline double pop(double q) {
    if (q <= 0) return 0.0001;
    if (q >= 1) return 1;
    const double u = q - 1;
    return 1 + 2.9 * u * u * u + 1.9 * u * u;
}

}  // namespace plumi::promo
