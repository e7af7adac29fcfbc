/*
 * Pins down the fixed tables behind the mascot's flavors, gestures and personalities, and the text
 * forms used to store them. Some values are compared with literals, others with a rule run over a
 * whole list of cases, so an added, renamed or reordered case shows up here. Raw values are the
 * stored spelling, and flavor names follow from them. The size and order of the flavor lists
 * matter beyond this test, because the daily flavor is drawn by index.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "PlumiCore/Mascot/PlumiTraits.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

using namespace plumi;

TEST(PlumiBase, RawValuesHyphenateAndRoundTrip) {
    EXPECT_EQ(rawValue(PlumiBase::blackSesame), "black-sesame");
    EXPECT_EQ(rawValue(PlumiBase::thaiTea), "thai-tea");
    EXPECT_EQ(fromRawValue<PlumiBase>("black-sesame"), PlumiBase::blackSesame);
    // The lookup is exact: the identifier's spelling, the display name and a capitalized raw value
    // all give nothing.
    EXPECT_FALSE(fromRawValue<PlumiBase>("blackSesame"));
    EXPECT_FALSE(fromRawValue<PlumiBase>("Thai Tea"));
    EXPECT_FALSE(fromRawValue<PlumiBase>("Plain"));
    // This also catches two flavors sharing a raw value, since the lookup could return only one of
    // them.
    for (PlumiBase base : allCases<PlumiBase>()) EXPECT_EQ(fromRawValue<PlumiBase>(rawValue(base)), base);
    EXPECT_EQ(allCases<PlumiBase>().size(), 26u);
}

TEST(PlumiBase, NamesFollowTheRawValueExceptThreeFixedOnes) {
    EXPECT_EQ(name(PlumiBase::mame), "Mame");
    EXPECT_EQ(name(PlumiBase::blackSesame), "Black Sesame");
    EXPECT_EQ(name(PlumiBase::thaiTea), "Thai Tea");
    for (PlumiBase base : allCases<PlumiBase>()) {
        // Capitalizing one letter cannot turn a hyphen into a space and a second capital, so these
        // two are checked against literals above.
        if (base == PlumiBase::blackSesame || base == PlumiBase::thaiTea) continue;
        std::string expected(rawValue(base));
        // Works for raw values that start with a lower-case ASCII letter: 'm' - 'a' + 'A' is 'M',
        // so mame becomes Mame.
        expected[0] = static_cast<char>(expected[0] - 'a' + 'A');
        EXPECT_EQ(name(base), expected);
    }
}

// Text that matches no raw value still decodes, so one unknown flavor does not cost a whole stored
// day. Plain with a capital is such a text and gives vanilla, not plain. A number or null is the
// wrong type and gives no value.
TEST(PlumiBase, DecodingAnUnknownFlavorGivesVanillaButANonStringFails) {
    EXPECT_EQ(plumiBaseFromJson(json::Json("Plain")), PlumiBase::vanilla);
    EXPECT_EQ(plumiBaseFromJson(json::Json("thai-tea")), PlumiBase::thaiTea);
    EXPECT_FALSE(plumiBaseFromJson(json::Json(3)));
    EXPECT_FALSE(plumiBaseFromJson(json::Json()));
    EXPECT_EQ(toJson(PlumiBase::blackSesame), json::Json("black-sesame"));
}

// The two lists add up to the 26 cases: 18 daily and 8 special. The first entry matters because a
// draw of 0 from the full daily list yields plain.
TEST(PlumiBase, DailyAndSpecialSplitTheCases) {
    const auto& daily = dailyBases();
    ASSERT_EQ(daily.size(), 18u);
    EXPECT_EQ(daily.front(), PlumiBase::plain);
    EXPECT_EQ(daily.back(), PlumiBase::matcha);
    const auto& special = specialBases();
    ASSERT_EQ(special.size(), 8u);
    EXPECT_EQ(special.front(), PlumiBase::vanilla);
    EXPECT_EQ(special.back(), PlumiBase::thaiTea);
    for (PlumiBase base : special) EXPECT_TRUE(isSpecial(base));
}

// Being alike does not carry over from pair to pair: kinako resembles both yuzu and hojicha, but
// those two do not resemble each other. Flavors therefore cannot simply be sorted into separate
// groups.
TEST(PlumiBase, LookAlikes) {
    const std::tuple<PlumiBase, PlumiBase, bool> cases[] = {
        {PlumiBase::kinako, PlumiBase::yuzu, true},      // tan, yellow
        {PlumiBase::kinako, PlumiBase::hojicha, true},   // tan, brown
        {PlumiBase::yuzu, PlumiBase::hojicha, false},    // yellow, brown
        {PlumiBase::sakura, PlumiBase::azuki, true},     // pink, rose
        {PlumiBase::thaiTea, PlumiBase::mango, true},    // orange, yellow
        {PlumiBase::matcha, PlumiBase::yomogi, true},    // same tone
        {PlumiBase::matcha, PlumiBase::ramune, false},   // green, aqua
        {PlumiBase::plain, PlumiBase::coconut, true},    // both white
        {PlumiBase::thaiTea, PlumiBase::kinako, false},  // orange, tan
        {PlumiBase::azuki, PlumiBase::hojicha, false},   // rose, brown
        {PlumiBase::taro, PlumiBase::blueberry, false},  // lavender, blue
    };
    for (const auto& [a, b, alike] : cases) {
        // Both directions are asked, because callers may pass yesterday's flavor on either side.
        EXPECT_EQ(looksLike(a, b), alike) << rawValue(a) << " / " << rawValue(b);
        EXPECT_EQ(looksLike(b, a), alike) << rawValue(b) << " / " << rawValue(a);
    }
    for (PlumiBase base : allCases<PlumiBase>()) EXPECT_TRUE(looksLike(base, base));
}

TEST(PlumiGesture, TimingsAndSillyLists) {
    // Exact comparison of doubles is fine here because the values are plain constants and no
    // arithmetic is expected.
    EXPECT_EQ(duration(PlumiGesture::sway), 2.8);
    EXPECT_EQ(peak(PlumiGesture::nod), 0.18);
    EXPECT_EQ(peak(PlumiGesture::peek), 0.58);
    EXPECT_EQ(rawValue(PlumiGesture::okay), "okay");
    EXPECT_EQ(allCases<PlumiGesture>().size(), 16u);
    for (PlumiGesture g : sillyGesturesWithoutPaws()) EXPECT_FALSE(needsPaws(g)) << rawValue(g);
    ASSERT_EQ(sillyGestures().size(), 12u);
    for (PlumiGesture g : sillyGestures()) {
        // The pawless gestures are spelled out, so any other entry in the silly list has to need
        // paws.
        const bool pawless = g == PlumiGesture::spin || g == PlumiGesture::flop || g == PlumiGesture::giggle ||
                             g == PlumiGesture::dizzy || g == PlumiGesture::okay;
        EXPECT_EQ(needsPaws(g), !pawless) << rawValue(g);
    }
}

// Samples one or two entries from each lookup, so a shifted row or a swapped column is likely to
// show.
TEST(PlumiPersonality, Table) {
    EXPECT_EQ(name(PlumiPersonality::particular), "Particular");
    EXPECT_EQ(expression(PlumiPersonality::dreamy), PlumiExpression::sleepy);
    EXPECT_EQ(gesture(PlumiPersonality::caring), PlumiGesture::bow);
    EXPECT_EQ(greeting(PlumiPersonality::shy), PlumiGesture::peek);
    EXPECT_EQ(quirk(PlumiPersonality::caring), "Always makes room for a neighbor.");
    EXPECT_EQ(favoriteKeepsake(PlumiPersonality::caring), PlumiTraits::Keepsake::lantern);
    EXPECT_EQ(favoriteKeepsake(PlumiPersonality::playful), PlumiTraits::Keepsake::crane);
    EXPECT_EQ(fromRawValue<PlumiPersonality>("shy"), PlumiPersonality::shy);
    EXPECT_FALSE(fromRawValue<PlumiPersonality>("Shy"));
    EXPECT_EQ(fromRawValue<PlumiExpression>("wink"), PlumiExpression::wink);
}
