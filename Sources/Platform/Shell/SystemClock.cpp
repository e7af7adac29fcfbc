#include "Platform/Shell/SystemClock.hpp"

#include <glib.h>
#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>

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

// TAMBORO_CLOCK_AT (Unix seconds) starts the wall clock at that instant,
// from where it runs on at the monotonic clock's pace: a run whose outcome
// depends on the time of day (a pause that crosses midnight, the work hours)
// repeats at any hour without touching the machine's clock. A value that is
// not a finite number leaves the real clock.
std::optional<double> pinnedStart() {
    const char* text = g_getenv("TAMBORO_CLOCK_AT");
    if (text == nullptr || *text == '\0') return std::nullopt;
    char* end = nullptr;
    errno = 0;
    const double at = std::strtod(text, &end);
    if (errno != 0 || end == text || *end != '\0' || !std::isfinite(at)) return std::nullopt;
    return at;
}

}  // namespace

Clock systemClock() {
    if (const std::optional<double> at = pinnedStart()) {
        const double from = monotonicSeconds();
        return {.wall = [at = *at, from] { return Time::fromUnix(at + (monotonicSeconds() - from)); },
                .monotonic = monotonicSeconds,
                .sinceBoot = bootSeconds};
    }
    return {.wall = [] { return Time::fromUnix(static_cast<double>(g_get_real_time()) / 1e6); },
            .monotonic = monotonicSeconds,
            .sinceBoot = bootSeconds};
}

Deadline::Deadline(double seconds) : until_(monotonicSeconds() + seconds) {}

double Deadline::secondsLeft() const { return until_ - monotonicSeconds(); }

}  // namespace plumi::platform
