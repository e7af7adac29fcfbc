#pragma once

#include <optional>
#include <string>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// The one place that turns seconds into the texts every surface shows.
// Not-a-number and infinite inputs read as 0 s.
namespace Format {

// Countdown digits, rounded up to the second: "4:59", "1:05:09".
std::string clock(double seconds);
// The menu-bar timer: the clock below a minute, else whole minutes rounded up and "m".
std::string menuBar(double seconds);
// A length of time in words: "45 sec", "12 min", "1 hr 30 min".
std::string duration(double seconds);
// A wait in whole minutes, or "a moment" under one.
std::string waited(double seconds);

}  // namespace Format

// "Breaks are on until 7:00 PM." or "Breaks are on."
std::string breaksOnUntil(std::optional<Time> until, Time now, const Calendar& calendar);
// When the mascot sees the user again: "at 10:00 AM", "tomorrow", "Monday" or "soon".
std::string seeYou(std::optional<Time> date, Time now, const Calendar& calendar);

}  // namespace plumi
