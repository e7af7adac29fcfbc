#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/History/BreakRecord.hpp"

namespace plumi {

// How one calendar day's breaks went. Worked out afresh from the history
// whenever it is needed; never stored.
struct DaySummary {
    std::string day;  // day key
    std::int64_t completed = 0;
    std::int64_t skipped = 0;
    std::int64_t endedEarly = 0;
    std::int64_t natural = 0;  // times away that counted as a break
    double awayTime = 0;       // seconds away that fell on this day
    double restTime = 0;       // seconds in completed and ended-early breaks

    // Time away longer than this (a night, a weekend) is not a break at all.
    static constexpr double longestAway = 14400;

    explicit DaySummary(std::string dayKey) : day(std::move(dayKey)) {}

    // The breaks that fell due that day; time away is not one.
    std::int64_t due() const { return completed + skipped + endedEarly; }
    // Completed share of `due`; nothing on a day without due breaks.
    std::optional<double> completionRate() const;

    // Every day with at least one counted record, keyed by day key. A record
    // belongs to the day its `end` falls on; the order of `records` does not matter.
    static std::map<std::string, DaySummary> summaries(const std::vector<BreakRecord>& records,
                                                       const Calendar& calendar);

    friend bool operator==(const DaySummary&, const DaySummary&) = default;
};

}  // namespace plumi
