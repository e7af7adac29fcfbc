#pragma once

#include <algorithm>
#include <cmath>

// The small timing curves every promo and social scene is drawn with. Pure
// functions of numbers, so any frame can be worked out on its own.
namespace plumi::PromoCurves {

// x held to 0 ... 1; not-a-number gives 0.
inline double clamp01(double x) { return x > 0 ? std::min(x, 1.0) : 0.0; }

// (t - a) / (b - a) held to 0 ... 1. A ramp of no length (b <= a) is a step
// at a, so a degenerate timing never turns into not-a-number.
inline double ramp(double t, double a, double b) {
    if (!(b > a)) return t >= a ? 1.0 : 0.0;
    return clamp01((t - a) / (b - a));
}

inline double smoothstep(double x) { return x * x * (3 - 2 * x); }

// The entrance pop: rises from almost nothing, overshoots to about 1.12 near
// 0.56 and settles at 1. Its floor keeps a scale made from it above zero.
inline double pop(double p) {
    if (!(p > 0)) return 0.0001;
    if (p >= 1) return 1;
    const double q = p - 1;
    return 1 + 2.9 * q * q * q + 1.9 * q * q;
}

}  // namespace plumi::PromoCurves
