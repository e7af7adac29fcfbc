/*
 * Pins the exact wording of three pieces of recap text: the name of a period, the summary sentence
 * and a day's story line. The cases stand in tables whose expected strings are compared whole, so
 * a changed space or dot fails. A recap is built around one moment and read at another, and the
 * distance between the two chooses "this", "last" or "that".
 */
#include <gtest/gtest.h>

#include "CrewFixtures.hpp"
#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "Tamboro/UI/Crew/RecapCopy.hpp"

using namespace crew;

TEST(RecapCopy, WhenNamesThePeriodRelativeToNow) {
    // Week of Mon 14 Dec 2026 with a Monday-first calendar.
    const Calendar cal = utc(2);
    const Recap week = Recap::containing(at(2026, 12, 16), Recap::Period::week, PlumiLife::fresh(), {}, cal);
    const Recap month = Recap::containing(at(2026, 3, 10), Recap::Period::month, PlumiLife::fresh(), {}, cal);
    struct Case {
        const Recap* recap;
        Time now;
        const char* expected;
    };
    // The week ends as 21 December begins, so 7 * 86400 + 1 seconds later is 28 December, one week
    // too far for "last". Plain seconds can stand for days here because UTC has no clock changes.
    const Case cases[] = {
        {&week, at(2026, 12, 18), "this week"},
        {&week, week.end, "last week"},  // half-open: end is outside, the probe inside
        {&week, week.end + 1, "last week"},
        {&week, week.end + 7 * 86400 + 1, "that week"},
        {&week, week.start - 1, "that week"},  // the recap lies in the future
        {&month, at(2026, 3, 31), "this month"},
        {&month, at(2026, 4, 2), "last month"},
        {&month, at(2026, 5, 2), "that month"},
    };
    for (const auto& c : cases) EXPECT_EQ(RecapCopy::when(*c.recap, c.now, cal), c.expected) << c.expected;
}

TEST(RecapCopy, SummaryCountsPlumisFullGrownAndClumps) {
    const Time now = at(2026, 12, 16);
    struct Case {
        std::vector<std::pair<int, std::int64_t>> days;
        Time now;
        Recap::Period period;
        const char* expected;
    };
    // The pairs are a day's offset in the period and its rests. In the first row five days count
    // as met, two with 6 rests as grown and one with 0 as a clump; 3 and 1 rests add to the total
    // only. A zero count drops its clause.
    const Case cases[] = {
        {{{0, 6}, {1, 6}, {2, 0}, {3, 3}, {4, 1}},
         now,
         Recap::Period::week,
         "You met 5 Plumis this week, and 2 grew all the way. One stayed a soft little clump, and that's fine too."},
        {{{3, 2}}, at(2027, 1, 5), Recap::Period::month, "You met 1 Plumi last month."},
        {{{0, 0}, {1, 0}, {2, 0}},
         at(2027, 2, 1),
         Recap::Period::week,
         "You met 3 Plumis that week. 3 stayed a soft little clump, and that's fine too."},
        {{}, now, Recap::Period::week, "No Plumis this week. That's okay; they'll be here when you are."},
        {{{1, 0}},
         now,
         Recap::Period::week,
         "You met 1 Plumi this week. One stayed a soft little clump, and that's fine too."},
        {{{0, 6}, {1, 6}}, now, Recap::Period::week, "You met 2 Plumis this week, and 2 grew all the way."},
    };
    for (const auto& c : cases) {
        // Built around the outer now, read at c.now: a December recap read on 5 January says "last
        // month".
        Recap recap = recapWith(c.period, now, c.days);
        EXPECT_EQ(RecapCopy::summary(recap, c.now, utc()), c.expected);
    }
}

TEST(RecapCopy, SummaryOfAnEmptyPeriodIgnoresBreakTotals) {
    Recap recap = recapWith(Recap::Period::week, at(2026, 12, 16), {});
    recap.completed = 9;
    EXPECT_EQ(RecapCopy::summary(recap, at(2026, 12, 16), utc()),
              "No Plumis this week. That's okay; they'll be here when you are.");
}

TEST(StoryLine, JoinsFlavorPersonalityAndBreaks) {
    struct Case {
        std::int64_t rests;
        std::int64_t completed;
        const char* expected;
    };
    // Rests and completed breaks work apart: the personality joins from 3 rests, the breaks from
    // 1, so the last row skips the personality and still counts its break.
    const Case cases[] = {
        {2, 0, "Black Sesame"},
        {3, 0, "Black Sesame \u00B7 curious"},
        {4, 2, "Black Sesame \u00B7 curious \u00B7 2 breaks"},
        {1, 1, "Black Sesame \u00B7 1 break"},
    };
    for (const auto& c : cases) {
        const PlumiDay day = plumiOn(at(2026, 12, 14), c.rests, PlumiPersonality::curious, PlumiBase::blackSesame);
        DaySummary summary(day.day);
        summary.completed = c.completed;
        EXPECT_EQ(storyLine(day, summary), c.expected);
    }
}
