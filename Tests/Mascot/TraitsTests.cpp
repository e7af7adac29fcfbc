/*
 * Pins down how a mascot's traits are named, drawn at random, derived from a seed string and read
 * back from JSON. The random tests hand T::random a scripted source, then check the traits and, in
 * most cases, the bounds it was asked for, so a draw that is added, dropped or moved shows up. The
 * order they expect is personality, a roll of 100, a keepsake draw on high rolls, then eyes,
 * mouth, cheeks and accessory. A history of recent traits narrows the choices through the bag
 * rule, which has a test of its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "PlumiCore/Mascot/PlumiTraits.hpp"
#include "PlumiCore/Mascot/RevealStep.hpp"
#include "ScriptedRandom.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

using namespace plumi;
using T = PlumiTraits;

namespace {

// The other fields keep their defaults, so a history built from these also counts the default
// mouth and accessory as worn.
T withEyes(T::Eyes eyes) {
    T t;
    t.eyes = eyes;
    return t;
}

}  // namespace

TEST(PlumiTraits, LookRawValuesAndNames) {
    EXPECT_EQ(rawValue(T::Mouth::tinyO), "tiny-o");
    EXPECT_EQ(rawValue(T::Accessory::strawHat), "straw-hat");
    EXPECT_EQ(rawValue(T::Accessory::starClip), "star-clip");
    EXPECT_EQ(rawValue(T::Accessory::partyHat), "party-hat");
    EXPECT_EQ(rawValue(T::Accessory::sleepMask), "sleep-mask");
    EXPECT_EQ(name(T::Accessory::glasses), "round glasses");
    EXPECT_EQ(name(T::Accessory::headphones), "headphones");
    EXPECT_EQ(name(T::Accessory::beret), "a beret");
    EXPECT_EQ(name(T::Accessory::partyHat), "a party hat");
    EXPECT_EQ(name(T::Keepsake::onigiri), "an onigiri");
    EXPECT_EQ(name(T::Keepsake::dango), "a stick of dango");
    EXPECT_FALSE(fromRawValue<T::Mouth>("tinyO"));
    EXPECT_EQ(fromRawValue<T::Accessory>("sleep-mask"), T::Accessory::sleepMask);
    // The random tests depend on these counts: 15 is the accessory bound without history, and 11
    // keepsakes less the favourite give the bound of 10.
    EXPECT_EQ(allCases<T::Accessory>().size(), 15u);
    EXPECT_EQ(allCases<T::Keepsake>().size(), 11u);
}

TEST(RevealStep, RawValuesTitlesAndOrder) {
    // 0 and 7 give an empty result; they are not clamped to the nearest step.
    EXPECT_FALSE(revealStepFromRawValue(0));
    EXPECT_FALSE(revealStepFromRawValue(7));
    EXPECT_EQ(revealStepFromRawValue(3), RevealStep::arms);
    EXPECT_LT(RevealStep::eyes, RevealStep::keepsake);
    EXPECT_EQ(title(RevealStep::arms), "tiny paws");
    EXPECT_EQ(title(RevealStep::expression), "an expression");
    EXPECT_EQ(personalityShows, RevealStep::arms);
}

TEST(TraitsBag, CollectsUntilOneIsLeft) {
    const std::vector<int> full{1, 2, 3, 4};
    EXPECT_EQ(T::bag(full, {}), full);
    EXPECT_EQ(T::bag(full, {2, 2, 9}), (std::vector<int>{1, 3, 4}));  // 9 counts although not in the list
    // Collecting stops at three distinct values, one fewer than the list holds. Here 9, 8 and 7
    // use up all three, so 1 is not reached and nothing is left out.
    EXPECT_EQ(T::bag(full, {9, 8, 7, 1}), (std::vector<int>{1, 2, 3, 4}));
    // 4, 3 and 2 are collected from the front and 1 remains, so the bag cannot run empty. By the
    // same rule a list of one collects nothing and comes back whole.
    EXPECT_EQ(T::bag(full, {4, 3, 2, 1}), (std::vector<int>{1}));
    EXPECT_EQ(T::bag(std::vector<int>{5}, {5}), (std::vector<int>{5}));
}

TEST(TraitsBag, EyesWornLatelyLeaveOnlyTheLastVariant) {
    using E = T::Eyes;
    std::vector<T> recent;
    for (E e : {E::round, E::round, E::dots, E::bean, E::almond, E::sleepy, E::smiling}) recent.push_back(withEyes(e));
    ScriptedRandom random({0, 0, 0, 0, 0, 0});
    const T traits = T::random(random.function(), recent, std::nullopt);
    EXPECT_EQ(traits.eyes, E::droopy);
    // Eyes have one choice left, while mouth and accessory each lose the default one, 5 to 4 and
    // 15 to 14. Cheeks still ask for 2 although the history holds a single kind, so the bag does
    // not apply to them. With a roll of 0 no keepsake is drawn.
    EXPECT_EQ(random.bounds(), (std::vector<std::int64_t>{6, 100, 1, 4, 2, 14}));
}

TEST(TraitsRandom, AllZeroWithoutHistory) {
    ScriptedRandom random;
    const T traits = T::random(random.function(), {}, std::nullopt);
    EXPECT_EQ(traits, (T{PlumiPersonality::curious, T::Eyes::dots, T::Mouth::smile, T::Cheeks::blush, T::Accessory::bow,
                         T::Keepsake::plant}));
    EXPECT_EQ(random.bounds(), (std::vector<std::int64_t>{6, 100, 7, 5, 2, 15}));

    ScriptedRandom avoiding;
    const T other = T::random(avoiding.function(), {}, PlumiPersonality::curious);
    // Leaving out curious shrinks the first bound to 5, and index 0 then lands on dreamy, whose
    // low roll gives tea.
    EXPECT_EQ(other.personality, PlumiPersonality::dreamy);
    EXPECT_EQ(other.keepsake, T::Keepsake::tea);
    EXPECT_EQ(avoiding.bounds().front(), 5);
}

TEST(TraitsRandom, HighRollDrawsFromKeepsakesOtherThanTheFavourite) {
    // curious (favourite plant): the ten others in order, plant left out.
    for (std::int64_t i = 0; i < 10; ++i) {
        ScriptedRandom random({0, 50, i});
        const T traits = T::random(random.function(), {}, std::nullopt);
        EXPECT_NE(traits.keepsake, T::Keepsake::plant);
        // A roll of 50 puts the keepsake draw right after the roll, ahead of the eyes.
        EXPECT_EQ(random.bounds(), (std::vector<std::int64_t>{6, 100, 10, 7, 5, 2, 15}));
    }
    ScriptedRandom random({0, 99, 3});
    EXPECT_EQ(T::random(random.function(), {}, std::nullopt).keepsake, T::Keepsake::crane);
}

TEST(TraitsRandom, FavouriteWornLatelyStillCountsTowardTheKeepsakeBag) {
    // curious's favourite plant is not drawn from, but worn lately it is one of
    // the nine collected values, so only daruma and balloon stay in the bag.
    using K = T::Keepsake;
    std::vector<T> recent;
    // The order matters: onigiri is the ninth distinct value, and daruma comes tenth, too late to
    // be collected.
    for (K k :
         {K::plant, K::book, K::tea, K::heart, K::crane, K::pencil, K::lantern, K::dango, K::onigiri, K::daruma}) {
        T t;
        t.keepsake = k;
        recent.push_back(t);
    }
    ScriptedRandom random({0, 60, 0});
    const T traits = T::random(random.function(), recent, std::nullopt);
    EXPECT_EQ(traits.keepsake, K::daruma);
    EXPECT_EQ(random.bounds()[2], 2);
}

TEST(TraitsRandom, OnlyBowsLatelyLeaveTheOtherFourteen) {
    std::vector<T> recent(5, T{});
    ScriptedRandom random({0, 0, 0, 0, 0, 0});
    const T traits = T::random(random.function(), recent, std::nullopt);
    // Five equal entries remove a single value, so index 0 moves on to sprout.
    EXPECT_EQ(random.bounds().back(), 14);
    EXPECT_EQ(traits.accessory, T::Accessory::sprout);
}

TEST(TraitsRandom, OutOfRangeAnswersAreClamped) {
    // Answers below the range become the first choice and those above it the last: -4 acts as 0,
    // 1000 as 99 and so as a high roll, and 99 for ten keepsakes as 9, the balloon.
    ScriptedRandom random({-4, 1000, 99, 99, 99, 99, 99});
    const T traits = T::random(random.function(), {}, std::nullopt);
    EXPECT_EQ(traits.personality, PlumiPersonality::curious);
    EXPECT_EQ(traits.keepsake, T::Keepsake::balloon);
    EXPECT_EQ(traits.accessory, T::Accessory::bandage);
}

TEST(SeededTraits, Examples) {
    using K = T::Keepsake;
    EXPECT_EQ(T::seeded("abc"), (T{PlumiPersonality::shy, T::Eyes::sleepy, T::Mouth::cat, T::Cheeks::freckles,
                                   T::Accessory::beanie, K::heart}));
    EXPECT_EQ(T::seeded(""), (T{PlumiPersonality::dreamy, T::Eyes::smiling, T::Mouth::cat, T::Cheeks::blush,
                                T::Accessory::glasses, K::pencil}));
    EXPECT_NE(T::seeded("ABC"), T::seeded("abc"));
    EXPECT_EQ(T::seeded("sample-ramune-playful"), T::seeded("sample-ramune-playful"));
}

TEST(SeededTraits, StayWithinTheOlderSets) {
    for (int i = 0; i < 2000; ++i) {
        const T t = T::seeded("2026-01-" + std::to_string(i));
        EXPECT_NE(t.eyes, T::Eyes::droopy);
        // The casts compare enumerator values, so these limits mean something only while newer
        // cases come after cat, crown and lantern in their enums.
        EXPECT_LE(static_cast<int>(t.mouth), static_cast<int>(T::Mouth::cat));
        EXPECT_LE(static_cast<int>(t.accessory), static_cast<int>(T::Accessory::crown));
        EXPECT_LE(static_cast<int>(t.keepsake), static_cast<int>(T::Keepsake::lantern));
    }
}

TEST(TraitsJson, RoundTripAndFieldByFieldFallback) {
    const T traits{PlumiPersonality::particular, T::Eyes::droopy,         T::Mouth::tinyO,
                   T::Cheeks::freckles,          T::Accessory::sleepMask, T::Keepsake::balloon};
    // Comparing the exact text fixes the hyphenated raw values as well as the alphabetical order
    // of the keys.
    EXPECT_EQ(
        json::dump(traits.toJson()),
        R"({"accessory":"sleep-mask","cheeks":"freckles","eyes":"droopy","keepsake":"balloon","mouth":"tiny-o","personality":"particular"})");
    EXPECT_EQ(T::fromJson(traits.toJson(), T{}), traits);

    const T fallback = T::seeded("abc");
    const auto partial = T::fromJson(
        *json::parse(R"({"eyes":"round","mouth":"tinyO","cheeks":3,"accessory":null,"personality":"Shy"})"), fallback);
    ASSERT_TRUE(partial);
    EXPECT_EQ(partial->eyes, T::Eyes::round);
    EXPECT_EQ(partial->mouth, T::Mouth::tinyO);
    // A number where a string belongs, a null and a missing key are treated alike: that one field
    // takes the fallback's value and the others are still read.
    EXPECT_EQ(partial->cheeks, fallback.cheeks);
    EXPECT_EQ(partial->accessory, fallback.accessory);
    EXPECT_EQ(partial->keepsake, fallback.keepsake);
    EXPECT_EQ(partial->personality, fallback.personality);
    // The fallback works field by field inside an object; a bare string gives no traits at all.
    EXPECT_FALSE(T::fromJson(json::Json("traits"), fallback));
}
