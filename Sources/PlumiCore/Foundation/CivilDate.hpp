#pragma once

#include <cstdint>

namespace plumi::CivilDate {

inline constexpr std::int64_t secondsPerDay = 86400;

// Proleptic Gregorian day arithmetic on whole days since 1970-01-01, exact
// for any year an int holds.

constexpr std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

constexpr bool isLeapYear(std::int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

constexpr int daysInMonth(std::int64_t y, int m) {
    constexpr int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : lengths[m - 1];
}

constexpr std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

struct YearMonth {
    std::int64_t year = 0;
    int month = 0;
};

// The month `month` of `year` names when it may lie outside 1...12 (13 is
// the next year's January, 0 the last year's December).
constexpr YearMonth rolledMonth(std::int64_t year, std::int64_t month) {
    const std::int64_t index = month - 1;
    const std::int64_t years = floorDiv(index, 12);
    return {year + years, static_cast<int>(index - years * 12) + 1};
}

struct Date {
    std::int64_t year = 0;
    int month = 0, day = 0;
};

constexpr Date civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {yoe + era * 400 + (m <= 2), m, d};
}

// 1 = Sunday ... 7 = Saturday; 1970-01-01 was a Thursday.
constexpr int weekdayOfDays(std::int64_t z) { return static_cast<int>(((z + 4) % 7 + 7) % 7) + 1; }

}  // namespace plumi::CivilDate
