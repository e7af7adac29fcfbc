/*
 * Checks a single stored day: how its rest count uncovers the mascot bit by bit, how missing
 * traits are filled in, and how the day is written and read as JSON. Missing traits come from a
 * text seed, so the same text gives the same traits on each read. Reading forgives an unknown
 * flavor, absent or null counts and unreadable trait fields. Wrong types elsewhere, or a missing
 * day or base, make the whole day unreadable.
 */
#include <gtest/gtest.h>

#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

using namespace plumi;

TEST(PlumiDay, RevealStateFollowsTheRests) {
    struct Case {
        std::int64_t rests;
        std::int64_t revealed;
        std::optional<RevealStep> next;
    };
    // The revealed count is the rest count held between 0 and 6: 9 rests give 6, and -2 gives 0.
    // Once it reaches 6 there is no next step.
    const Case cases[] = {
        {0, 0, RevealStep::eyes},     {1, 1, RevealStep::expression}, {3, 3, RevealStep::cheeks},
        {5, 5, RevealStep::keepsake}, {6, 6, std::nullopt},           {9, 6, std::nullopt},
        {-2, 0, RevealStep::eyes},  // a hand-edited negative count shows nothing rather than everything
    };
    for (const Case& c : cases) {
        const PlumiDay day("2026-01-05", PlumiBase::plain, std::nullopt, c.rests, 0, 3);
        EXPECT_EQ(day.revealed(), c.revealed) << c.rests;
        EXPECT_EQ(day.nextReveal(), c.next) << c.rests;
        EXPECT_EQ(day.isFullyRevealed(), !c.next) << c.rests;
        // A step shows when its raw value is at most the revealed count, so steps appear in
        // raw-value order without gaps.
        for (RevealStep step : allCases<RevealStep>())
            EXPECT_EQ(day.shows(step), rawValue(step) <= c.revealed) << c.rests << " " << title(step);
    }
}

TEST(PlumiDay, AbsentTraitsAreSeededFromTheDay) {
    // The seed is used as plain text and need not be a date, as abc shows.
    const PlumiDay day("abc", PlumiBase::yuzu, std::nullopt, 0, 0, 3);
    EXPECT_EQ(day.traits, PlumiTraits::seeded("abc"));
    // Pins one real outcome of the seeding. Comparing with seeded alone would still pass if the
    // algorithm changed, and days stored without traits would then change their looks.
    EXPECT_EQ(day.traits.personality, PlumiPersonality::shy);
    EXPECT_EQ(day.id(), "abc");
}

TEST(PlumiDayJson, WritesEveryKey) {
    const PlumiTraits traits{
        PlumiPersonality::shy,      PlumiTraits::Eyes::bean,          PlumiTraits::Mouth::wavy,
        PlumiTraits::Cheeks::blush, PlumiTraits::Accessory::strawHat, PlumiTraits::Keepsake::heart};
    const PlumiDay day("2026-01-05", PlumiBase::blackSesame, traits, 2, 1, 3);
    // Compares the exact text: keys in alphabetical order, no spaces, and names of several words
    // hyphenated, so strawHat is written as straw-hat.
    EXPECT_EQ(
        json::dump(day.toJson()),
        R"({"base":"black-sesame","day":"2026-01-05","rests":2,"skips":1,"spriteVersion":3,)"
        R"("traits":{"accessory":"straw-hat","cheeks":"blush","eyes":"bean","keepsake":"heart","mouth":"wavy","personality":"shy"}})");
    EXPECT_EQ(PlumiDay::fromJson(day.toJson()), day);
}

TEST(PlumiDayJson, OldFormsReadWithDefaults) {
    // A null count reads like an absent one, as 0, and a missing sprite version reads as 1. The
    // second argument is the path of the entry, which matters only for seeding trait fields.
    const auto day = PlumiDay::fromJson(*json::parse(R"({"day":"2026-01-05","base":"Plain","rests":null})"),
                                        "days2026-01-05");
    ASSERT_TRUE(day);
    EXPECT_EQ(day->base, PlumiBase::vanilla);
    EXPECT_EQ(day->rests, 0);
    EXPECT_EQ(day->skips, 0);
    EXPECT_EQ(day->spriteVersion, 1);
    EXPECT_EQ(day->traits, PlumiTraits::seeded("2026-01-05"));
    // The assumed version is written out, so it no longer rests on the default after the next
    // save.
    EXPECT_EQ(day->toJson()["spriteVersion"], 1);

    // A traits object whose fields are all unreadable falls back to the
    // seeded traits of the joined path, not of the day.
    const auto unreadable = PlumiDay::fromJson(
        *json::parse(R"({"day":"2026-01-05","base":"plain","traits":{"eyes":"x","mouth":7}})"), "days2026-01-05");
    ASSERT_TRUE(unreadable);
    EXPECT_EQ(unreadable->traits, PlumiTraits::seeded("days2026-01-05traits"));
    // Shows that the two seeds give different traits; otherwise the check above could not tell
    // which one was used.
    EXPECT_NE(unreadable->traits, PlumiTraits::seeded("2026-01-05"));
}

TEST(PlumiDayJson, StrictFieldsMakeTheDayUnreadable) {
    // Each text breaks one rule: a missing day or base, a wrong type, a fraction where a count
    // belongs, or a top level that is no object. Null is accepted for rests, but the string "2" is
    // not converted.
    const char* bad[] = {
        R"({"base":"plain"})",
        R"({"day":"2026-01-05"})",
        R"({"day":"2026-01-05","base":3})",
        R"({"day":5,"base":"plain"})",
        R"({"day":"2026-01-05","base":"plain","rests":"2"})",
        R"({"day":"2026-01-05","base":"plain","skips":1.5})",
        R"({"day":"2026-01-05","base":"plain","spriteVersion":true})",
        R"({"day":"2026-01-05","base":"plain","traits":"shy"})",
        R"([])",
    };
    // Parsing is dereferenced directly, so an entry must be valid JSON and differ only in its
    // shape.
    for (const char* text : bad) EXPECT_FALSE(PlumiDay::fromJson(*json::parse(text))) << text;
}
