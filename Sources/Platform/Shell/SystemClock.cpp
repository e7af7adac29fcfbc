#include "Platform/Shell/SystemClock.hpp"

#include <glib.h>
#include <time.h>

namespace plumi::platform {

namespace {

double monotonicSeconds() { return static_cast<double>(g_get_monotonic_time()) / 1e6; }

// CLOCK_BOOTTIME goes on through suspend, which the monotonic clock skips,
// and nobody sets it.
double bootSeconds() {
    timespec t{};
    if (::clock_gettime(CLOCK_BOOTTIME, &t) != 0) return monotonicSeconds();
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

Clock systemClock() {
    return {.wall = [] { return Time::fromUnix(static_cast<double>(g_get_real_time()) / 1e6); },
            .monotonic = monotonicSeconds,
            .sinceBoot = bootSeconds};
}

Deadline::Deadline(double seconds) : until_(monotonicSeconds() + seconds) {}

double Deadline::secondsLeft() const { return until_ - monotonicSeconds(); }

}  // namespace plumi::platform
