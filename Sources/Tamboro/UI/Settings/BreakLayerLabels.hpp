#pragma once

// How the break rhythm is worded and which intervals its menus offer. Pure
// functions of their arguments; shared by the settings rhythm card and
// anything else that names an interval.

#include <cstdint>
#include <string>
#include <vector>

#include "PlumiCore/Settings/PlumiSettings.hpp"

namespace plumi::BreakLayers {

// An interval in minutes ("75 min"), whole hours and 2 hr and up as durations.
std::string moveLabel(double seconds);
// A break length in seconds ("90 sec"), whole minutes and 2 min and up as durations.
std::string lengthLabel(double seconds);
// The end of "About every ...": "hour", "2 hours", "90 min".
std::string aboutEvery(double seconds);
// 1st, 2nd, 3rd, 4th, 11th, 21st ...
std::string ordinal(std::int64_t n);
// "every 3rd · 1 hr", or "every break · 20 min" when seconds is one quick interval.
std::string longEveryMenuLabel(double seconds, double eye);
// The detail line of the "Long breaks" row.
std::string longDetail(const PlumiSettings& settings);
// Long-break intervals tied to the quick interval, capped at 3 h.
std::vector<double> longEveryMenu(const PlumiSettings& settings);
// Nudge intervals strictly below the long interval.
std::vector<double> nudgeEveryMenu(const PlumiSettings& settings);

const std::vector<double>& eyeEveryMenu();
const std::vector<double>& eyeLengthMenu();
const std::vector<double>& moveEveryMenu();
const std::vector<double>& moveLengthMenu();

}  // namespace plumi::BreakLayers
