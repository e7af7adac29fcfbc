#pragma once

#include <string>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/History/DaySummary.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/Recap.hpp"

namespace plumi {

// The words that name and sum up a week's or a month's crew. Pure: callers
// pass the current time and the user's calendar.
namespace RecapCopy {

// "this week", "last month", "that week" ...
std::string when(const Recap& recap, Time now, const Calendar& calendar);
// "You met 5 Plumis this week, and 2 grew all the way. …"
std::string summary(const Recap& recap, Time now, const Calendar& calendar);

}  // namespace RecapCopy

// The one-line caption of a day: flavor · personality · breaks.
std::string storyLine(const PlumiDay& day, const DaySummary& summary);

}  // namespace plumi
