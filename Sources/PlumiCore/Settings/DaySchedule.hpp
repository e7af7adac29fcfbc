#pragma once

#include <cstdint>

namespace plumi {

// One weekday's work hours. A disabled day still carries its minutes.
struct DaySchedule {
    std::int64_t weekday = 1;  // 1 = Sunday ... 7 = Saturday
    bool enabled = false;
    std::int64_t startMinute = 0;  // minutes after midnight
    std::int64_t endMinute = 0;    // the end minute itself is outside

    // An end at or before the start runs across midnight; start == end is the whole day.
    // Only this weekday's minutes are tested: hours past midnight don't spill into the next day.
    constexpr bool contains(std::int64_t minute) const {
        if (startMinute < endMinute) return startMinute <= minute && minute < endMinute;
        return minute >= startMinute || minute < endMinute;
    }

    friend constexpr bool operator==(const DaySchedule&, const DaySchedule&) = default;
};

}  // namespace plumi
