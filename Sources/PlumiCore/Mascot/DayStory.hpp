#pragma once

#include <string>
#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/History/BreakHistory.hpp"
#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"

namespace plumi {

// One line of a day's story: a step of the Plumi and when it appeared.
struct StoryEvent {
    Time time;  // the end of the break that revealed the step
    std::string title;
    friend bool operator==(const StoryEvent&, const StoryEvent&) = default;
};

// When the day's steps were revealed, earliest first, at most `revealed` of
// them. The times are not stored with the Plumi: they are found again in the
// history, from the breaks that earned growth and ended on that day.
std::vector<Time> revealTimes(const PlumiDay& day, const BreakHistory& history);
std::vector<Time> revealTimes(const PlumiDay& day, const std::vector<BreakRecord>& history, const Calendar& calendar);

// One event per revealed step that has a time, in reveal order.
std::vector<StoryEvent> story(const PlumiDay& day, const BreakHistory& history);
std::vector<StoryEvent> story(const PlumiDay& day, const std::vector<BreakRecord>& history, const Calendar& calendar);

}  // namespace plumi
