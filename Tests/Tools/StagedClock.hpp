#pragma once

// The staged videos are dated by the clock a mode hands in; the tools'
// tests run their clips on today, as the modes do.

#include <utility>

#include "Platform/Shell/SystemClock.hpp"
#include "PlumiCore/Foundation/Clock.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"

namespace toolstest {

[[maybe_unused]] inline const bool stagedClockHanded = (plumi::VideoCast::stageClock(plumi::platform::systemClock()),
                                                        true);

// While it lives, the staged videos are dated by `clock`, as though a mode
// ran at another moment; the clock handed before comes back after.
class StagedClockFor {
public:
    explicit StagedClockFor(plumi::Clock clock) : before_(plumi::VideoCast::stagedClock()) {
        plumi::VideoCast::stageClock(std::move(clock));
    }
    ~StagedClockFor() { plumi::VideoCast::stageClock(before_); }
    StagedClockFor(const StagedClockFor&) = delete;
    StagedClockFor& operator=(const StagedClockFor&) = delete;

private:
    plumi::Clock before_;
};

}  // namespace toolstest
