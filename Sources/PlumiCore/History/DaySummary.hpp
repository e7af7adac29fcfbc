#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/History/BreakRecord.hpp"

namespace plumi {

// How one calendar day's breaks went. Worked out from the history; never stored.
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

    // Whether a record counts towards its day at all: time away of
    // `longestAway` or more does not.
    static bool counts(const BreakRecord& record);
    // Adds a counted record that ended on this day, which begins at `dayStart`.
    void add(const BreakRecord& record, Time dayStart);

    friend bool operator==(const DaySummary&, const DaySummary&) = default;
};

// Day summaries by day key.
using DaySummaries = std::map<std::string, DaySummary>;

}  // namespace plumi
