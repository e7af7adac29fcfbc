#pragma once

// Counter arithmetic for values that may come from a hand-edited engine file:
// no overflow, no negative remainders.

#include <cstdint>
#include <limits>

namespace plumi::counters {

// Adds one, stopping at the largest value.
inline void increment(std::int64_t& counter) {
    if (counter < std::numeric_limits<std::int64_t>::max()) ++counter;
}

// The position of `value` in a cycle of `length` (> 0), from 0 to length - 1,
// also for negative values.
inline std::int64_t cyclePosition(std::int64_t value, std::int64_t length) {
    const std::int64_t r = value % length;
    return r < 0 ? r + length : r;
}

}  // namespace plumi::counters
