/*
 * Evaluates the spring in closed form, so a position depends only on the time asked for and
 * nothing is stepped between frames.
 */
#include "PlumiCore/Motion/MotionSpring.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumi::Motion {

double Spring::settleTime() const {
    double z1 = std::min(dampingFraction, 1.0);
    return 4.6 / ((z1 + z1) * std::numbers::pi / response) * 4;
}

double Spring::value(double t) const {
    if (!(t > 0)) return 0;
    // With a zero response and positive damping the settle time is 0, so this returns before omega
    // is used.
    if (!(t < settleTime())) return 1;
    double omega = 2 * std::numbers::pi / response;
    // A second, lower cap keeps the damped frequency above zero.
    double z = std::min(dampingFraction, 0.999);
    double omegaD = omega * std::sqrt(1 - z * z);
    return 1 - std::exp(-z * omega * t) * (std::cos(omegaD * t) + (z * omega / omegaD) * std::sin(omegaD * t));
}

}  // namespace plumi::Motion
