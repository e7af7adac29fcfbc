#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/JsonValue.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/History/DaySummary.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"

namespace plumi {

// One calendar week or month of the crew: each day with its Plumi (if any)
// and the period's break totals. Computed on demand, never stored.
struct Recap {
    enum class Period { week, month };

    Period period = Period::week;
    Time start;                                   // start of the first day
    Time end;                                     // start of the day after the last day
    std::string key;                              // "week-2026-12-14" or "month-2026-12"
    std::vector<Time> dates;                      // start of each day, in order
    std::vector<std::optional<PlumiDay>> plumis;  // one per date
    std::int64_t completed = 0;
    std::int64_t skipped = 0;
    std::int64_t natural = 0;
    double awayTime = 0;
    double restTime = 0;

    friend bool operator==(const Recap&, const Recap&) = default;

    std::vector<PlumiDay> presentPlumis() const;
    std::int64_t fullyRevealed() const;
    bool isEmpty() const;
    std::optional<double> completionRate() const;

    // The week (starting on the calendar's first weekday) or month that holds
    // `date`; its totals come from `days`, summarised with the same calendar.
    static Recap containing(Time date, Period period, const PlumiLife& life, const DaySummaries& days,
                            const Calendar& calendar);
    Recap previous(const PlumiLife& life, const DaySummaries& days, const Calendar& calendar) const;
    Recap next(const PlumiLife& life, const DaySummaries& days, const Calendar& calendar) const;

    // The just-finished week and month that had a Plumi and were not announced yet, week first.
    static std::vector<Recap> dueAnnouncements(Time now, const std::vector<std::string>& announced,
                                               const PlumiLife& life, const DaySummaries& days,
                                               const Calendar& calendar);
    // The just-finished recap with a Plumi the user has not opened: the month before the week.
    static std::optional<Recap> unseenFinished(Time now, const std::vector<std::string>& seen, const PlumiLife& life,
                                               const DaySummaries& days, const Calendar& calendar);
};

std::string_view rawValue(Recap::Period period);
std::optional<Recap::Period> recapPeriodFromRawValue(std::string_view raw);
json::Json toJson(Recap::Period period);
std::optional<Recap::Period> recapPeriodFromJson(const json::Json& value);

// Records that the user opened a just-finished recap; older seen keys are
// dropped on the way. Returns whether `seenRecaps` changed (then save the life).
bool markRecapSeen(PlumiLife& life, const Recap& recap, Time now, const Calendar& calendar);

}  // namespace plumi
