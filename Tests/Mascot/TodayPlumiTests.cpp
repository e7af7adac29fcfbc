/*
 * Checks how a life comes up with the mascot for today. A day already stored is returned as it is.
 * Otherwise a daily flavor is drawn from those not seen lately, leaving out look-alikes of
 * yesterday's and choices that would force look-alikes together later, and then the traits are
 * drawn. The scripted random function supplies the indexes and records the bounds: bound 0 is the
 * number of flavors left to choose from, bound 1 the number of personalities. Days are stored
 * before the call, since they are the history the choice works from.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "ScriptedRandom.hpp"

using namespace plumi;

namespace {

const Calendar todayCalendar("UTC", "en_US");
// Noon on Monday 2026-01-05.
const Time today = *parseISO8601("2026-01-05T12:00:00Z");

std::string keyDaysAgo(int n) { return DayKey::string(*todayCalendar.addingDays(today, -n), todayCalendar); }

PlumiTraits traitsOf(PlumiPersonality personality) {
    PlumiTraits traits;
    traits.personality = personality;
    return traits;
}

// Stores a day with one rest, replacing any already there. Days stored without explicit traits all
// share the default personality, which today's draw then avoids.
void store(PlumiLife& life, int daysAgo, PlumiBase base, PlumiTraits traits = {}) {
    const std::string key = keyDaysAgo(daysAgo);
    life.days.insert_or_assign(key, PlumiDay(key, base, traits, 1, 0, 3));
}

// Stores `bases` on consecutive days, the first `firstDaysAgo` days back.
void storeRun(PlumiLife& life, int firstDaysAgo, const std::vector<PlumiBase>& bases) {
    // The run goes backwards in time: the first flavor is the most recent and later ones lie
    // further back.
    for (std::size_t i = 0; i < bases.size(); ++i) store(life, firstDaysAgo + static_cast<int>(i), bases[i]);
}

// Every everyday flavor except those given, in declaration order.
std::vector<PlumiBase> dailyExcept(std::initializer_list<PlumiBase> left) {
    // Keeps the order of the daily list, which decides what flavor an index stands for.
    std::vector<PlumiBase> out;
    for (PlumiBase base : dailyBases())
        if (std::find(left.begin(), left.end(), base) == left.end()) out.push_back(base);
    return out;
}

}  // namespace

TEST(TodayPlumi, FirstDayOfAnEmptyLife) {
    PlumiLife life;
    ScriptedRandom random;
    const PlumiDay day = life.today(today, todayCalendar, random.function());
    EXPECT_EQ(day.day, "2026-01-05");
    EXPECT_EQ(day.base, PlumiBase::plain);
    // An unscripted draw answers 0, so the traits must equal those made with a constant 0, no
    // history and no personality to avoid.
    EXPECT_EQ(day.traits, PlumiTraits::random([](std::int64_t) { return 0; }, {}, std::nullopt));
    EXPECT_EQ(day.rests, 0);
    EXPECT_EQ(day.skips, 0);
    EXPECT_EQ(day.spriteVersion, 3);
    // The bounds fix the order of the draws: 18 flavors, 6 personalities, a roll of 100, 7 eyes,
    // then the remaining traits. Other tests read bounds by position, so an extra or moved draw
    // breaks them as well.
    EXPECT_EQ(random.bounds(), (std::vector<std::int64_t>{18, 6, 100, 7, 5, 2, 15}));
    ASSERT_EQ(life.days.count("2026-01-05"), 1u);
    EXPECT_EQ(life.days.at("2026-01-05"), day);

    // The same day again: stored, no draw.
    ScriptedRandom again;
    // An hour later is still the same UTC day, so the stored day has to come back.
    EXPECT_EQ(life.today(today + 3600, todayCalendar, again.function()), day);
    EXPECT_TRUE(again.bounds().empty());
}

TEST(TodayPlumi, YesterdaysLookAlikesAreLeftOut) {
    PlumiLife life;
    store(life, 1, PlumiBase::plain);
    ScriptedRandom random;
    // With plain and its look-alikes gone, sakura is first in the list and is what a draw of 0
    // picks.
    EXPECT_EQ(life.today(today, todayCalendar, random.function()).base, PlumiBase::sakura);
    // 17 not seen lately, minus isobe, mame and hanami; personality avoids yesterday's.
    EXPECT_EQ(random.bounds()[0], 14);
    EXPECT_EQ(random.bounds()[1], 5);
}

TEST(TodayPlumi, TheLastFlavorOfTheCycleComesNext) {
    PlumiLife life;
    // The other 17 daily flavors fill the last 17 days, which leaves ramune as the only one not
    // seen lately.
    storeRun(life, 1, dailyExcept({PlumiBase::ramune}));
    ScriptedRandom random({0}, 0);
    EXPECT_EQ(life.today(today, todayCalendar, random.function()).base, PlumiBase::ramune);
    // A single candidate is still drawn, with bound 1, so the order of later draws stays the same.
    EXPECT_EQ(random.bounds()[0], 1);
}

TEST(TodayPlumi, FallsBackToTheFlavorSeenLongestAgo) {
    // isobe is the only one due but looks like yesterday's plain; of the
    // flavors unlike plain, peach (16 days ago) was seen longest ago, since
    // hanami (17 days ago) is white too.
    PlumiLife life;
    std::vector<PlumiBase> run{PlumiBase::plain};
    for (PlumiBase base : dailyExcept({PlumiBase::plain, PlumiBase::isobe, PlumiBase::peach, PlumiBase::hanami}))
        run.push_back(base);
    run.push_back(PlumiBase::peach);
    run.push_back(PlumiBase::hanami);
    ASSERT_EQ(run.size(), 17u);
    // Plain lands on yesterday, the 14 others on days 2 to 15, peach on 16 and hanami on 17.
    storeRun(life, 1, run);
    ScriptedRandom random({0}, 0);
    EXPECT_EQ(life.today(today, todayCalendar, random.function()).base, PlumiBase::peach);
    EXPECT_EQ(random.bounds()[0], 1);
}

TEST(TodayPlumi, ChainCheckDropsCandidatesThatStrandLookAlikes) {
    // Due: sakura, azuki, ramune, no yesterday. Starting with ramune would
    // leave sakura and azuki (look-alikes) to follow each other.
    PlumiLife life;
    // Starting two days back leaves yesterday empty, so no flavor is ruled out for resembling it
    // and the chain check is seen on its own.
    storeRun(life, 2, dailyExcept({PlumiBase::sakura, PlumiBase::azuki, PlumiBase::ramune}));
    ScriptedRandom random({1}, 0);
    EXPECT_EQ(life.today(today, todayCalendar, random.function()).base, PlumiBase::azuki);
    // Two candidates remain of three. Sakura, ramune, azuki works, as does the reverse, so index 1
    // is azuki.
    EXPECT_EQ(random.bounds()[0], 2);
}

TEST(TodayPlumi, WhenNothingChainsTheCandidatesStay) {
    PlumiLife life;
    // Only sakura and azuki are due, and they are alike, so either one strands the other. The
    // check would leave no candidates, so both are kept and the bound is 2.
    storeRun(life, 2, dailyExcept({PlumiBase::sakura, PlumiBase::azuki}));
    ScriptedRandom random({1}, 0);
    EXPECT_EQ(life.today(today, todayCalendar, random.function()).base, PlumiBase::azuki);
    EXPECT_EQ(random.bounds()[0], 2);
}

TEST(TodayPlumi, GapYesterdayOnlyCountsAsSeen) {
    PlumiLife life;
    // Sakura is out as seen lately, 18 - 1 = 17, but look-alikes such as azuki stay, because the
    // day directly before today is empty.
    store(life, 2, PlumiBase::sakura);
    ScriptedRandom random;
    EXPECT_EQ(life.today(today, todayCalendar, random.function()).base, PlumiBase::plain);
    EXPECT_EQ(random.bounds()[0], 17);
}

TEST(TodayPlumi, OldAndSpecialDays) {
    {
        PlumiLife life;
        // A day 366 days back is too old to matter: plain is in the pool again, all 18 flavors are
        // open, and its personality may repeat among the full 6.
        store(life, 366, PlumiBase::plain, traitsOf(PlumiPersonality::curious));
        ScriptedRandom random;
        const PlumiDay day = life.today(today, todayCalendar, random.function());
        EXPECT_EQ(day.base, PlumiBase::plain);
        EXPECT_EQ(day.traits.personality, PlumiPersonality::curious);
        EXPECT_EQ(random.bounds()[0], 18);
        EXPECT_EQ(random.bounds()[1], 6);
    }
    {
        PlumiLife life;
        store(life, 1, PlumiBase::vanilla);
        ScriptedRandom random;
        EXPECT_EQ(life.today(today, todayCalendar, random.function()).base, PlumiBase::sakura);
        EXPECT_EQ(random.bounds()[0], 14);  // vanilla is not seen lately, but plain and its whites are out
    }
}

// The nearest stored day counts, even with a gap before today. Dreamy from 5 days ago is left out,
// which makes 5 choices, while curious from 9 days ago stays in at index 0, so index 1 is playful.
TEST(TodayPlumi, PersonalityAvoidsTheMostRecentStoredDay) {
    PlumiLife life;
    store(life, 5, PlumiBase::yuzu, traitsOf(PlumiPersonality::dreamy));
    store(life, 9, PlumiBase::kuri, traitsOf(PlumiPersonality::curious));
    ScriptedRandom random({0, 1});
    EXPECT_EQ(life.today(today, todayCalendar, random.function()).traits.personality, PlumiPersonality::playful);
    EXPECT_EQ(random.bounds()[1], 5);
}

TEST(TodayPlumi, OnlyTheThirtyMostRecentDaysShapeTheTraits) {
    PlumiLife life;
    for (int n = 1; n <= 31; ++n) {
        PlumiTraits traits;
        // Only the oldest day wears round eyes, so the eyes drawn below tell whether day 31 was
        // counted.
        traits.eyes = n == 31 ? PlumiTraits::Eyes::round : PlumiTraits::Eyes::dots;
        store(life, n, PlumiBase::vanilla, traits);
    }
    ScriptedRandom random;
    life.today(today, todayCalendar, random.function());
    // pool, personality, roll, eyes: only dots was worn in the 30 days.
    ASSERT_EQ(random.bounds().size(), 7u);
    // Of the 7 eyes one is left out, which gives 6. Counting day 31 as well would leave out round
    // too and give 5.
    EXPECT_EQ(random.bounds()[3], 6);
}

TEST(TodayPlumi, DayKeysFollowTheCalendarsZone) {
    PlumiLife life;
    const Calendar tokyo("Asia/Tokyo", "ja_JP");
    // 20:00 UTC is 05:00 the next morning in Tokyo, nine hours ahead, so the key is that of the
    // 6th.
    const PlumiDay day = life.today(*parseISO8601("2026-01-05T20:00:00Z"), tokyo, ScriptedRandom().function());
    EXPECT_EQ(day.day, "2026-01-06");
}

// Asks whether the listed flavors can follow the first one in some order with no two look-alikes
// side by side. Sakura and azuki alone cannot, but ramune placed between them makes it work.
TEST(Chains, SearchesForAnOrderWithoutLookAlikesInARow) {
    EXPECT_TRUE(PlumiLife::chains(PlumiBase::plain, {}));
    EXPECT_FALSE(PlumiLife::chains(PlumiBase::plain, {PlumiBase::isobe}));
    EXPECT_FALSE(PlumiLife::chains(PlumiBase::plain, {PlumiBase::sakura, PlumiBase::azuki}));
    EXPECT_TRUE(PlumiLife::chains(PlumiBase::plain, {PlumiBase::sakura, PlumiBase::azuki, PlumiBase::ramune}));

    // The budget is passed by reference and is used up by the search. An empty list needs no
    // search, so it stays at 7.
    std::int64_t untouched = 7;
    EXPECT_TRUE(PlumiLife::chains(PlumiBase::plain, {}, untouched));
    EXPECT_EQ(untouched, 7);
    // Out of budget: the search gives the flavor the benefit of the doubt.
    std::int64_t spent = 0;
    EXPECT_TRUE(PlumiLife::chains(PlumiBase::plain, {PlumiBase::isobe}, spent));
    // The attempt is charged before the budget is checked, which takes it from 0 to -1. The same
    // flavors give false above, where the search has a budget to work with.
    EXPECT_EQ(spent, -1);
}
