#pragma once

#include <optional>

#include "Platform/View/EnvironmentKeys.hpp"

namespace plumi {

// A fixed clock for recordings and previews: `now` is the instant drawn and
// `start` the instant the shown moods began, so frames come out the same on
// every run. It is the view kit's fixed clock, which every frame-by-frame
// view reads.
using PlumiClock = platform::FixedClock;

// Where the clock sits in the view environment; none unless a recording or a
// preview sets one, and views below a setting all see the same clock.
inline const platform::EnvironmentKey<std::optional<PlumiClock>>& plumiClockKey = platform::fixedClockKey;

}  // namespace plumi
