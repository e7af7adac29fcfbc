#pragma once

#include <optional>
#include <string>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// Day keys ("2026-01-05") file everything by calendar day: always Gregorian,
// in the time zone of the calendar passed in. Sorted as text they sort by day.
namespace DayKey {

std::string string(Time date, const Calendar& calendar);
// The moment the keyed day begins, or nothing when the text is no day key.
std::optional<Time> date(const std::string& key, const Calendar& calendar);

}  // namespace DayKey
}  // namespace plumi
