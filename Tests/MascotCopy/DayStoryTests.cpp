/*
 * Checks how a day's break records become a short story of growth steps. revealTimes yields the
 * times of the breaks that count for the creature's day, and story gives dated titles for the
 * steps, oldest first. The number of events is held down by the breaks found, by the six steps
 * there are, and by a creature without rests.
 */
#include <gtest/gtest.h>

#include "CopyFixtures.hpp"
#include "PlumiCore/Mascot/DayStory.hpp"

using namespace plumi;
using namespace copytest;

namespace {
const Calendar storyCalendar("UTC", "en_US");
const PlumiTraits shyTraits = traits(PlumiPersonality::shy, PlumiTraits::Keepsake::onigiri,
                                     PlumiTraits::Accessory::strawHat);
}  // namespace

TEST(DayStory, OneEventPerRevealTimeFound) {
    // Three rests but two matching breaks give two events, so a step without a break is left out.
    // An event is stamped with the break's end: 10:42:00 plus 20 s is 10:42:20.
    const PlumiDay plumi = day("2026-12-15", 3, shyTraits);
    const std::vector<BreakRecord> history = {
        brk("2026-12-15T14:00:00Z", 20), brk("2026-12-15T10:42:00Z", 20),
        brk("2026-12-14T10:00:00Z", 20),  // another day
    };
    EXPECT_EQ(story(plumi, history, storyCalendar),
              (std::vector<StoryEvent>{{utc("2026-12-15T10:42:20Z"), "Opened its eyes"},
                                       {utc("2026-12-15T14:00:20Z"), "Found its expression"}}));
}

TEST(DayStory, AllSixStepsAndNoMore) {
    const PlumiDay plumi = day("2026-12-15", 9, shyTraits);
    std::vector<BreakRecord> history;
    // Eight breaks from 16:00 down to 09:00, newest first; the story turns them round and uses the
    // six earliest, ending 09:01 to 14:01.
    for (int hour = 16; hour >= 9; --hour) {
        char start[32];
        std::snprintf(start, sizeof start, "2026-12-15T%02d:00:00Z", hour);
        history.push_back(brk(start, 60));
    }
    const auto events = story(plumi, history, storyCalendar);
    ASSERT_EQ(events.size(), 6u);
    EXPECT_EQ(events[0].time, utc("2026-12-15T09:01:00Z"));
    EXPECT_EQ(events[5].time, utc("2026-12-15T14:01:00Z"));
    std::vector<std::string> titles;
    for (const auto& event : events) titles.push_back(event.title);
    // The last four titles come from the traits: shy, the default blush, straw hat and onigiri.
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Opened its eyes", "Found its expression", "Grew tiny paws and turned out shy",
                                        "Cheeks turned rosy", "Found a straw hat", "Brought home an onigiri"}));
}

TEST(DayStory, OnlyBreaksThatEarnedGrowthOnThatDay) {
    using Kind = BreakKind;
    using Outcome = BreakOutcome;
    struct Case {
        const char* name;
        BreakRecord record;
        bool counts;
    };
    // A completed break belongs to the day it ends on, so 23:59:50 plus 20 s counts for the 15th.
    // Time away follows a stricter rule: 300 s is long enough, 14400 s is too long, and a stretch
    // from 23:55 to 00:05 fails though it ends on the day.
    const std::vector<Case> cases = {
        {"honest absent", brk("2026-12-15T10:00:00Z", 20), true},
        {"honest true", brk("2026-12-15T10:00:00Z", 20, Kind::short_, Outcome::completed, true), true},
        {"honest false", brk("2026-12-15T10:00:00Z", 20, Kind::short_, Outcome::completed, false), false},
        {"skipped", brk("2026-12-15T10:00:00Z", 20, Kind::long_, Outcome::skipped), false},
        {"ended early", brk("2026-12-15T10:00:00Z", 20, Kind::long_, Outcome::endedEarly), false},
        {"ended after midnight", brk("2026-12-14T23:59:50Z", 20), true},
        {"started today, ended tomorrow", brk("2026-12-15T23:59:50Z", 20), false},
        {"away 299 s", brk("2026-12-15T10:00:00Z", 299, Kind::natural), false},
        {"away 300 s", brk("2026-12-15T10:00:00Z", 300, Kind::natural), true},
        {"away 14400 s", brk("2026-12-15T10:00:00Z", 14400, Kind::natural), false},
        {"away across midnight", brk("2026-12-14T23:55:00Z", 600, Kind::natural), false},
    };
    // Six rests leave room for a single record, so the result hinges on the record alone.
    const PlumiDay plumi = day("2026-12-15", 6);
    for (const Case& c : cases)
        EXPECT_EQ(revealTimes(plumi, {c.record}, storyCalendar).size(), c.counts ? 1u : 0u) << c.name;
}

TEST(DayStory, DayIsReadInTheCalendarsZone) {
    // 23:30 UTC on the 14th is already the 15th in Tokyo.
    const std::vector<BreakRecord> history = {brk("2026-12-14T23:30:00Z", 20)};
    EXPECT_EQ(revealTimes(day("2026-12-15", 1), history, Calendar("Asia/Tokyo", "ja_JP")).size(), 1u);
    EXPECT_TRUE(revealTimes(day("2026-12-15", 1), history, storyCalendar).empty());
}

TEST(DayStory, NothingWithoutRests) {
    const std::vector<BreakRecord> history = {brk("2026-12-15T10:00:00Z", 20)};
    // The break itself would count; zero and negative rests are what empty the story.
    EXPECT_TRUE(story(day("2026-12-15", 0), history, storyCalendar).empty());
    EXPECT_TRUE(story(day("2026-12-15", -3), history, storyCalendar).empty());
}
