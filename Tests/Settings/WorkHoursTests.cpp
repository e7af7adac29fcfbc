/*
 * Checks the work-hours rules of PlumiSettings: whether a time is inside, when today's hours end,
 * when the next ones start, and how one day's hours are shared with the others. Weekdays count
 * from 1 for Sunday and hours are minutes since midnight, with the start included and the end not.
 * Each question is asked with a time and a calendar, and it is the calendar that turns the time
 * into a weekday and a minute. The helpers build New York times in 2026 and settings with a given
 * week, and the later tests feed them hours over midnight, clock changes and values no day has.
 */
#include <gtest/gtest.h>

#include <limits>

#include "PlumiCore/Settings/PlumiSettings.hpp"

using namespace plumi;

namespace {

// January 2026: the 4th is a Sunday, the 5th a Monday, the 9th a Friday, the 10th a Saturday.
const Calendar& newYork() {
    // Built once, on first use, and shared by every test in the file.
    static const Calendar cal("America/New_York", "en_US");
    return cal;
}

// The result is dereferenced unchecked, so pass only dates and times the calendar can form.
Time ny(int month, int day, int hour, int minute) { return *newYork().date(2026, month, day, hour, minute); }

// The switch is the only change, so the week is the default one: Monday 10:00 to 19:00, the
// weekend off.
PlumiSettings workHoursOn() {
    PlumiSettings s;
    s.officeHoursEnabled = true;
    return s;
}

// Only the given schedules, work hours on.
PlumiSettings withHours(std::vector<DaySchedule> week) {
    PlumiSettings s = workHoursOn();
    s.officeHours = std::move(week);
    return s;
}

// A typed empty optional, so that EXPECT_EQ compares two values of the same type.
std::optional<Time> none() { return std::nullopt; }

}  // namespace

TEST(WorkHours, OffMeansAlwaysInsideAndNoTimes) {
    const PlumiSettings s;
    // Monday 09:59 is outside once work hours are on, as the next test shows, so the true here
    // comes from the switch alone.
    for (const Time t : {ny(1, 4, 3, 0), ny(1, 5, 9, 59), ny(1, 10, 23, 59)}) {
        EXPECT_TRUE(s.isWithinOfficeHours(t, newYork()));
        EXPECT_EQ(s.officeHoursEnd(t, newYork()), none());
        EXPECT_EQ(s.nextOfficeHoursStart(t, newYork()), none());
    }
}

TEST(WorkHours, InsideTheDefaultWeek) {
    const PlumiSettings s = workHoursOn();
    struct Case {
        Time t;
        bool inside;
        const char* what;
    };
    // The pairs sit on both sides of each border: 10:00 is already inside, 19:00 no longer.
    const Case cases[] = {
        {ny(1, 5, 9, 59), false, "Monday 09:59"}, {ny(1, 5, 10, 0), true, "Monday 10:00"},
        {ny(1, 5, 18, 59), true, "Monday 18:59"}, {ny(1, 5, 19, 0), false, "Monday 19:00"},
        {ny(1, 9, 12, 0), true, "Friday noon"},   {ny(1, 10, 12, 0), false, "Saturday noon"},
        {ny(1, 4, 10, 0), false, "Sunday 10:00"}, {ny(1, 10, 0, 0), false, "Saturday midnight"},
    };
    for (const Case& c : cases) EXPECT_EQ(s.isWithinOfficeHours(c.t, newYork()), c.inside) << c.what;

    // The calendar passed in decides: Monday 18:30 in New York is 23:30 in UTC.
    const Calendar utc("UTC", "en_US");
    EXPECT_TRUE(s.isWithinOfficeHours(ny(1, 5, 18, 30), newYork()));
    EXPECT_FALSE(s.isWithinOfficeHours(ny(1, 5, 18, 30), utc));
}

TEST(WorkHours, EndOfTodaysHours) {
    const PlumiSettings s = workHoursOn();
    // The end belongs to the day of the time asked about, so 08:00, before work has begun, gives
    // the same 19:00 as a time during work would.
    EXPECT_EQ(s.officeHoursEnd(ny(1, 5, 8, 0), newYork()), ny(1, 5, 19, 0));
    EXPECT_EQ(s.officeHoursEnd(ny(1, 5, 20, 0), newYork()), ny(1, 5, 19, 0));  // today's end, even when past
    EXPECT_EQ(s.officeHoursEnd(ny(1, 10, 12, 0), newYork()), none());          // Saturday is off
    // An end the calendar cannot form (hand-edited) gives none.
    EXPECT_EQ(withHours({{2, true, 600, 1500}}).officeHoursEnd(ny(1, 5, 12, 0), newYork()), none());
}

TEST(WorkHours, NextStartInTheDefaultWeek) {
    const PlumiSettings s = workHoursOn();
    // The time to search from, and the first start expected after it.
    struct Case {
        Time after, start;
        const char* what;
    };
    const Case cases[] = {
        {ny(1, 9, 19, 30), ny(1, 12, 10, 0), "Friday evening -> Monday"},
        {ny(1, 5, 8, 0), ny(1, 5, 10, 0), "Monday morning -> same day"},
        {ny(1, 5, 12, 0), ny(1, 6, 10, 0), "a start already passed does not count"},
        {ny(1, 5, 10, 0), ny(1, 6, 10, 0), "strictly later"},
        {ny(1, 10, 12, 0), ny(1, 12, 10, 0), "Saturday -> Monday"},
    };
    for (const Case& c : cases) EXPECT_EQ(s.nextOfficeHoursStart(c.after, newYork()), c.start) << c.what;
}

TEST(WorkHours, HoursAcrossMidnight) {
    // Only Monday, 22:00 to 06:00.
    std::vector<DaySchedule> week = PlumiSettings::defaultOfficeHours();
    // Every day is switched off first, so that Monday's entry alone decides the answers below.
    for (DaySchedule& d : week) d.enabled = false;
    week[1] = {2, true, 1320, 360};
    const PlumiSettings s = withHours(week);

    // An end before the start wraps within the entry's own weekday: Monday is inside from 22:00
    // (1320) on and also before 06:00 (360). So 05:00 on Monday, minute 300, counts, and the night
    // does not run on into Tuesday.
    EXPECT_TRUE(s.isWithinOfficeHours(ny(1, 5, 23, 0), newYork()));
    EXPECT_TRUE(s.isWithinOfficeHours(ny(1, 5, 5, 0), newYork()));
    EXPECT_FALSE(s.isWithinOfficeHours(ny(1, 6, 5, 0), newYork()));  // Tuesday's own entry is off
    // The 06:00 end lies before the 22:00 start on the same day, and such hours report no end.
    EXPECT_EQ(s.officeHoursEnd(ny(1, 5, 23, 0), newYork()), none());
    EXPECT_EQ(s.nextOfficeHoursStart(ny(1, 5, 7, 0), newYork()), ny(1, 5, 22, 0));
    // Sunday 23:59 is outside, so Monday midnight is a beginning.
    EXPECT_EQ(s.nextOfficeHoursStart(ny(1, 4, 20, 0), newYork()), ny(1, 5, 0, 0));

    // With Sunday's hours covering 23:59, Monday midnight is no start.
    week[0] = {1, true, 600, 0};
    // Sunday from 600 to 0 wraps too and covers 10:00 to midnight. Monday's early hours then only
    // carry on from Sunday 23:59, and the first real start is 22:00.
    EXPECT_EQ(withHours(week).nextOfficeHoursStart(ny(1, 4, 20, 0), newYork()), ny(1, 5, 22, 0));
}

TEST(WorkHours, AllDayEveryDayHasNoStart) {
    std::vector<DaySchedule> week;
    // Equal start and end wrap round the whole day: every minute is either at or after 600 or
    // before it.
    for (std::int64_t d = 1; d <= 7; ++d) week.push_back({d, true, 600, 600});
    const PlumiSettings s = withHours(week);
    EXPECT_TRUE(s.isWithinOfficeHours(ny(1, 5, 3, 0), newYork()));
    // A start needs a step from outside to inside. At 10:00 the minute before is inside as well,
    // so the search finds nothing on any day and gives up.
    EXPECT_EQ(s.nextOfficeHoursStart(ny(1, 5, 3, 0), newYork()), none());
    EXPECT_EQ(s.officeHoursEnd(ny(1, 5, 3, 0), newYork()), none());
}

TEST(WorkHours, ScheduleLookup) {
    // A weekday missing from the list is outside; of two entries the first counts.
    const PlumiSettings onlyMonday = withHours({{2, true, 0, 1439}});
    EXPECT_FALSE(onlyMonday.isWithinOfficeHours(ny(1, 6, 12, 0), newYork()));
    const PlumiSettings twice = withHours({{2, false, 0, 1439}, {2, true, 0, 1439}});
    EXPECT_FALSE(twice.isWithinOfficeHours(ny(1, 5, 12, 0), newYork()));
    const PlumiSettings empty = withHours({});
    EXPECT_FALSE(empty.isWithinOfficeHours(ny(1, 5, 12, 0), newYork()));
    EXPECT_EQ(empty.nextOfficeHoursStart(ny(1, 5, 12, 0), newYork()), none());
    // Work hours are on but no day is, so there is no start to find and the search has to end
    // without one.
    std::vector<DaySchedule> allOff = PlumiSettings::defaultOfficeHours();
    for (DaySchedule& d : allOff) d.enabled = false;
    EXPECT_EQ(withHours(allOff).nextOfficeHoursStart(ny(1, 5, 12, 0), newYork()), none());
}

TEST(WorkHours, DaylightSavingChanges) {
    const Calendar& cal = newYork();
    // 8 March 2026: 02:00 jumps to 03:00. A 02:30 start moves to the next existing time.
    const PlumiSettings spring = withHours({{1, true, 150, 1140}});
    // 150 is 02:30, which does not exist that day. The first time after the gap is 03:00 summer
    // time, four hours behind UTC, hence 07:00Z.
    EXPECT_EQ(spring.nextOfficeHoursStart(*cal.date(2026, 3, 7, 20, 0), cal), Time::fromUnix(1772953200));  // 07:00Z
    // 1 November 2026: 01:00 to 02:00 happens twice. A 01:30 start takes the first.
    const PlumiSettings autumn = withHours({{1, true, 90, 1140}});
    // 90 is 01:30. The first pass is still summer time, so 01:30 is 05:30Z; the second would be an
    // hour later.
    EXPECT_EQ(autumn.nextOfficeHoursStart(*cal.date(2026, 10, 31, 20, 0), cal), Time::fromUnix(1793511000));  // 05:30Z
    // The end follows the same rule as the start: 01:30 as an end is the first of the two as well.
    const PlumiSettings autumnEnd = withHours({{1, true, 0, 90}});
    EXPECT_EQ(autumnEnd.officeHoursEnd(*cal.date(2026, 11, 1, 0, 30), cal), Time::fromUnix(1793511000));
}

TEST(WorkHours, ExtremeMinutesFromAFileDoNotBreakTheRules) {
    constexpr auto lo = std::numeric_limits<std::int64_t>::min(), hi = std::numeric_limits<std::int64_t>::max();
    std::vector<DaySchedule> week;
    // Odd weekdays run from the lowest value to the highest, even ones the other way round, so
    // adding to or subtracting from a minute could overflow.
    for (std::int64_t d = 1; d <= 7; ++d) week.push_back({d, true, d % 2 ? lo : hi, d % 2 ? hi : lo});
    // No day has this weekday number, so the entry must match nothing.
    week.push_back({hi, true, -1, 61});
    const PlumiSettings s = withHours(week);
    EXPECT_TRUE(s.isWithinOfficeHours(ny(1, 4, 12, 0), newYork()));   // Sunday: lo to hi covers every minute
    EXPECT_FALSE(s.isWithinOfficeHours(ny(1, 5, 12, 0), newYork()));  // Monday: from hi round to lo covers none
    // Neither limit is a minute of a day, so no end and no start can be made into a time.
    EXPECT_EQ(s.officeHoursEnd(ny(1, 4, 12, 0), newYork()), none());
    EXPECT_EQ(s.nextOfficeHoursStart(ny(1, 4, 12, 0), newYork()), none());
}

TEST(WorkHours, SharingTheFirstWorkdaysHours) {
    // The first entry is disabled, so the first workday is Monday, 09:00 to 17:00, and Tuesday's
    // hours differ from it.
    std::vector<DaySchedule> week = {{1, false, 480, 960}, {2, true, 540, 1020}, {3, true, 600, 1140}};
    PlumiSettings s = withHours(week);
    EXPECT_FALSE(s.workdaysShareHours());
    s.shareFirstWorkdayHours();
    // Only the minutes are copied; the entry keeps its weekday, 3.
    EXPECT_EQ(s.officeHours[2], (DaySchedule{3, true, 540, 1020}));
    EXPECT_EQ(s.officeHours[0], (DaySchedule{1, false, 480, 960}));  // disabled days keep their minutes
    EXPECT_TRUE(s.workdaysShareHours());

    // With no enabled day there is nothing to disagree, so the hours count as shared, and sharing
    // them changes nothing.
    PlumiSettings none = withHours({{1, false, 1, 2}, {2, false, 3, 4}});
    EXPECT_TRUE(none.workdaysShareHours());
    none.shareFirstWorkdayHours();
    EXPECT_EQ(none.officeHours[1], (DaySchedule{2, false, 3, 4}));
    EXPECT_TRUE(PlumiSettings{}.workdaysShareHours());
}
