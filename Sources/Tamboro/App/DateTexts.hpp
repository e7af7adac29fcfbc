#pragma once

#include <string>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi::DateTexts {

// LocaleFormat's texts, remembered: views rebuilt on every frame ask for the
// same few dates and clocks again and again, and ICU builds a formatter for
// each. A text is kept for its locale and time zone, so a calendar of another
// locale (12 or 24 hours) or zone formats afresh. Each thread keeps its own.

// The time of day, short style; the same for every second of a minute.
std::string shortTime(Time t, const Calendar& calendar);
// Any ICU skeleton ("MMM d", "EEE") at exactly `t`.
std::string skeleton(Time t, const Calendar& calendar, const std::string& pattern);

}  // namespace plumi::DateTexts
