#include "Tamboro/UI/MenuBar/AfterEachTick.hpp"

#include <algorithm>
#include <cmath>

#include "Tamboro/App/AppModel.hpp"

namespace plumi {

namespace {

constexpr double step = 0.1;
// How long after its due time the tick has come, even on a busy machine.
constexpr double slack = 0.2;

}  // namespace

platform::TimelineSpec afterEachTick(const AppModel& model) {
    return platform::TimelineSpec{.minimumInterval = step,
                                  .steppedFrom = Time{},
                                  .stepsUnchanged =
                                      [&model](Time at) {
                                          const double wait = model.now() + model.nextTickDelay() + slack - at;
                                          return static_cast<int>(std::clamp(std::floor(wait / step), 1.0, 2 / step));
                                      },
                                  .unchangedExactly = true};
}

}  // namespace plumi
