/*
 * Builds a break history that reaches back from a given moment, one calendar day at a time.
 */
#include "Tamboro/Tools/Review/StreakRecords.hpp"

#include "PlumiCore/Foundation/Uuid.hpp"

namespace plumi::PreviewRenderer {

std::vector<BreakRecord> streakRecords(int days, Time now, const Calendar& calendar) {
    std::vector<BreakRecord> records;
    // k = 0 is `now` itself; a count of zero or less gives an empty list.
    for (int k = 0; k < days; ++k) {
        const std::optional<Time> start = calendar.addingDays(now, -k);
        // A day the calendar can't work out is left out, so the list may be shorter than `days`.
        if (!start) continue;
        records.push_back(BreakRecord{
            .id = Uuid::random(),
            .kind = BreakKind::short_,
            .outcome = BreakOutcome::completed,
            .start = *start,
            .end = *start + 45,
            .scheduledDuration = 45,
            .snoozes = 0,
            .honestlyRested = std::nullopt,
        });
    }
    return records;
}

}  // namespace plumi::PreviewRenderer
