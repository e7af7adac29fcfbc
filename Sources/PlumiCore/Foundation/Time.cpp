/*
 * Converts between moments and ISO 8601 text in UTC, and turns doubles into 64-bit integers
 * without an out-of-range cast. Both directions of the text go through whole days since 1970:
 * formatting splits the seconds into days and a remainder and turns the days into a date, while
 * parsing checks the fields, turns the date into days and adds the time. Nothing here keeps state
 * between calls.
 */
#include "PlumiCore/Foundation/Time.hpp"

#include <cmath>
#include <cstdio>
#include <limits>

namespace plumi {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years run from March here, so a leap day comes last in its year: 1970-01-01 becomes day 306
    // of 1969, and the sum below comes to 719468 - 719468 = 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, unsigned& m, unsigned& d) {
    // Undoes daysFromCivil in the same March-based years. The era must round down, while integer
    // division rounds towards zero, hence the shift for negative values.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

bool readDigits(std::string_view s, size_t pos, size_t count, int& out) {
    if (pos + count > s.size()) return false;
    int v = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        if (s[i] < '0' || s[i] > '9') return false;
        v = v * 10 + (s[i] - '0');
    }
    out = v;
    return true;
}

}  // namespace

std::optional<std::int64_t> checkedInt64(double value) {
    // 2^63 is exactly representable; anything at or above it overflows.
    constexpr double limit = 9223372036854775808.0;
    if (!std::isfinite(value) || value >= limit || value < -limit) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::int64_t clampedInt64(double value, std::int64_t fallback) {
    // NaN has to go first: it compares false with 0 and would otherwise come out as the smallest
    // integer.
    if (std::isnan(value)) return fallback;
    if (auto v = checkedInt64(value)) return *v;
    return value > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

std::string formatISO8601(Time t) {
    const double unix = std::floor(t.unixSeconds());
    // Years 0..9999 only; anything else is clamped so the text keeps its form.
    constexpr double lowest = -62167219200.0;   // 0000-01-01T00:00:00Z
    constexpr double highest = 253402300799.0;  // 9999-12-31T23:59:59Z
    const double bounded = std::isnan(unix) ? 0.0 : std::fmin(std::fmax(unix, lowest), highest);
    const auto secs = static_cast<std::int64_t>(bounded);
    std::int64_t days = secs / 86400;
    std::int64_t rem = secs % 86400;
    // A moment before 1970 can leave a negative remainder: -1 splits into day 0 and -1, corrected
    // to day -1 and 86399, which is 1969-12-31T23:59:59Z.
    if (rem < 0) {
        rem += 86400;
        days -= 1;
    }
    std::int64_t y;
    unsigned m, d;
    civilFromDays(days, y, m, d);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04lld-%02u-%02uT%02d:%02d:%02dZ", static_cast<long long>(y), m, d,
                  static_cast<int>(rem / 3600), static_cast<int>(rem / 60 % 60), static_cast<int>(rem % 60));
    return buf;
}

std::optional<Time> parseISO8601(std::string_view s) {
    int y, mo, d, h, mi, se;
    // The shortest form has 19 characters of date and time and a `Z`; the fixed positions read
    // below rely on this length.
    if (s.size() < 20) return std::nullopt;
    if (!readDigits(s, 0, 4, y) || s[4] != '-' || !readDigits(s, 5, 2, mo) || s[7] != '-' || !readDigits(s, 8, 2, d) ||
        (s[10] != 'T' && s[10] != 't') || !readDigits(s, 11, 2, h) || s[13] != ':' || !readDigits(s, 14, 2, mi) ||
        s[16] != ':' || !readDigits(s, 17, 2, se))
        return std::nullopt;
    // Second 60 passes and runs on into the next minute: 23:59:60 gives the same moment as
    // 00:00:00 of the next day.
    if (mo < 1 || mo > 12 || d < 1 || h > 23 || mi > 59 || se > 60) return std::nullopt;
    static constexpr int monthDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > monthDays[mo - 1] || (mo == 2 && d == 29 && !leap)) return std::nullopt;
    int offset = 0;
    const std::string_view zone = s.substr(19);
    if (zone == "Z" || zone == "z") {
        offset = 0;
    } else if (zone.size() == 6 && (zone[0] == '+' || zone[0] == '-') && zone[3] == ':') {
        int oh, om;
        if (!readDigits(zone, 1, 2, oh) || !readDigits(zone, 4, 2, om) || oh > 23 || om > 59) return std::nullopt;
        offset = (oh * 3600 + om * 60) * (zone[0] == '-' ? -1 : 1);
    } else {
        return std::nullopt;
    }
    const std::int64_t days = daysFromCivil(y, static_cast<unsigned>(mo), static_cast<unsigned>(d));
    // The offset is taken away to reach UTC: 10:30:00+01:00 has the offset 3600 and gives
    // 09:30:00Z.
    const double unix = static_cast<double>(days * 86400 + h * 3600 + mi * 60 + se - offset);
    return Time::fromUnix(unix);
}

}  // namespace plumi
