#pragma once

#include <string>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi::LocaleFormat {

// The time of day in the calendar's locale, short style ("9:30 AM", "09:30").
// ICU's own spacing is kept (en_US puts U+202F before AM/PM).
std::string shortTime(Time t, const Calendar& calendar);
// The full weekday name in the calendar's locale ("Monday").
std::string weekdayName(Time t, const Calendar& calendar);
// Any ICU skeleton ("MMM d", "EEE"), localized for the calendar's locale.
std::string skeleton(Time t, const Calendar& calendar, const std::string& pattern);

}  // namespace plumi::LocaleFormat
