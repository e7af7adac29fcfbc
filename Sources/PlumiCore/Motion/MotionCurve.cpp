#include "PlumiCore/Motion/MotionCurve.hpp"

namespace plumi::Motion {

double Curve::value(double t) const {
    double p = t / duration;
    if (!(p >= 0)) p = 0;  // negative, or 0/0
    if (!(p < 1)) p = 1;
    if (!(p > 0 && p < 1)) return p;

    // x(u) = p by bisection, a fixed 24 steps; the first step tests u = p.
    double lower = 0;
    double upper = 1;
    double u = p;
    for (int step = 0; step < 24; ++step) {
        double x = 3 * x1 * u * ((1 - u) * (1 - u)) + 3 * x2 * (u * u) * (1 - u) + u * u * u;
        if (x < p) {
            lower = u;
        } else {
            upper = u;
        }
        u = (lower + upper) / 2;
    }
    return 3 * y1 * u * ((1 - u) * (1 - u)) + 3 * y2 * (u * u) * (1 - u) + u * u * u;
}

}  // namespace plumi::Motion
