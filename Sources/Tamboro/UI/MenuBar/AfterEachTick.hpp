#pragma once

#include <functional>

#include "Platform/View/Dynamic.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// A stepped timeline whose content reads the model again just after each
// of its ticks: a line that counts down every second draws alone, without
// its window being laid out again. A late tick is waited for a tenth of a
// second at a time; at most two seconds pass between readings. Frames
// drawn before the tick is due for something else (a living mascot) keep
// the line as it is; one drawn after it reads the model again, and the
// line needs no frame of its own. `nextTick` tells when the model's next
// tick is due (its time plus the delay to the next tick).
platform::TimelineDetails afterEachTick(std::function<Time()> nextTick);

}  // namespace plumi
