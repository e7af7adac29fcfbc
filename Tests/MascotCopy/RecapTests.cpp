/*
 * Checks the weekly and monthly recaps built from creature days and break summaries.
 * Recap::containing turns a moment into its period with a key, a start, an end, one date per day
 * and the totals; previous and next step to the neighbours. The later tests follow finished
 * recaps: dueAnnouncements and unseenFinished choose them against a list of known keys, and
 * markRecapSeen records them in the life. The calendar decides where weeks and days begin, so it
 * is passed into these calls.
 */
#include <gtest/gtest.h>

#include "CopyFixtures.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/Recap.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

using namespace plumi;
using namespace copytest;
using Period = Recap::Period;

namespace {

// Same zone, different locales: German weeks begin on Monday, US weeks on Sunday.
const Calendar mondayFirst("UTC", "de_DE");
const Calendar sundayFirst("UTC", "en_US");

// Each creature is stored under its own day key, and a day left out of the list has none.
PlumiLife lifeWith(std::initializer_list<std::pair<const char*, std::int64_t>> days) {
    PlumiLife life;
    for (const auto& [key, rests] : days) life.days.emplace(key, day(key, rests));
    return life;
}

std::vector<std::string> keys(const std::vector<Recap>& recaps) {
    std::vector<std::string> out;
    for (const Recap& recap : recaps) out.push_back(recap.key);
    return out;
}

}  // namespace

TEST(Recap, WeekStartsOnTheLocalesFirstWeekday) {
    const Time wednesday = utc("2026-12-16T15:00:00Z");
    const Recap monday = Recap::containing(wednesday, Period::week, PlumiLife(), {}, mondayFirst);
    EXPECT_EQ(monday.key, "week-2026-12-14");
    EXPECT_EQ(monday.start, utc("2026-12-14T00:00:00Z"));
    // The end is exclusive: Monday the 21st at 00:00 closes the week, whose last date is Sunday
    // the 20th.
    EXPECT_EQ(monday.end, utc("2026-12-21T00:00:00Z"));
    ASSERT_EQ(monday.dates.size(), 7u);
    EXPECT_EQ(monday.dates.back(), utc("2026-12-20T00:00:00Z"));

    const Recap sunday = Recap::containing(wednesday, Period::week, PlumiLife(), {}, sundayFirst);
    EXPECT_EQ(sunday.key, "week-2026-12-13");
    EXPECT_EQ(sunday.dates.size(), 7u);
    // A pinned first weekday overrides the locale's.
    EXPECT_EQ(Recap::containing(wednesday, Period::week, PlumiLife(), {}, Calendar("UTC", "en_US", 2)).key,
              "week-2026-12-14");
}

TEST(Recap, LeapFebruaryHas29Days) {
    const Recap february = Recap::containing(utc("2028-02-10T12:00:00Z"), Period::month, PlumiLife(), {}, sundayFirst);
    EXPECT_EQ(february.key, "month-2028-02");
    EXPECT_EQ(february.dates.size(), 29u);
    // There is a slot per date even when the life holds no creature.
    EXPECT_EQ(february.plumis.size(), 29u);
    EXPECT_EQ(february.start, utc("2028-02-01T00:00:00Z"));
    EXPECT_EQ(february.end, utc("2028-03-01T00:00:00Z"));
    EXPECT_EQ(Recap::containing(utc("2027-02-10T12:00:00Z"), Period::month, PlumiLife(), {}, sundayFirst).dates.size(),
              28u);
}

TEST(Recap, DaylightSavingWeeksKeepEveryDayAtItsStart) {
    struct Case {
        const char* zone;
        const char* locale;
        const char* inside;
        const char* key;
    };
    const std::vector<Case> cases = {
        {"America/New_York", "en_US", "2026-03-10T12:00:00Z", "week-2026-03-08"},  // 23-hour Sunday
        {"America/New_York", "en_US", "2026-11-03T12:00:00Z", "week-2026-11-01"},  // 25-hour Sunday
        {"Europe/Berlin", "de_DE", "2026-03-25T12:00:00Z", "week-2026-03-23"},
        // Midnight itself was skipped here: that day starts at 01:00.
        {"America/Sao_Paulo", "pt_BR", "2018-11-07T12:00:00Z", "week-2018-11-04"},
    };
    for (const Case& c : cases) {
        const Calendar calendar(c.zone, c.locale);
        const Recap week = Recap::containing(utc(c.inside), Period::week, PlumiLife(), {}, calendar);
        EXPECT_EQ(week.key, c.key) << c.zone;
        // Later checks index the dates and call back(), so a wrong count has to stop the test
        // here.
        ASSERT_EQ(week.dates.size(), 7u) << c.zone;
        for (std::size_t i = 0; i < week.dates.size(); ++i) {
            // Stepping by a fixed 24 hours would fail here: from midnight on a 23-hour Sunday it
            // lands on Monday at 01:00.
            EXPECT_EQ(week.dates[i], calendar.startOfDay(week.dates[i])) << c.zone << " " << i;
            if (i > 0) {
                // Days are compared rather than instants, since the day after one that starts at
                // 01:00 may itself start at 00:00.
                EXPECT_TRUE(calendar.isSameDay(*calendar.addingDays(week.dates[i - 1], 1), week.dates[i]));
            }
        }
        EXPECT_EQ(week.end, calendar.startOfDay(*calendar.addingDays(week.dates.back(), 1))) << c.zone;
    }
    const Calendar saoPaulo("America/Sao_Paulo", "pt_BR");
    const Recap skipped = Recap::containing(utc("2018-11-07T12:00:00Z"), Period::week, PlumiLife(), {}, saoPaulo);
    // Sunday starts at 01:00 and Monday is back at midnight, so the odd start is not carried along
    // the week.
    EXPECT_EQ(saoPaulo.components(skipped.dates[0]).hour, 1);
    EXPECT_EQ(saoPaulo.components(skipped.dates[1]).hour, 0);
}

TEST(Recap, CarriesTheDaysCreaturesAndTotals) {
    // The creature of the 21st belongs to the following week and must not show up in this recap.
    const PlumiLife life = lifeWith({{"2026-12-14", 6}, {"2026-12-16", 2}, {"2026-12-21", 3}});
    const std::vector<BreakRecord> history = {
        brk("2026-12-14T10:00:00Z", 20),
        brk("2026-12-15T10:00:00Z", 300, BreakKind::long_, BreakOutcome::skipped),
        brk("2026-12-15T11:00:00Z", 60, BreakKind::long_, BreakOutcome::endedEarly),
        brk("2026-12-16T10:00:00Z", 600, BreakKind::natural),
        brk("2026-12-21T10:00:00Z", 20),  // the next week
        brk("2026-12-13T23:59:50Z", 20),  // ends on Monday: counts
    };
    const Recap week = Recap::containing(utc("2026-12-17T09:00:00Z"), Period::week, life,
                                         DaySummary::summaries(history, mondayFirst), mondayFirst);
    // Monday's break and the one that began 10 s before Monday are the two completed ones. The
    // break ended early counts as neither completed nor skipped, though its 60 s still go into the
    // rest time.
    EXPECT_EQ(week.completed, 2);
    EXPECT_EQ(week.skipped, 1);
    EXPECT_EQ(week.natural, 1);
    EXPECT_DOUBLE_EQ(week.awayTime, 600);
    EXPECT_DOUBLE_EQ(week.restTime, 100);  // 20 + 20 completed, 60 ended early
    // Two completed and one skipped give 2 / 3; ended-early breaks and time away stay out of the
    // ratio.
    EXPECT_EQ(week.completionRate(), 2.0 / 3.0);

    ASSERT_EQ(week.plumis.size(), 7u);
    EXPECT_EQ(week.plumis[0], life.days.at("2026-12-14"));
    EXPECT_FALSE(week.plumis[1]);
    EXPECT_EQ(week.plumis[2], life.days.at("2026-12-16"));
    EXPECT_EQ(week.presentPlumis().size(), 2u);
    // Six rests reveal everything, so the creature of the 14th counts and the one with two rests
    // does not.
    EXPECT_EQ(week.fullyRevealed(), 1);
    EXPECT_FALSE(week.isEmpty());

    const Recap quiet = Recap::containing(
        utc("2026-12-02T09:00:00Z"), Period::week, life,
        DaySummary::summaries({brk("2026-12-02T10:00:00Z", 600, BreakKind::natural)}, mondayFirst), mondayFirst);
    // Time away alone leaves a recap empty, and with nothing completed or skipped the rate has no
    // value instead of 0.
    EXPECT_TRUE(quiet.isEmpty());
    EXPECT_EQ(quiet.completionRate(), std::nullopt);
}

TEST(Recap, PreviousAndNext) {
    const Recap week = Recap::containing(utc("2026-12-16T12:00:00Z"), Period::week, PlumiLife(), {}, mondayFirst);
    EXPECT_EQ(week.previous(PlumiLife(), {}, mondayFirst).key, "week-2026-12-07");
    EXPECT_EQ(week.next(PlumiLife(), {}, mondayFirst).key, "week-2026-12-21");
    // The 31st is the awkward start: the next month has no such day, and the previous one lies in
    // another year.
    const Recap january = Recap::containing(utc("2027-01-31T23:00:00Z"), Period::month, PlumiLife(), {}, mondayFirst);
    EXPECT_EQ(january.previous(PlumiLife(), {}, mondayFirst).key, "month-2026-12");
    EXPECT_EQ(january.next(PlumiLife(), {}, mondayFirst).key, "month-2027-02");
}

TEST(Recap, FinishedRecapsAreAnnouncedAndSeenOnce) {
    const Time now = utc("2027-01-06T09:00:00Z");  // Wednesday; last week began Monday 2026-12-28
    // The 29th falls both in the week of the 28th and in December, so one creature makes both
    // recaps count.
    PlumiLife life = lifeWith({{"2026-12-29", 4}});

    // The second argument lists keys already announced; the week is reported ahead of the month.
    EXPECT_EQ(keys(Recap::dueAnnouncements(now, {}, life, {}, mondayFirst)),
              (std::vector<std::string>{"week-2026-12-28", "month-2026-12"}));
    EXPECT_EQ(keys(Recap::dueAnnouncements(now, {"week-2026-12-28"}, life, {}, mondayFirst)),
              (std::vector<std::string>{"month-2026-12"}));

    // Unseen recaps come one at a time and the month goes first, the reverse of the announcements.
    auto unseen = Recap::unseenFinished(now, {}, life, {}, mondayFirst);
    ASSERT_TRUE(unseen);
    EXPECT_EQ(unseen->key, "month-2026-12");
    EXPECT_TRUE(markRecapSeen(life, *unseen, now, mondayFirst));
    EXPECT_EQ(life.seenRecaps, (std::vector<std::string>{"month-2026-12"}));

    unseen = Recap::unseenFinished(now, *life.seenRecaps, life, {}, mondayFirst);
    ASSERT_TRUE(unseen);
    EXPECT_EQ(unseen->key, "week-2026-12-28");
    EXPECT_TRUE(markRecapSeen(life, *unseen, now, mondayFirst));
    EXPECT_EQ(life.seenRecaps, (std::vector<std::string>{"month-2026-12", "week-2026-12-28"}));
    EXPECT_FALSE(Recap::unseenFinished(now, *life.seenRecaps, life, {}, mondayFirst));

    // Seen again: nothing changes.
    EXPECT_FALSE(markRecapSeen(life, *unseen, now, mondayFirst));
    // The current week is not finished: it cannot be marked.
    const Recap current = Recap::containing(now, Period::week, life, {}, mondayFirst);
    EXPECT_FALSE(markRecapSeen(life, current, now, mondayFirst));
    EXPECT_EQ(life.seenRecaps, (std::vector<std::string>{"month-2026-12", "week-2026-12-28"}));
}

TEST(Recap, MarkingDropsStaleSeenKeys) {
    const Time now = utc("2027-01-06T09:00:00Z");
    PlumiLife life = lifeWith({{"2026-12-29", 4}});
    // Just the first key still belongs to a latest finished period. The month is already listed,
    // yet marking returns true because dropping the two older keys changes the list.
    life.seenRecaps = std::vector<std::string>{"month-2026-12", "week-2026-11-30", "month-2026-11"};
    const Recap month = *Recap::unseenFinished(now, {}, life, {}, mondayFirst);
    EXPECT_TRUE(markRecapSeen(life, month, now, mondayFirst));
    EXPECT_EQ(life.seenRecaps, (std::vector<std::string>{"month-2026-12"}));

    PlumiLife fresh;
    // January is still running on the 6th, so nothing is marked.
    EXPECT_FALSE(markRecapSeen(fresh, Recap::containing(now, Period::month, fresh, {}, mondayFirst), now, mondayFirst));
    EXPECT_EQ(fresh.seenRecaps, std::nullopt);  // untouched, not made empty
}

TEST(Recap, FinishedPeriodsWithoutCreaturesAreNeitherDueNorUnseen) {
    const Time now = utc("2027-01-06T09:00:00Z");
    // Breaks last week but no creature; a creature only early last month.
    const PlumiLife life = lifeWith({{"2026-12-02", 1}});
    const DaySummaries history = DaySummary::summaries(
        {brk("2026-12-29T10:00:00Z", 20), brk("2026-12-30T10:00:00Z", 20)}, mondayFirst);
    // Breaks do not make a period due; a creature in it does. The week has two breaks and no
    // creature, while December has the creature of the 2nd.
    EXPECT_EQ(keys(Recap::dueAnnouncements(now, {}, life, history, mondayFirst)),
              (std::vector<std::string>{"month-2026-12"}));
    // With the month already seen, the week is passed over rather than offered in its place.
    EXPECT_EQ(Recap::unseenFinished(now, {"month-2026-12"}, life, history, mondayFirst), std::nullopt);
    EXPECT_TRUE(Recap::dueAnnouncements(now, {}, PlumiLife(), history, mondayFirst).empty());
}

TEST(Recap, PeriodRawValues) {
    EXPECT_EQ(rawValue(Period::week), "week");
    EXPECT_EQ(recapPeriodFromRawValue("month"), Period::month);
    // Matching is case-sensitive, and JSON that is not a string, such as the number 3 below,
    // yields no value.
    EXPECT_EQ(recapPeriodFromRawValue("Month"), std::nullopt);
    EXPECT_EQ(recapPeriodFromJson(toJson(Period::month)), Period::month);
    EXPECT_EQ(recapPeriodFromJson(json::Json(3)), std::nullopt);
}
