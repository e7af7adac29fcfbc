#pragma once

// The staged videos are dated by the clock a mode hands in; the tools'
// tests run their clips on today, as the modes do.

#include "Platform/Shell/SystemClock.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"

namespace toolstest {

[[maybe_unused]] inline const bool stagedClockHanded = (plumi::VideoCast::stageClock(plumi::platform::systemClock()),
                                                        true);

}  // namespace toolstest
