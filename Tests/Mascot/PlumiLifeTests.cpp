/*
 * Checks how breaks change a life and how a life counts back over its days. Recording a break
 * finds or creates the day it belongs to, adjusts its counts and returns that day; revoking takes
 * one rest back. The month list and the streak only read what is stored. The tests share a UTC
 * calendar, so the dates in the timestamps match the day keys, and a scripted random function
 * stands behind the traits and flavor of new days.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "ScriptedRandom.hpp"

using namespace plumi;

namespace {

// A fixed zone keeps the results the same whatever the machine's own zone is.
const Calendar utcCalendar("UTC", "en_US");

// The result is dereferenced unchecked, so the text must be a well-formed ISO 8601 time.
Time at(const char* text) { return *parseISO8601(text); }

BreakRecord breakRecord(BreakKind kind, BreakOutcome outcome, const char* start, const char* end,
                        std::optional<bool> honestlyRested = std::nullopt) {
    BreakRecord r;
    r.id = Uuid::random();
    r.kind = kind;
    r.outcome = outcome;
    r.start = at(start);
    r.end = at(end);
    // The planned length equals the actual one, so it is the outcome and the honesty flag that set
    // the cases apart.
    r.scheduledDuration = r.end - r.start;
    r.honestlyRested = honestlyRested;
    return r;
}

// A life with the given rests and skips on days of January 2026 ("01" ...).
PlumiLife lifeWith(std::initializer_list<std::tuple<int, std::int64_t, std::int64_t>> entries) {
    PlumiLife life;
    for (const auto& [dayOfMonth, rests, skips] : entries) {
        char key[16];
        // Two digits keep the keys in date order when sorted as text. The ten characters and the
        // terminator fit the buffer for any day of the month.
        std::snprintf(key, sizeof key, "2026-01-%02d", dayOfMonth);
        life.days.insert_or_assign(key, PlumiDay(key, PlumiBase::plain, std::nullopt, rests, skips, 3));
    }
    return life;
}

// Noon is well away from both ends of the day, so the moment clearly belongs to the day asked for.
Time noonOn(int dayOfMonth) { return *utcCalendar.date(2026, 1, dayOfMonth, 12); }

}  // namespace

// The break starts five minutes into the 6th. It must create that day with one rest and leave the
// 2 rests of the 5th alone.
TEST(PlumiLifeRecord, ABreakAfterMidnightGrowsTheNewDay) {
    PlumiLife life = lifeWith({{5, 2, 0}});
    const PlumiLife before = life;
    const PlumiDay grown = life.record(
        breakRecord(BreakKind::short_, BreakOutcome::completed, "2026-01-06T00:05:00Z", "2026-01-06T00:10:00Z"),
        utcCalendar, ScriptedRandom().function());
    EXPECT_EQ(grown.day, "2026-01-06");
    EXPECT_EQ(grown.rests, 1);
    EXPECT_EQ(life.days.at("2026-01-06"), grown);
    EXPECT_EQ(life.days.at("2026-01-05"), before.days.at("2026-01-05"));
}

TEST(PlumiLifeRecord, OnlyGrowthAndSkipsCount) {
    struct Case {
        BreakRecord record;
        std::int64_t rests;
        std::int64_t skips;
    };
    // A completed break adds a rest unless it is marked as not honestly rested; with the flag
    // unset it counts. A natural break counts too. A skipped one adds a skip, and one ended early
    // adds nothing.
    const Case cases[] = {
        {breakRecord(BreakKind::long_, BreakOutcome::completed, "2026-01-05T10:00:00Z", "2026-01-05T10:05:00Z"), 1, 0},
        {breakRecord(BreakKind::short_, BreakOutcome::completed, "2026-01-05T10:00:00Z", "2026-01-05T10:00:20Z", false),
         0, 0},
        {breakRecord(BreakKind::short_, BreakOutcome::skipped, "2026-01-05T10:00:00Z", "2026-01-05T10:00:00Z"), 0, 1},
        {breakRecord(BreakKind::short_, BreakOutcome::endedEarly, "2026-01-05T10:00:00Z", "2026-01-05T10:00:05Z"), 0,
         0},
        {breakRecord(BreakKind::natural, BreakOutcome::completed, "2026-01-05T10:00:00Z", "2026-01-05T10:10:00Z"), 1,
         0},
    };
    for (const Case& c : cases) {
        // A new life for each case, so counts cannot add up across them.
        PlumiLife life;
        const PlumiDay day = life.record(c.record, utcCalendar, ScriptedRandom().function());
        EXPECT_EQ(day.rests, c.rests) << rawValue(c.record.kind) << " " << rawValue(c.record.outcome);
        EXPECT_EQ(day.skips, c.skips) << rawValue(c.record.kind) << " " << rawValue(c.record.outcome);
        // The day is stored even when the break changed neither count.
        EXPECT_EQ(life.days.at("2026-01-05"), day);
    }
}

TEST(PlumiLifeRecord, RevokeRestTakesOneBackWhereThereIsOne) {
    // The 5th goes from 2 rests to 1. The 6th has none and must not drop to -1, and the 7th is not
    // stored and must not be created by the attempt.
    PlumiLife life = lifeWith({{5, 2, 0}, {6, 0, 1}});
    life.revokeRest(noonOn(5), utcCalendar);
    EXPECT_EQ(life.days.at("2026-01-05").rests, 1);
    const PlumiLife before = life;
    life.revokeRest(noonOn(6), utcCalendar);
    life.revokeRest(noonOn(7), utcCalendar);
    EXPECT_EQ(life, before);
}

TEST(PlumiLife, DaysInMonthAreSortedByDay) {
    PlumiLife life = lifeWith({{31, 1, 0}, {2, 0, 0}, {15, 3, 0}});
    // These two share only the year or only the month with the date asked for, so a match on one
    // part alone would let them in.
    life.days.insert_or_assign("2026-02-01", PlumiDay("2026-02-01", PlumiBase::kuri, std::nullopt, 0, 0, 3));
    life.days.insert_or_assign("2025-01-10", PlumiDay("2025-01-10", PlumiBase::kuri, std::nullopt, 0, 0, 3));
    std::vector<std::string> keys;
    for (const PlumiDay& day : life.daysInMonthOf(noonOn(20), utcCalendar)) keys.push_back(day.day);
    EXPECT_EQ(keys, (std::vector<std::string>{"2026-01-02", "2026-01-15", "2026-01-31"}));
}

TEST(PlumiLifeStreak, Table) {
    // January 2026: the 5th is a Monday.
    const auto notThe7th = [](Time t) { return utcCalendar.components(t).day != 7; };
    struct Case {
        const char* what;
        PlumiLife life;
        int askedOn;
        // Left empty, it makes the skipped 7th count as a workday, as the second case shows.
        PlumiLife::WorkdayPredicate isWorkday;
        std::int64_t streak;
    };
    // The streak counts days with rests, walking back from the day asked about. From the 8th with
    // the 7th skipped, a workday stops the walk at 1, while a day off lets it go on to the 6th and
    // 5th for 3. Between the 1st and the 5th lie three empty days, which are bridged; between the
    // 1st and the 6th lie four, which are not.
    const Case cases[] = {
        {"a working week, asked the next Monday before any rest",
         lifeWith({{5, 1, 0}, {6, 2, 0}, {7, 1, 0}, {8, 3, 0}, {9, 1, 0}}),
         12,
         {},
         5},
        {"a skipped workday ends it", lifeWith({{5, 1, 0}, {6, 1, 0}, {7, 0, 2}, {8, 1, 0}}), 8, {}, 1},
        {"a skipped day off only counts toward the gap", lifeWith({{5, 1, 0}, {6, 1, 0}, {7, 0, 2}, {8, 1, 0}}), 8,
         notThe7th, 3},
        {"three empty days are tolerated", lifeWith({{1, 1, 0}, {5, 1, 0}}), 5, {}, 2},
        {"the fourth empty day ends it", lifeWith({{1, 1, 0}, {6, 1, 0}}), 6, {}, 1},
        {"a day with neither rests nor skips counts as empty", lifeWith({{1, 1, 0}, {2, 0, 0}, {3, 1, 0}}), 3, {}, 2},
        {"nothing stored", lifeWith({}), 5, {}, 0},
        {"today without rests yet", lifeWith({{4, 1, 0}, {5, 0, 0}}), 5, {}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.life.currentStreak(noonOn(c.askedOn), utcCalendar, c.isWorkday), c.streak) << c.what;
}

// Far before the calendar's earliest day every step back lands on that same
// day: the walk ends there rather than counting it for good. On a thread of
// its own, so a walk that never ends fails the test instead of holding it.
TEST(PlumiLifeStreak, AMomentBeforeTheCalendarsFirstDayEnds) {
    for (const double unixSeconds : {-5e14, -1e300}) {
        SCOPED_TRACE(unixSeconds);
        const Time now = Time::fromUnix(unixSeconds);
        // The key comes from the same calendar the streak uses, so the stored day is the one the
        // walk lands on.
        const std::string key = DayKey::string(now, utcCalendar);
        PlumiLife life;
        life.days.insert_or_assign(key, PlumiDay(key, PlumiBase::plain, std::nullopt, 2, 0, 3));
        // Shared with the thread, so the promise still exists if the wait times out and the test
        // returns first.
        auto streak = std::make_shared<std::promise<std::int64_t>>();
        std::future<std::int64_t> answer = streak->get_future();
        // The thread gets its own copy of the life and is detached, because joining it would wait
        // as long as the walk does.
        std::thread([life, now, streak] { streak->set_value(life.currentStreak(now, utcCalendar)); }).detach();
        ASSERT_EQ(answer.wait_for(std::chrono::seconds(10)), std::future_status::ready) << "the walk back never ends";
        // The day has rests and counts once, however often a step back lands on it.
        EXPECT_EQ(answer.get(), 1);
    }
}
