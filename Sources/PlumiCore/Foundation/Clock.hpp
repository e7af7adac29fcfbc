#pragma once

#include <functional>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// The time as the app reads it: the wall clock for dates and records, the
// monotonic one (seconds from an arbitrary start, never going back) for
// intervals and pacing. The entry makes the one that reads the system and
// hands it down; tests and tools hand in their own.
struct Clock {
    std::function<Time()> wall;
    std::function<double()> monotonic;

    Time now() const { return wall(); }
    double seconds() const { return monotonic(); }
};

}  // namespace plumi
