/*
 * Checks how moments in UTC turn into local calendar fields and back. A Calendar built from a zone
 * id, a locale id and an optional first weekday splits moments into fields, builds moments from
 * wall times, and finds days, weeks and months. CalendarDay is then compared with Calendar's own
 * answers. Expected values are absolute UTC instants, so the machine's own zone has no part in
 * them; the zone and locale data must know the ids used.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <unicode/dtptngen.h>

#include "PlumiCore/Foundation/Calendar.hpp"
#include "PlumiCore/Foundation/CalendarDay.hpp"

using namespace plumi;

namespace {
// The text must be one parseISO8601 accepts, because its result is dereferenced without a test.
Time utc(const char* text) { return *parseISO8601(text); }
}  // namespace

TEST(Calendar, ComponentsFollowTheTimeZone) {
    const Calendar berlin("Europe/Berlin", "de_DE");
    // Berlin is at UTC+1 in December, so 23:30 on the 14th becomes 00:30 on the 15th: day, hour
    // and weekday must all move together.
    const auto c = berlin.components(utc("2026-12-14T23:30:00Z"));
    EXPECT_EQ(c.year, 2026);
    EXPECT_EQ(c.month, 12);
    EXPECT_EQ(c.day, 15);
    EXPECT_EQ(c.hour, 0);
    EXPECT_EQ(c.minute, 30);
    // Weekdays count from Sunday as 1, which is also the numbering firstWeekday() uses.
    EXPECT_EQ(c.weekday, 3);  // Tuesday
    EXPECT_EQ(berlin.timeZoneId(), "Europe/Berlin");
}

TEST(Calendar, FirstWeekdayComesFromLocaleUnlessPinned) {
    EXPECT_EQ(Calendar("UTC", "en_US").firstWeekday(), 1);
    EXPECT_EQ(Calendar("UTC", "de_DE").firstWeekday(), 2);
    EXPECT_EQ(Calendar("UTC", "en_US", 2).firstWeekday(), 2);
}

// The hour cycle comes from the region asked for: ICU keeps its data for
// "en_TH" under "en" (12-hour), but Thailand reads the clock in 24 hours.
TEST(Calendar, LocaleKeepsTheRequestedRegionAndItsHourCycle) {
    struct Case {
        const char* locale;
        bool twelveHours;
    };
    for (const Case& c : {Case{"en_TH", false}, Case{"en_US", true}, Case{"en_GB", false}, Case{"en_IN", true},
                          Case{"de_DE", false}, Case{"en_DE", false}}) {
        const Calendar calendar("UTC", c.locale);
        EXPECT_EQ(calendar.localeId(), c.locale);
        // A copy must carry the full requested id too, not the shorter one ICU resolves it to.
        EXPECT_EQ(Calendar(calendar).localeId(), c.locale);
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::DateTimePatternGenerator> generator(
            icu::DateTimePatternGenerator::createInstance(icu::Locale(calendar.localeId().c_str()), status));
        ASSERT_TRUE(U_SUCCESS(status));
        const UDateFormatHourCycle cycle = generator->getDefaultHourCycle(status);
        // Cycles 11 and 12 differ only in writing noon and midnight as 0 or 12, so both count as
        // twelve-hour clocks.
        EXPECT_EQ(cycle == UDAT_HOUR_CYCLE_11 || cycle == UDAT_HOUR_CYCLE_12, c.twelveHours) << c.locale;
    }
}

TEST(Calendar, SkippedWallTimeMovesForwardAndRepeatedTakesTheFirst) {
    const Calendar ny("America/New_York", "en_US");
    // 2026-03-08 02:30 does not exist in New York: the next existing time is 03:00 EDT.
    EXPECT_EQ(ny.date(2026, 3, 8, 2, 30), utc("2026-03-08T07:00:00Z"));
    // 2026-11-01 01:30 happens twice: the first is EDT (UTC-4).
    EXPECT_EQ(ny.date(2026, 11, 1, 1, 30), utc("2026-11-01T05:30:00Z"));
    // Fields out of range give no value instead of rolling over: February 30 does not become March
    // 2, nor 24:00 the next midnight.
    EXPECT_FALSE(ny.date(2026, 2, 30));
    EXPECT_FALSE(ny.date(2026, 1, 1, 24, 0));
}

TEST(Calendar, DaysAcrossDaylightSavingKeepTheWallClock) {
    const Calendar ny("America/New_York", "en_US");
    const Time before = utc("2026-03-07T15:00:00Z");                   // 10:00 EST
    // Only 23 hours lie between the two moments, so adding 86400 seconds would land on 11:00 EDT.
    EXPECT_EQ(ny.addingDays(before, 1), utc("2026-03-08T14:00:00Z"));  // 10:00 EDT
    // Midnight comes before the clock change and is still EST (UTC-5), though the moment asked
    // about is already EDT.
    EXPECT_EQ(ny.startOfDay(utc("2026-03-08T14:00:00Z")), utc("2026-03-08T05:00:00Z"));
    EXPECT_TRUE(ny.isSameDay(utc("2026-03-08T05:00:00Z"), utc("2026-03-09T03:59:59Z")));
    EXPECT_FALSE(ny.isSameDay(utc("2026-03-08T05:00:00Z"), utc("2026-03-09T04:00:00Z")));
}

TEST(Calendar, WeekAndMonthIntervals) {
    const Time thursday = utc("2026-12-17T12:00:00Z");
    const auto mondayWeek = Calendar("UTC", "de_DE").weekInterval(thursday);
    ASSERT_TRUE(mondayWeek);
    EXPECT_EQ(mondayWeek->start, utc("2026-12-14T00:00:00Z"));
    EXPECT_EQ(mondayWeek->end, utc("2026-12-21T00:00:00Z"));
    const auto sundayWeek = Calendar("UTC", "en_US").weekInterval(thursday);
    EXPECT_EQ(sundayWeek->start, utc("2026-12-13T00:00:00Z"));
    const auto month = Calendar("UTC", "en_US").monthInterval(thursday);
    EXPECT_EQ(month->start, utc("2026-12-01T00:00:00Z"));
    EXPECT_EQ(month->end, utc("2027-01-01T00:00:00Z"));
}

TEST(CalendarDay, KeptBoundsAgreeWithTheCalendarAcrossMidnightsAndClockChanges) {
    // New York springs forward (a 23-hour day), falls back (25 hours); Sao Paulo
    // skipped its midnight in 2018, so that day began at 01:00.
    const struct {
        const char* zone;
        const char* from;
        const char* to;
    } cases[] = {
        {"America/New_York", "2026-03-07T12:00:00Z", "2026-03-10T12:00:00Z"},
        {"America/New_York", "2026-10-31T12:00:00Z", "2026-11-03T12:00:00Z"},
        {"America/Sao_Paulo", "2018-11-03T12:00:00Z", "2018-11-05T12:00:00Z"},
        {"UTC", "2026-12-31T22:00:00Z", "2027-01-01T02:00:00Z"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zone);
        const Calendar calendar(c.zone, "en_US");
        // One object serves all the moments of a zone, so bounds left from an earlier call must
        // give way once a moment falls outside them.
        CalendarDay day;
        // Forwards every 17 minutes, then back in time, as a clock set back would go.
        std::vector<Time> moments;
        // Seventeen minutes do not divide a day evenly, so the steps meet each midnight at a
        // different distance.
        for (Time t = utc(c.from); t < utc(c.to); t = t + 17 * 60) moments.push_back(t);
        moments.push_back(utc(c.from));
        for (const Time t : moments) {
            const Calendar::Interval& bounds = day.of(t, calendar);
            EXPECT_EQ(bounds.start, calendar.startOfDay(t)) << t.unixSeconds();
            EXPECT_TRUE(bounds.start <= t && t < bounds.end) << t.unixSeconds();
            // The end belongs to the next day; an end set too early would still share the day of
            // start and fail here.
            EXPECT_FALSE(calendar.isSameDay(bounds.start, bounds.end)) << t.unixSeconds();
        }
    }
}
