/*
 * Compares how far both clocks moved between two calls: wall 3610 s on and boot clock 10 s on
 * gives a step of 3600 s.
 */
#include "PlumiCore/Engine/ClockStep.hpp"

#include <cmath>

namespace plumi {

double ClockStepGauge::step(Time wall, double sinceBoot) {
    const std::optional<Reading> last = last_;
    last_ = Reading{wall, sinceBoot};
    if (!last) return 0;
    const double passed = sinceBoot - last->sinceBoot;
    const double step = (wall - last->wall) - passed;
    if (!std::isfinite(step) || !(passed >= 0) || std::abs(step) < tolerance) return 0;
    return step;
}

}  // namespace plumi
