/*
 * Turns seconds and dates into short texts for display. The number formats share one path: each
 * rounds in its own direction, `wholeSeconds` makes the result a bounded integer, and `print` lays
 * it out. The date texts compare calendar days and take their clock times from the `DateTexts`
 * cache.
 */
#include "Tamboro/App/Format.hpp"

#include <cmath>
#include <cstdio>

#include "PlumiCore/Foundation/LocaleFormat.hpp"
#include "Tamboro/App/DateTexts.hpp"

namespace plumi {

namespace {

// Whole seconds as int64, with NaN, infinities and negatives read as 0. A
// hundred years is far beyond any timer and keeps the arithmetic safe.
std::int64_t wholeSeconds(double rounded) {
    constexpr double ceiling = 100.0 * 365 * 86400;
    if (!std::isfinite(rounded) || rounded < 0) return 0;
    // Clamped before the cast, because converting a double beyond the int64 range is undefined.
    return static_cast<std::int64_t>(std::fmin(rounded, ceiling));
}

std::string print(const char* format, long long a, long long b = 0, long long c = 0) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, a, b, c);
    return buf;
}

}  // namespace

std::string Format::clock(double seconds) {
    const std::int64_t t = wholeSeconds(std::ceil(seconds));
    if (t >= 3600) return print("%lld:%02lld:%02lld", t / 3600, (t % 3600) / 60, t % 60);
    return print("%lld:%02lld", t / 60, t % 60);
}

std::string Format::menuBar(double seconds) {
    // Written as a negation so that not-a-number also goes to `clock`, which shows it as 0:00.
    // 59.5 goes there too and rounds up to 1:00.
    if (!(seconds >= 60)) return clock(seconds);
    return print("%lldm", wholeSeconds(std::ceil(seconds / 60)));
}

std::string Format::duration(double seconds) {
    const std::int64_t n = wholeSeconds(std::round(seconds));
    // Lengths between one and two minutes stay in seconds, so 90 reads "90 sec" while 60 reads "1
    // min". From 120 on, leftover seconds are dropped: 150 reads "2 min".
    if (n < 60 || (n < 120 && n % 60 != 0)) return print("%lld sec", n);
    if (n < 3600) return print("%lld min", n / 60);
    const std::int64_t h = n / 3600, m = (n / 60) % 60;
    if (m == 0) return print("%lld hr", h);
    return print("%lld hr %lld min", h, m);
}

std::string Format::waited(double seconds) {
    // Truncated, so only full minutes count: 119 seconds give 1. Negative input becomes 0.
    const std::int64_t m = wholeSeconds(std::trunc(std::fmax(seconds, 0.0) / 60));
    if (m == 0) return "a moment";
    return duration(static_cast<double>(m) * 60);
}

std::string breaksOnUntil(std::optional<Time> until, Time now, const Calendar& calendar) {
    if (until && *until > now) return "Breaks are on until " + DateTexts::shortTime(*until, calendar) + ".";
    return "Breaks are on.";
}

std::string seeYou(std::optional<Time> date, Time now, const Calendar& calendar) {
    if (!date) return "soon";
    if (calendar.isSameDay(*date, now)) return "at " + DateTexts::shortTime(*date, calendar);
    // An empty `tomorrow` falls through to the weekday name.
    if (auto tomorrow = calendar.addingDays(now, 1); tomorrow && calendar.isSameDay(*date, *tomorrow))
        return "tomorrow";
    return LocaleFormat::weekdayName(*date, calendar);
}

}  // namespace plumi
