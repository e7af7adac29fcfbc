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
    // Seconds since boot, counting suspend, never set: against the wall
    // clock it tells a step of the clock from time that passed. May be empty
    // (no steps are seen then).
    std::function<double()> sinceBoot;

    Time now() const { return wall(); }
    double seconds() const { return monotonic(); }
};

// A clock that stands at `at`: for drawing that gives each frame its time
// itself (stills, video frames) and is never paced by the clock.
inline Clock standingClock(Time at = {}) {
    return Clock{.wall = [at] { return at; }, .monotonic = [] { return 0.0; }};
}

}  // namespace plumi
