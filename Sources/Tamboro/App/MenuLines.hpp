#pragma once

#include <optional>
#include <string>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Calendar.hpp"

namespace plumi::MenuLines {

// When breaks come back after the work hours: "at 9:00 AM", "tomorrow at 9:00 AM",
// "Thursday at 9:00 AM", or "on your next workday" when no hours lie ahead.
std::string backLine(std::optional<Time> back, Time now, const Calendar& calendar);

// How long a smart pause lasts: "until your call ends", "while you're in Celeste", ...
std::string waitLine(const SmartActivity& activity);

}  // namespace plumi::MenuLines
