#include "Tamboro/UI/MenuBar/AfterEachTick.hpp"

#include <algorithm>
#include <cmath>

namespace plumi {

namespace {

constexpr double step = 0.1;
// How long after its due time the tick has come, even on a busy machine.
constexpr double slack = 0.2;

}  // namespace

platform::TimelineDetails afterEachTick(std::function<Time()> nextTick) {
    return platform::TimelineDetails{
        .minimumInterval = step,
        .steppedFrom = Time{},
        .stepsUnchanged =
            [nextTick](Time at) {
                const double wait = nextTick() + slack - at;
                return static_cast<int>(std::clamp(std::floor(wait / step), 1.0, 2 / step));
            },
        .unchangedExactly = true,
        // A mascot's frame that comes after the tick is due shows the new
        // reading: a second's count needs no frame of its own then.
        .stepsSurelyUnchanged =
            [nextTick](Time at) {
                const double wait = nextTick() - at;
                return static_cast<int>(std::clamp(std::ceil(wait / step), 1.0, 2 / step));
            }};
}

}  // namespace plumi
