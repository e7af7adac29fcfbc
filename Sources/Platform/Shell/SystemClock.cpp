#include "Platform/Shell/SystemClock.hpp"

#include <glib.h>

namespace plumi::platform {

namespace {

double monotonicSeconds() { return static_cast<double>(g_get_monotonic_time()) / 1e6; }

}  // namespace

Clock systemClock() {
    return {.wall = [] { return Time::fromUnix(static_cast<double>(g_get_real_time()) / 1e6); },
            .monotonic = monotonicSeconds};
}

Deadline::Deadline(double seconds) : until_(monotonicSeconds() + seconds) {}

double Deadline::secondsLeft() const { return until_ - monotonicSeconds(); }

}  // namespace plumi::platform
