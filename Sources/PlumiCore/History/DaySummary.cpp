#include "PlumiCore/History/DaySummary.hpp"

#include <algorithm>

#include "PlumiCore/Mascot/DayKey.hpp"

namespace plumi {

std::optional<double> DaySummary::completionRate() const {
    const auto total = due();
    if (total == 0) return std::nullopt;
    return static_cast<double>(completed) / static_cast<double>(total);
}

bool DaySummary::counts(const BreakRecord& record) {
    return !(record.kind == BreakKind::natural && record.end - record.start >= longestAway);
}

void DaySummary::add(const BreakRecord& record, Time dayStart) {
    if (record.kind == BreakKind::natural) {
        // Only the part of an absence on the day it ended counts; our
        // calendars are Gregorian, so its start of day is the one meant.
        natural += 1;
        awayTime += record.end - std::max(record.start, dayStart);
        return;
    }
    switch (record.outcome) {
        case BreakOutcome::completed:
            completed += 1;
            restTime += record.restDuration();
            break;
        case BreakOutcome::skipped: skipped += 1; break;
        case BreakOutcome::endedEarly:
            endedEarly += 1;
            restTime += record.restDuration();
            break;
    }
}

std::map<std::string, DaySummary> DaySummary::summaries(const std::vector<BreakRecord>& records,
                                                        const Calendar& calendar) {
    std::map<std::string, DaySummary> byDay;
    DayKey::Cached day;  // records mostly come in time order: one day key per day
    for (const auto& record : records) {
        if (!counts(record)) continue;
        const std::string& key = day.of(record.end, calendar);
        auto it = byDay.find(key);
        if (it == byDay.end()) it = byDay.emplace(key, DaySummary(key)).first;
        it->second.add(record, day.startOfDay(record.end, calendar));
    }
    return byDay;
}

}  // namespace plumi
