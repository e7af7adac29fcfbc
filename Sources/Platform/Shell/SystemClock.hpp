#pragma once

#include <cstdint>

#include "PlumiCore/Foundation/Clock.hpp"

typedef struct _GdkFrameClock GdkFrameClock;

namespace plumi::platform {

// The system's clock: the one place that reads it. The entry makes it once
// and hands it down; nothing else names it.
Clock systemClock();

// The time (monotonic microseconds) a window's frame clock gives the frame
// it is drawing: the toolkit's pacing, read here with the other clocks so
// the check that only this file reads one knows them all.
std::int64_t frameTime(GdkFrameClock* clock);

// A deadline for a wait on the system (a child's output, a bus reply, a
// worker's next task, a rescan): only the wait itself measures it, and
// nothing the app shows or records is dated by it, so it reads the monotonic
// clock directly.
class Deadline {
public:
    explicit Deadline(double seconds);
    double secondsLeft() const;
    bool passed() const { return !(secondsLeft() > 0); }
    auto operator<=>(const Deadline&) const = default;

private:
    double until_;
};

}  // namespace plumi::platform
