#pragma once

// Tells a step of the wall clock (set by hand or by the network) from time
// that passed, by reading the wall clock against one that counts suspend and
// is never set. The engine takes the step as no time passing; sleep is still
// time away.

#include <optional>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

class ClockStepGauge {
public:
    // Two readings taken one after the other differ by far less; a step
    // smaller than this is counted as time that passed.
    static constexpr double tolerance = 0.5;

    // Given the wall clock and the seconds since boot (suspend included), read
    // together: how far the wall clock was set since the previous reading,
    // beyond the time that passed. 0 for the first reading and within the
    // tolerance; a clock since boot that went back (not a real one) gives 0
    // and starts over from this reading.
    double step(Time wall, double sinceBoot);

private:
    struct Reading {
        Time wall;
        double sinceBoot = 0;
    };
    std::optional<Reading> last_;
};

}  // namespace plumi
