#pragma once

#include "Platform/View/Dynamic.hpp"

namespace plumi {

class AppModel;

// A stepped timeline whose content reads the model again just after each
// of its ticks: a line that counts down every second draws alone, without
// its window being laid out again. A late tick is waited for a tenth of a
// second at a time; at most two seconds pass between readings. Frames
// drawn meanwhile for something else (a living mascot) keep the line as it
// is.
platform::TimelineSpec afterEachTick(const AppModel& model);

}  // namespace plumi
