#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plumi {

// A moment: seconds since 2001-01-01 00:00:00 UTC, the reference the animation
// phases and stored dates are measured from.
struct Time {
    double sinceReference = 0;

    static constexpr double unixOffset = 978307200.0;

    static constexpr Time fromUnix(double unixSeconds) { return Time{unixSeconds - unixOffset}; }
    constexpr double unixSeconds() const { return sinceReference + unixOffset; }

    constexpr Time operator+(double seconds) const { return Time{sinceReference + seconds}; }
    constexpr Time operator-(double seconds) const { return Time{sinceReference - seconds}; }
    constexpr double operator-(Time other) const { return sinceReference - other.sinceReference; }
    constexpr Time& operator+=(double seconds) {
        sinceReference += seconds;
        return *this;
    }

    friend constexpr bool operator==(Time, Time) = default;
    friend constexpr auto operator<=>(Time a, Time b) { return a.sinceReference <=> b.sinceReference; }
};

// ISO 8601 internet date-time in UTC with whole seconds ("2026-12-14T09:30:00Z").
// Fractions of a second are dropped (rounded towards the past).
std::string formatISO8601(Time t);

// Reads exactly the form formatISO8601 writes, or one with a numeric offset
// ("+01:00"). Fractions of a second are not accepted.
std::optional<Time> parseISO8601(std::string_view text);

// Converts a double to int64 when it is finite and in range, else nothing:
// the plain cast is undefined behaviour outside that range.
std::optional<std::int64_t> checkedInt64(double value);

// Like checkedInt64 but clamps: NaN gives `fallback`, infinities and
// out-of-range values the nearest representable bound.
std::int64_t clampedInt64(double value, std::int64_t fallback = 0);

}  // namespace plumi
