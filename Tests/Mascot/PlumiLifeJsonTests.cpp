/*
 * Checks how a whole life is saved as JSON and loaded again, from a fresh one to old and damaged
 * forms. The reader goes through the days by key, and the path to an entry seeds the trait fields
 * it cannot read. Unknown keys, nulls for optional fields and unreadable trait fields are let
 * through. A wrong type in the life itself or in one of its days makes the whole life unreadable.
 */
#include <gtest/gtest.h>

#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

using namespace plumi;

namespace {

// Fills every field the round trip should keep. One day takes seeded traits and the other explicit
// ones, with multi-word values such as tinyO that need hyphens when written. The seen recaps are
// present but empty on purpose.
PlumiLife sampleLife() {
    PlumiLife life;
    life.days.insert_or_assign("2026-01-05", PlumiDay("2026-01-05", PlumiBase::thaiTea, std::nullopt, 4, 1, 3));
    life.days.insert_or_assign("2026-01-06",
                               PlumiDay("2026-01-06", PlumiBase::blackSesame,
                                        PlumiTraits{PlumiPersonality::caring, PlumiTraits::Eyes::droopy,
                                                    PlumiTraits::Mouth::tinyO, PlumiTraits::Cheeks::blush,
                                                    PlumiTraits::Accessory::partyHat, PlumiTraits::Keepsake::onigiri},
                                        0, 0, 3));
    life.name = "Mochi";
    life.announcedRecaps = std::vector<std::string>{"week-2026-01-05"};
    life.seenRecaps = std::vector<std::string>{};
    life.greetedDay = "2026-01-06";
    life.welcomed = true;
    return life;
}

}  // namespace

TEST(PlumiLifeJson, FreshLife) {
    const PlumiLife fresh = PlumiLife::fresh();
    EXPECT_TRUE(fresh.days.empty());
    EXPECT_EQ(fresh.name, "Plumi");
    // Unset optional fields and a false welcomed are left out, so only the two required keys
    // remain.
    EXPECT_EQ(json::dump(fresh.toJson()), R"({"days":{},"name":"Plumi"})");
    EXPECT_EQ(PlumiLife::fromJson(fresh.toJson()), fresh);
}

TEST(PlumiLifeJson, RoundTripKeepsEveryFieldAndEmptyListsDifferFromAbsent) {
    const PlumiLife life = sampleLife();
    const std::string text = json::dump(life.toJson());
    EXPECT_TRUE(text.starts_with(R"({"announcedRecaps":["week-2026-01-05"],"days":{"2026-01-05":)"));
    // An empty list has to be written, since leaving it out would read back as absent.
    EXPECT_NE(text.find(R"("seenRecaps":[])"), std::string::npos);
    EXPECT_NE(text.find(R"("mouth":"tiny-o")"), std::string::npos);
    EXPECT_NE(text.find(R"("accessory":"party-hat")"), std::string::npos);
    // Goes through text rather than handing over the JSON value, so writing and parsing are
    // covered too.
    const auto back = PlumiLife::fromJson(*json::parse(text));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, life);

    PlumiLife absent = life;
    // Equality has to tell an unset list from an empty one, or the round trip above could lose the
    // difference unnoticed.
    absent.seenRecaps.reset();
    EXPECT_NE(absent, life);
}

TEST(PlumiLifeJson, OldFormsAndTolerantTraits) {
    // The three days cover no traits at all, traits that are all unreadable, and traits that are
    // partly given. The third spells its mouth tinyO, which is read just like the tiny-o the
    // writer produces.
    const auto life = PlumiLife::fromJson(*json::parse(R"({
        "name": "Plumi", "greetedDay": null, "extra": 1,
        "days": {
            "2026-01-05": {"day": "2026-01-05", "base": "Plain", "rests": 2},
            "2026-01-06": {"day": "2026-01-06", "base": "kuri", "traits": {"eyes": 3, "mouth": "nope"}},
            "2026-01-07": {"day": "2026-01-07", "base": "kuri", "traits": {"mouth": "tinyO", "eyes": "droopy"}}
        }})"));
    ASSERT_TRUE(life);
    EXPECT_FALSE(life->welcomed);
    EXPECT_FALSE(life->greetedDay);
    EXPECT_FALSE(life->announcedRecaps);
    const PlumiDay& first = life->days.at("2026-01-05");
    EXPECT_EQ(first.base, PlumiBase::vanilla);
    EXPECT_EQ(first.spriteVersion, 1);
    // Without a traits object the seed is the day itself; with one, as in the next check, it is
    // the joined path.
    EXPECT_EQ(first.traits, PlumiTraits::seeded("2026-01-05"));
    EXPECT_EQ(life->days.at("2026-01-06").traits, PlumiTraits::seeded("days2026-01-06traits"));
    const PlumiDay& third = life->days.at("2026-01-07");
    EXPECT_EQ(third.traits.mouth, PlumiTraits::Mouth::tinyO);
    EXPECT_EQ(third.traits.eyes, PlumiTraits::Eyes::droopy);
    // Missing fields are filled one at a time from the path's seed, so the mouth and eyes that
    // could be read stay as they are.
    EXPECT_EQ(third.traits.personality, PlumiTraits::seeded("days2026-01-07traits").personality);

    const std::string written = json::dump(life->toJson());
    // A false welcomed is the same as an absent one and is not written.
    EXPECT_EQ(written.find("welcomed"), std::string::npos);
    EXPECT_NE(written.find(R"("spriteVersion":1)"), std::string::npos);
}

TEST(PlumiLifeJson, StrictPartsMakeTheFileUnreadable) {
    // Both days and name are required, even when empty or default. A list is checked down to its
    // elements, and the two entries with a bad day show that one such day spoils the whole life.
    const char* bad[] = {
        R"({"name":"Plumi"})",
        R"({"days":{}})",
        R"({"days":[],"name":"Plumi"})",
        R"({"days":{},"name":5})",
        R"({"days":{},"name":"Plumi","welcomed":"yes"})",
        R"({"days":{},"name":"Plumi","announcedRecaps":"week"})",
        R"({"days":{},"name":"Plumi","seenRecaps":[1]})",
        R"({"days":{},"name":"Plumi","greetedDay":20260105})",
        R"({"days":{"2026-01-05":{"day":"2026-01-05","base":7}},"name":"Plumi"})",
        R"({"days":{"2026-01-05":{"day":"2026-01-05","base":"plain","traits":[]}},"name":"Plumi"})",
        R"("plumi")",
    };
    for (const char* text : bad) EXPECT_FALSE(PlumiLife::fromJson(*json::parse(text))) << text;
}

// The map key and the day inside the entry may disagree, and neither is corrected. Lookups go by
// the key, 2026-01-05 here, while the entry goes on saying 2026-01-04.
TEST(PlumiLifeJson, KeyAndDayValueAreReadIndependently) {
    const auto life = PlumiLife::fromJson(
        *json::parse(R"({"name":"Plumi","days":{"2026-01-05":{"day":"2026-01-04","base":"yuzu"}}})"));
    ASSERT_TRUE(life);
    ASSERT_EQ(life->days.count("2026-01-05"), 1u);
    EXPECT_EQ(life->days.at("2026-01-05").day, "2026-01-04");
}
