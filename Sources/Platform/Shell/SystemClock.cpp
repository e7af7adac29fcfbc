#include "Platform/Shell/SystemClock.hpp"

#include <gdk/gdk.h>
#include <glib.h>
#include <time.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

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
// repeats at any hour without touching the machine's clock. "AT@SINCE" names
// the monotonic reading (seconds) the instant belongs to, so processes that
// share the value (a test and the apps it starts) share one timeline. A
// value that is not of that form, with finite numbers, or an instant outside
// the days the app keeps (four-digit years, in any time zone) leaves the
// real clock, with a line that says so.
struct Pin {
    double at = 0;
    std::optional<double> since;
};

// 0001-01-02 and 9999-12-30 UTC: a day inside the years that day keys and
// stored dates spell, so every time zone's date of the instant is one.
constexpr double earliestPin = -62135510400.0;
constexpr double latestPin = 253402214399.0;

std::optional<double> finiteNumber(const char* text, const char* stop) {
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (errno != 0 || end == text || end != stop || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<Pin> readPin(const char* text) {
    const char* end = text + std::strlen(text);
    const char* mark = std::strchr(text, '@');
    const std::optional<double> at = finiteNumber(text, mark ? mark : end);
    if (!at) return std::nullopt;
    if (!mark) return Pin{.at = *at};
    const std::optional<double> since = finiteNumber(mark + 1, end);
    if (!since) return std::nullopt;
    return Pin{.at = *at, .since = since};
}

// Said once for each value refused: the entry and the modes may each ask
// for the clock.
void refuse(const char* text, const char* why) {
    static std::string lastRefused;
    if (lastRefused == text) return;
    lastRefused = text;
    std::fprintf(stderr, "TAMBORO_CLOCK_AT=%s %s, so Tamboro runs on the real clock.\n", text, why);
}

std::optional<Pin> pinned() {
    const char* text = g_getenv("TAMBORO_CLOCK_AT");
    if (text == nullptr || *text == '\0') return std::nullopt;
    const std::optional<Pin> pin = readPin(text);
    if (!pin) {
        refuse(text, "is not Unix seconds (optionally @ a monotonic reading)");
        return std::nullopt;
    }
    // Tied to a reading, the clock starts where that timeline is now.
    const double now = pin->at + (pin->since ? monotonicSeconds() - *pin->since : 0.0);
    if (!(now >= earliestPin && now <= latestPin)) {
        refuse(text, "is outside the days Tamboro can keep (0001-01-02 to 9999-12-30 UTC)");
        return std::nullopt;
    }
    return pin;
}

}  // namespace

Clock systemClock() {
    if (const std::optional<Pin> pin = pinned()) {
        const double from = pin->since.value_or(monotonicSeconds());
        return {.wall = [at = pin->at, from] { return Time::fromUnix(at + (monotonicSeconds() - from)); },
                .monotonic = monotonicSeconds,
                .sinceBoot = bootSeconds};
    }
    return {.wall = [] { return Time::fromUnix(static_cast<double>(g_get_real_time()) / 1e6); },
            .monotonic = monotonicSeconds,
            .sinceBoot = bootSeconds};
}

std::int64_t frameTime(GdkFrameClock* clock) { return gdk_frame_clock_get_frame_time(clock); }

Deadline::Deadline(double seconds) : until_(monotonicSeconds() + seconds) {}

double Deadline::secondsLeft() const { return until_ - monotonicSeconds(); }

}  // namespace plumi::platform
