#pragma once

// The work-hours time picker: a button showing a time of day as the locale
// writes it, opening a grid of hour and quarter-hour cells in the window's
// popover. A time of day is minutes after midnight (0 to 1439); the picker
// reads and writes that one integer through the caller's binding.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"
#include "Tamboro/UI/Settings/SettingsBindings.hpp"

namespace plumi::settingsui {

namespace TimeGrid {

// Whether the locale's hour cycle is 1-12 or 0-11.
bool twelveHours(const std::string& localeId);
// The hour (0 to 23) as the locale writes it in a short time: "9", "09",
// hour 0 as "12" in a 12-hour locale. The decimal number when the short
// time has no hour field.
std::string hourText(int hour, const std::string& localeId);
// The locale's AM and PM symbols.
std::pair<std::string, std::string> amPm(const std::string& localeId);
// What a screen reader reads for an hour cell: the number in the 24-hour
// layout, the hour's text, a space and AM or PM in the 12-hour one ("10 AM").
std::string hourName(int hour, const std::string& localeId, bool twelve);
// The hours shown: all 24, or the twelve of the half day holding `minute`.
std::vector<int> hours(std::int64_t minute, bool twelve);
// `minute` moved into the morning or the afternoon, keeping the hour within
// the half day and the minutes.
std::int64_t inHalf(std::int64_t minute, bool pm);
// Pressing an hour or a minute cell.
std::int64_t withHour(std::int64_t minute, int hour);
std::int64_t withMinute(std::int64_t minute, int quarter);

// The grid itself; `done` runs after a minute cell is pressed.
platform::View view(const std::string& id, const Binding<std::int64_t>& minute, const Calendar& calendar,
                    std::function<void()> done = nullptr);

}  // namespace TimeGrid

// The time button: opens the grid under the window's popover; a minute pick,
// a click outside or Escape closes it.
platform::View timeChoice(const std::string& id, const Binding<std::int64_t>& minute, const Calendar& calendar);

}  // namespace plumi::settingsui
