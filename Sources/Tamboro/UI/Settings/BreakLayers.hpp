#pragma once

#include <cstdint>
#include <string>

// The words for the break rhythm, shared by every page that shows it, so an
// interval reads the same everywhere. Pure functions; English only.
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

}  // namespace plumi::BreakLayers
