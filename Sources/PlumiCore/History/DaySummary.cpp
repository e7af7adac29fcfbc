#include "PlumiCore/History/DaySummary.hpp"

#include <algorithm>

#include "PlumiCore/Mascot/DayKey.hpp"

namespace plumi {

std::optional<double> DaySummary::completionRate() const {
    const auto total = due();
    if (total == 0) return std::nullopt;
    return static_cast<double>(completed) / static_cast<double>(total);
}

std::map<std::string, DaySummary> DaySummary::summaries(const std::vector<BreakRecord>& records,
                                                        const Calendar& calendar) {
    std::map<std::string, DaySummary> byDay;
    for (const auto& record : records) {
        if (record.kind == BreakKind::natural && record.end - record.start >= longestAway) continue;

        auto key = DayKey::string(record.end, calendar);
        auto it = byDay.find(key);
        if (it == byDay.end()) it = byDay.emplace(key, DaySummary(key)).first;
        DaySummary& summary = it->second;

        if (record.kind == BreakKind::natural) {
            // Only the part of an absence on the day it ended counts; our
            // calendars are Gregorian, so its start of day is the one meant.
            summary.natural += 1;
            summary.awayTime += record.end - std::max(record.start, calendar.startOfDay(record.end));
            continue;
        }
        switch (record.outcome) {
            case BreakOutcome::completed:
                summary.completed += 1;
                summary.restTime += record.restDuration();
                break;
            case BreakOutcome::skipped:
                summary.skipped += 1;
                break;
            case BreakOutcome::endedEarly:
                summary.endedEarly += 1;
                summary.restTime += record.restDuration();
                break;
        }
    }
    return byDay;
}

}  // namespace plumi
