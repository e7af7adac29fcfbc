#pragma once

// One timeline for a test process and every app it starts: the process's
// TAMBORO_CLOCK_AT names a wall-clock instant and the monotonic reading it
// belongs to, so the platform's clock (Platform/Shell/SystemClock.cpp) in
// the tests and in the apps they start reads the same time, running at the
// monotonic pace. What a test expects of the date or the time of day comes
// from platform::systemClock(), never from the machine's own clock.
//
// TAMBORO_TEST_CLOCK_AT moves the timeline's start, so the suites whose
// results depend on the time of day run at a named time without touching the
// machine's clock: Unix seconds, or "HH:MM" for that local time (TZ) today:
//     TAMBORO_TEST_CLOCK_AT=23:45 ctest ...
//     TAMBORO_TEST_CLOCK_AT=00:05 ctest ...
// Without it the timeline starts at the real time. Support/TestMain.cpp (by
// way of the hermetic environment) calls this before any test runs.

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace testsupport {

// Seconds on one of the system's clocks (GLib's monotonic time is
// CLOCK_MONOTONIC's).
inline double clockSeconds(clockid_t clock) {
    timespec t{};
    ::clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Unix seconds of "HH:MM" local today, or of a number of seconds.
inline std::optional<double> namedClockStart(const std::string& text) {
    int hour = -1, minute = -1, used = 0;
    if (std::sscanf(text.c_str(), "%d:%d%n", &hour, &minute, &used) == 2 && used == static_cast<int>(text.size())) {
        if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return std::nullopt;
        const std::time_t now = static_cast<std::time_t>(clockSeconds(CLOCK_REALTIME));
        std::tm local{};
        ::localtime_r(&now, &local);
        local.tm_hour = hour;
        local.tm_min = minute;
        local.tm_sec = 0;
        local.tm_isdst = -1;
        const std::time_t at = std::mktime(&local);
        if (at == static_cast<std::time_t>(-1)) return std::nullopt;
        return static_cast<double>(at);
    }
    char* end = nullptr;
    const double seconds = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) return std::nullopt;
    return seconds;
}

inline void pinProcessClock() {
    double start = clockSeconds(CLOCK_REALTIME);
    if (const char* named = std::getenv("TAMBORO_TEST_CLOCK_AT"); named != nullptr && *named != '\0') {
        const std::optional<double> at = namedClockStart(named);
        if (!at) {
            std::fprintf(stderr, "TAMBORO_TEST_CLOCK_AT=%s is neither HH:MM nor Unix seconds\n", named);
            std::exit(2);
        }
        start = *at;
    }
    const double since = clockSeconds(CLOCK_MONOTONIC);
    char value[64];
    std::snprintf(value, sizeof value, "%.6f@%.6f", start, since);
    ::setenv("TAMBORO_CLOCK_AT", value, 1);
}

// The timeline's time (Unix seconds) as the platform's clock reads it, for
// a test that does not link the platform: what the apps it starts read now.
inline double pinnedNow() {
    const char* value = std::getenv("TAMBORO_CLOCK_AT");
    double at = 0, since = 0;
    if (value == nullptr || std::sscanf(value, "%lf@%lf", &at, &since) != 2) return clockSeconds(CLOCK_REALTIME);
    return at + (clockSeconds(CLOCK_MONOTONIC) - since);
}

inline std::time_t pinnedNowSeconds() { return static_cast<std::time_t>(pinnedNow()); }

}  // namespace testsupport
