#pragma once

// Histories of many days and what a start makes of them, for the tests of
// the kept day summary.

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "PlumiCore/Storage/HistoryFile.hpp"
#include "PlumiCore/Storage/Storage.hpp"

namespace historycache {

// `count` records of every kind and outcome, some hours apart, whole seconds
// long (so sums in any order are the same), each with an id of its own.
inline std::string lines(int count, int seed) {
    using namespace plumi;
    static constexpr BreakKind kinds[] = {BreakKind::short_, BreakKind::long_, BreakKind::natural, BreakKind::custom};
    static constexpr BreakOutcome outcomes[] = {BreakOutcome::completed, BreakOutcome::skipped,
                                                BreakOutcome::endedEarly};
    std::string bytes;
    const Time first = *parseISO8601("2024-03-01T06:00:00Z");
    for (int i = 0; i < count; ++i) {
        BreakRecord r;
        r.id = Uuid::random();
        r.kind = kinds[(i + seed) % 4];
        r.outcome = outcomes[(i * 7 + seed) % 3];
        r.start = first + (i + seed) * 3163.0;
        r.end = r.start + (r.kind == BreakKind::natural ? 600 + i % 900 : 20 + i % 300);
        r.scheduledDuration = 20;
        bytes += *HistoryFile::encodeLine(r);
    }
    return bytes;
}

// What the app starts with, and what every record of the file sums up to.
struct Recount {
    plumi::BreakHistory started;
    plumi::BreakHistory whole;
};

inline Recount recount(const std::filesystem::path& folder, const plumi::Calendar& calendar) {
    using namespace plumi;
    return {Storage(folder).loadHistory(calendar), BreakHistory(Storage(folder).loadHistory(), calendar)};
}

}  // namespace historycache

namespace plumi {
// Differences shown as days rather than bytes.
inline void PrintTo(const BreakHistory& history, std::ostream* os) {
    *os << history.size() << " records";
    for (const auto& [key, day] : history.summaries())
        *os << "\n  " << key << " c" << day.completed << " s" << day.skipped << " e" << day.endedEarly << " n"
            << day.natural << " away " << day.awayTime << " rest " << day.restTime;
}
}  // namespace plumi
