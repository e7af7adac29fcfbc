/*
 * These tests check how break records become totals per day, and the figures derived from those
 * totals. Each table of records is summed in one call, again in reverse order, and once more by
 * adding records one at a time to a BreakHistory. All three must agree, so totals may not depend
 * on the order of records.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "PlumiCore/History/BreakHistory.hpp"
#include "PlumiCore/History/DaySummary.hpp"
#include "RecordFixtures.hpp"

using namespace plumi;
using K = BreakKind;
using O = BreakOutcome;

namespace {

// The numbers are positional, so the tables below read as completed, skipped, ended early,
// natural, then seconds away and seconds of rest.
DaySummary day(const char* key, std::int64_t completed, std::int64_t skipped, std::int64_t endedEarly,
               std::int64_t natural, double away, double rest) {
    DaySummary s(key);
    s.completed = completed;
    s.skipped = skipped;
    s.endedEarly = endedEarly;
    s.natural = natural;
    s.awayTime = away;
    s.restTime = rest;
    return s;
}

}  // namespace

namespace plumi {
// It sits in the namespace of DaySummary so that argument-dependent lookup finds it from inside
// GoogleTest, which then prints failed comparisons as readable totals.
std::ostream& operator<<(std::ostream& os, const DaySummary& s) {
    return os << s.day << " c" << s.completed << " s" << s.skipped << " e" << s.endedEarly << " n" << s.natural
              << " away " << s.awayTime << " rest " << s.restTime;
}
}  // namespace plumi

TEST(DaySummary, TotalsPerDay) {
    struct Case {
        const char* name;
        std::vector<BreakRecord> records;
        const char* zone;
        std::vector<DaySummary> expected;
    };
    // A record belongs to the day on which it ends, in the calendar's zone. A 20 s break from
    // 23:59:50 ends at 00:00:10 and gives the new day all 20 s, while time away is cut at
    // midnight: 3600 s from 23:30 leaves 1800 s. Berlin is an hour ahead of UTC in January, so
    // 22:30Z is 23:30 there and gives the same 1800 s. Time away of 14400 s or more yields no
    // entry for the day at all, not one with zeros.
    const std::vector<Case> cases = {
        {"empty history", {}, "UTC", {}},
        {"a completed quick break and a skipped long one",
         {record(idA, "2026-01-05T10:00:00Z", 20), record(idB, "2026-01-05T11:00:00Z", 300, K::long_, O::skipped)},
         "UTC",
         {day("2026-01-05", 1, 1, 0, 0, 0, 20)}},
        {"ended early counts its rest",
         {record(idA, "2026-01-05T10:00:00Z", 120, K::long_, O::endedEarly),
          record(idB, "2026-01-05T11:00:00Z", 45, K::custom)},
         "UTC",
         {day("2026-01-05", 1, 0, 1, 0, 0, 165)}},
        {"a skipped break adds no rest even when it lasted",
         {record(idA, "2026-01-05T10:00:00Z", 90, K::short_, O::skipped)},
         "UTC",
         {day("2026-01-05", 0, 1, 0, 0, 0, 0)}},
        {"only time away",
         {record(idA, "2026-01-05T10:00:00Z", 600, K::natural)},
         "UTC",
         {day("2026-01-05", 0, 0, 0, 1, 600, 0)}},
        {"time away across midnight counts on the second day only",
         {record(idA, "2026-01-05T23:30:00Z", 3600, K::natural)},
         "UTC",
         {day("2026-01-06", 0, 0, 0, 1, 1800, 0)}},
        {"time away of 5 hours counts nowhere", {record(idA, "2026-01-05T08:00:00Z", 5 * 3600, K::natural)}, "UTC", {}},
        {"time away of exactly 4 hours counts nowhere",
         {record(idA, "2026-01-05T08:00:00Z", 4 * 3600, K::natural)},
         "UTC",
         {}},
        {"time away of 3 h 59 min counts whole",
         {record(idA, "2026-01-05T08:00:00Z", 3 * 3600 + 59 * 60, K::natural)},
         "UTC",
         {day("2026-01-05", 0, 0, 0, 1, 14340, 0)}},
        {"skipped time away still counts as time away",
         {record(idA, "2026-01-05T08:00:00Z", 600, K::natural, O::skipped)},
         "UTC",
         {day("2026-01-05", 0, 0, 0, 1, 600, 0)}},
        {"time away ending before it began is still counted",
         {record(idA, "2026-01-05T08:00:00Z", -60, K::natural)},
         "UTC",
         {day("2026-01-05", 0, 0, 0, 1, -60, 0)}},
        {"a break across midnight is filed under the new day",
         {record(idA, "2026-01-05T23:59:50Z", 20)},
         "UTC",
         {day("2026-01-06", 1, 0, 0, 0, 0, 20)}},
        {"another time zone files under another day",
         {record(idA, "2026-01-05T23:30:00Z", 20)},
         "Europe/Berlin",
         {day("2026-01-06", 1, 0, 0, 0, 0, 20)}},
        {"the day's start is taken in the calendar's zone",
         {record(idA, "2026-01-05T22:30:00Z", 3600, K::natural)},
         "Europe/Berlin",
         {day("2026-01-06", 0, 0, 0, 1, 1800, 0)}},
        {"several days",
         {record(idA, "2026-01-05T10:00:00Z", 20), record(idB, "2026-01-06T10:00:00Z", 20, K::short_, O::skipped),
          record(idC, "2026-01-06T12:00:00Z", 900, K::natural)},
         "UTC",
         {day("2026-01-05", 1, 0, 0, 0, 0, 20), day("2026-01-06", 0, 1, 0, 1, 900, 0)}},
    };
    for (const auto& c : cases) {
        const Calendar calendar(c.zone, "en_US");
        std::map<std::string, DaySummary> expected;
        // emplace keeps the first entry for a key, so a case must list each day once.
        for (const auto& s : c.expected) expected.emplace(s.day, s);
        EXPECT_EQ(DaySummary::summaries(c.records, calendar), expected) << c.name;
        auto reversed = c.records;
        std::reverse(reversed.begin(), reversed.end());
        EXPECT_EQ(DaySummary::summaries(reversed, calendar), expected) << c.name << " (reversed)";
        // The running app keeps the same totals, a record at a time.
        BreakHistory kept(calendar);
        // Adding in reverse feeds the latest records first, so a day may be opened before an
        // earlier one.
        for (const auto& r : reversed) kept.add(r);
        EXPECT_EQ(kept.summaries(), expected) << c.name << " (kept)";
        // The records come back in the order they were added, including those that count towards
        // no day, such as the five hours away.
        EXPECT_EQ(kept.added(), reversed) << c.name;
    }
}

// Due is completed plus skipped plus ended early, and natural breaks stay out of it: 3 + 0 + 1
// gives 4 despite two natural ones, and the rate is 3 / 4 = 0.75. With nothing due there is no
// rate, which differs from the 0.0 of a day whose two breaks were both skipped.
TEST(DaySummary, DueAndCompletionRate) {
    struct Case {
        DaySummary summary;
        std::int64_t due;
        std::optional<double> rate;
    };
    const Case cases[] = {
        {day("d", 0, 0, 0, 3, 900, 0), 0, std::nullopt},
        {day("d", 1, 1, 0, 0, 0, 20), 2, 0.5},
        {day("d", 3, 0, 1, 2, 0, 0), 4, 0.75},
        {day("d", 0, 2, 0, 0, 0, 0), 2, 0.0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.summary.due(), c.due) << c.summary;
        // Exact comparison of doubles works here because 0.5, 0.75 and 0 have exact binary forms.
        EXPECT_EQ(c.summary.completionRate(), c.rate) << c.summary;
    }
    EXPECT_EQ(DaySummary("2026-01-05"), day("2026-01-05", 0, 0, 0, 0, 0, 0));
    // In seconds, the same four hours at which the table above stops counting time away.
    EXPECT_EQ(DaySummary::longestAway, 14400);
}
