#pragma once

#include "Tamboro/System/Bus/ActivityMonitor.hpp"

namespace plumi::app {

// Whether the user can see the screen at all: locked, displays asleep, or the
// whole system asleep.
using ActivityMonitor = plumi::ActivityMonitor;

}  // namespace plumi::app
