#include "PlumiCore/Jelly/PlumiJelly.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

namespace {

// Above critical-ish damping the formulas below would stop oscillating (and
// the damped frequency would vanish), so the ratio is capped.
constexpr double maxDamping = 0.95;

struct Spring {
    double omega;
    double zeta;
    double omegaD;
};

Spring springOf(const PlumiJelly& jelly) {
    const double omega = 2 * std::numbers::pi * jelly.frequency;
    const double zeta = std::min(jelly.damping, maxDamping);
    return {omega, zeta, omega * std::sqrt(1 - zeta * zeta)};
}

}  // namespace

double PlumiJelly::memory() const {
    if (give == 0) return 0;
    return std::min(3.2 / (2 * std::numbers::pi * frequency * damping), 1.6);
}

std::int64_t PlumiJelly::samples() const {
    if (give == 0) return 0;
    // A NaN or negative memory (nonsense parameters) reads no history at all
    // beyond the two samples every wobble needs.
    return std::max<std::int64_t>(clampedInt64(std::trunc(memory() / step)), 0) + 2;
}

PlumiJelly::Vector PlumiJelly::jiggle(const std::vector<Vector>& tops) const {
    if (!(give > 0) || tops.size() < 3) return {0, 0};
    const Spring s = springOf(*this);
    const double dt = step;
    double sumX = 0;
    double sumY = 0;
    for (std::size_t j = 1; j + 1 < tops.size(); ++j) {
        const double tau = static_cast<double>(j) * dt;
        const double h = std::exp(-s.zeta * s.omega * tau) * std::sin(s.omegaD * tau) / s.omegaD * dt;
        // The head top's acceleration, turned around: the body is pushed the
        // other way.
        const double ax = -(tops[j - 1].dx + tops[j + 1].dx - 2 * tops[j].dx) / (dt * dt);
        const double ay = -(tops[j - 1].dy + tops[j + 1].dy - 2 * tops[j].dy) / (dt * dt);
        sumX += ax * h;
        sumY += ay * h;
    }
    const double x = std::clamp(give * sumX, -33.0, 33.0);
    const double y = squash * std::tanh(give * sumY / squash);
    return {x, y};
}

double PlumiJelly::breathSettle(double t, double period) const {
    if (!(settle > 0)) return 0;
    double tau = std::fmod(t - period / 4, period);
    if (tau < 0) tau += period;
    const Spring s = springOf(*this);
    return settle * std::exp(-s.zeta * s.omega * tau) * std::sin(s.omegaD * tau);
}

}  // namespace plumi
