#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PlumiCore/Settings/PlumiSettings.hpp"

// The words for the break rhythm and the intervals its menus offer, shared by
// every page that shows it, so an interval reads the same everywhere. Pure
// functions; English only.
namespace plumi::BreakLayers {

// An interval in minutes ("25 min", "75 min"), or the duration text for
// whole hours and from 120 minutes up ("1 hr", "2 hr 30 min").
std::string moveLabel(double seconds);
// A break length in seconds ("20 sec", "90 sec"), or the duration text for
// whole minutes and from 120 seconds up ("1 min", "2 min").
std::string lengthLabel(double seconds);
// The end of "About every …": "hour", "2 hours", else the minutes label.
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
