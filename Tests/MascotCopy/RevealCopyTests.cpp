/*
 * Checks the two texts shown when a rest reveals something new: revealAnnouncement, a short
 * headline that may be absent, and revealDetail, a sentence that is there for the rest counts
 * tried here. Both go by the number of rests, steps one to six, with traits choosing the wording
 * at some steps. The last test counts distinct lines over the full enums to catch a trait that
 * shares its text with another.
 */
#include <gtest/gtest.h>

#include <set>

#include "CopyFixtures.hpp"
#include "Tamboro/Plumi/RevealCopy.hpp"

using namespace plumi;
using namespace copytest;
using Accessory = PlumiTraits::Accessory;
using Cheeks = PlumiTraits::Cheeks;
using Keepsake = PlumiTraits::Keepsake;
using Personality = PlumiPersonality;

namespace {
PlumiDay grown(std::int64_t rests, Personality personality = Personality::curious, Keepsake keepsake = Keepsake::tea,
               Accessory accessory = Accessory::beret, Cheeks cheeks = Cheeks::blush) {
    return day("2026-12-15", rests, traits(personality, keepsake, accessory, cheeks));
}
}  // namespace

TEST(RevealCopy, AnnouncementPerRevealedStep) {
    struct Case {
        PlumiDay day;
        std::optional<std::string> text;
    };
    // Zero and negative rests reveal nothing and give no headline. At step four the cheeks pick
    // the text, and counts past six, such as 11, keep the keepsake headline.
    const std::vector<Case> cases = {
        {grown(0), std::nullopt},
        {grown(-2), std::nullopt},
        {grown(1), "Little eyes!"},
        {grown(2), "A first expression!"},
        {grown(3), "Tiny bean paws!"},
        {grown(4, Personality::curious, Keepsake::tea, Accessory::bow, Cheeks::freckles), "Hello, freckles!"},
        {grown(4, Personality::curious, Keepsake::tea, Accessory::bow, Cheeks::blush), "A little blush!"},
        {grown(5), "A signature look!"},
        {grown(6), "A little keepsake!"},
        {grown(11), "A little keepsake!"},
    };
    for (const Case& c : cases) EXPECT_EQ(revealAnnouncement(c.day), c.text) << c.day.rests;
}

TEST(RevealCopy, DetailFollowsStepAndTrait) {
    struct Case {
        PlumiDay day;
        std::string text;
    };
    // Unlike the headline, the detail falls back to a sentence at zero or below. Personality words
    // steps two and three, cheeks step four, accessory step five and keepsake step six; after
    // that, as with 7 and 20, personality takes over again.
    const std::vector<Case> cases = {
        {grown(0, Personality::shy), "Plumi is proud of you."},
        {grown(-1, Personality::shy), "Plumi is proud of you."},
        {grown(2, Personality::dreamy), "A face for a very busy daydreamer."},
        {grown(3, Personality::playful), "Two tiny paws. Unlimited waving potential."},
        {grown(3, Personality::particular), "Two paws. Everything can be put in order."},
        {grown(4, Personality::caring, Keepsake::tea, Accessory::bow, Cheeks::freckles),
         "A few freckles. Quite the finishing touch."},
        {grown(4, Personality::caring, Keepsake::tea, Accessory::bow, Cheeks::blush),
         "Just a little blush. Nothing to see here."},
        {grown(5, Personality::curious, Keepsake::tea, Accessory::strawHat), "A tiny hat with big picnic energy."},
        {grown(5, Personality::curious, Keepsake::tea, Accessory::sleepMask), "A sleep mask. Do not disturb."},
        {grown(6, Personality::curious, Keepsake::balloon), "A balloon. Holding on very tightly."},
        {grown(6, Personality::curious, Keepsake::daruma), "A daruma. One eye filled in: a wish is underway."},
        {grown(7, Personality::shy), "Another moment together. Getting quite comfortable now."},
        {grown(20, Personality::caring), "Another little moment of looking after each other."},
    };
    for (const Case& c : cases) EXPECT_EQ(revealDetail(c.day), c.text) << c.day.rests;
}

TEST(RevealCopy, EyesLineIsTheSameForEveryPersonality) {
    for (Personality personality : EnumCases<Personality>::all)
        EXPECT_EQ(revealDetail(grown(1, personality)), "Eyes acquired. Opinions pending.");
}

TEST(RevealCopy, EveryTraitHasItsOwnLine) {
    std::set<std::string> accessoryLines, keepsakeLines, personalityLines;
    for (Accessory accessory : EnumCases<Accessory>::all)
        accessoryLines.insert(revealDetail(grown(5, Personality::curious, Keepsake::tea, accessory)));
    for (Keepsake keepsake : EnumCases<Keepsake>::all)
        keepsakeLines.insert(revealDetail(grown(6, Personality::curious, keepsake)));
    for (Personality personality : EnumCases<Personality>::all)
        for (std::int64_t rests : {2, 3, 7}) personalityLines.insert(revealDetail(grown(rests, personality)));
    // Equal lines collapse in a set, so a size equal to the number of cases means no two share a
    // line. A new accessory or keepsake needs a new count here.
    EXPECT_EQ(accessoryLines.size(), 15u);
    EXPECT_EQ(keepsakeLines.size(), 11u);
    // Six personalities at three rest counts, 2, 3 and 7, give 6 x 3 = 18.
    EXPECT_EQ(personalityLines.size(), 18u);
}
