#pragma once

#include <optional>
#include <string>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/CalendarDay.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// Day keys ("2026-01-05") file everything by calendar day: always Gregorian,
// in the time zone of the calendar passed in. Sorted as text they sort by day.
namespace DayKey {

std::string string(Time date, const Calendar& calendar);
// The moment the keyed day begins, or nothing when the text is no day key.
std::optional<Time> date(const std::string& key, const Calendar& calendar);

// The key of the last day asked about: filing many moments of one day (a
// tick every second, a history in time order) formats the key once a day.
// It belongs to one calendar: give it the same calendar every time.
class Cached {
public:
    const std::string& of(Time date, const Calendar& calendar) {
        if (key_.empty() || !day_.contains(date)) key_ = string(day_.startOf(date, calendar), calendar);
        return key_;
    }
    // The first moment of the day of `date`, kept with its key.
    Time startOfDay(Time date, const Calendar& calendar) {
        of(date, calendar);
        return day_.startOf(date, calendar);
    }

private:
    CalendarDay day_;
    std::string key_;
};

}  // namespace DayKey
}  // namespace plumi
