#pragma once

#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/History/BreakRecord.hpp"

namespace plumi::PreviewRenderer {

// One completed 45-second quick break on each of the last `days` days,
// today first, each at the same time of day as `now`: found by calendar
// days, so a day of 23 or 25 hours keeps the streak.
std::vector<BreakRecord> streakRecords(int days, Time now, const Calendar& calendar);

}  // namespace plumi::PreviewRenderer
