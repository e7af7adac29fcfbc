#include <gtest/gtest.h>

#include <string>

#include "Tamboro/App/Copy.hpp"

using namespace plumi;

namespace {

PlumiDay dayOf(const char* key, PlumiBase base) { return PlumiDay(key, base, std::nullopt, 0, 0, 3); }

const std::string tail = " Take a break to help it open its eyes.";

}  // namespace

TEST(ArrivalCopy, TitleFollowsTheDayKeysScalarSum) {
    // "2026-12-13" sums to 491, so seed mod 5 is 1.
    struct Case {
        const char* key;
        const char* title;
    };
    const Case cases[] = {
        {"2026-12-13", "Someone new is here"},
        {"2026-12-14", "Today's Plumi says hi"},
        {"2026-12-15", "A fresh Plumi, just for today"},
        {"2026-12-16", "A little clump showed up"},
        {"2026-12-17", "A new Plumi rolled in"},
        {"2026-12-18", "Someone new is here"},  // five more than 2026-12-13
        {"2027-01-01", "Today's Plumi says hi"},  // sums to 487
    };
    for (const auto& c : cases) EXPECT_EQ(Copy::arrival(dayOf(c.key, PlumiBase::plain)).title, c.title) << c.key;
}

TEST(ArrivalCopy, TitleDoesNotDependOnTheFlavor) {
    const std::string title = Copy::arrival(dayOf("2026-12-13", PlumiBase::plain)).title;
    for (const PlumiBase base : EnumCases<PlumiBase>::all)
        EXPECT_EQ(Copy::arrival(dayOf("2026-12-13", base)).title, title) << rawValue(base);
}

TEST(ArrivalCopy, EverydayFlavorLines) {
    const std::pair<PlumiBase, const char*> cases[] = {
        {PlumiBase::plain, "A plain little clump, soft as a cloud."},
        {PlumiBase::sakura, "A sakura clump drifted in with the petals."},
        {PlumiBase::kinako, "A kinako clump rolled in, dusted and toasty."},
        {PlumiBase::isobe, "An isobe clump showed up, wrapped in nori."},
        {PlumiBase::yuzu, "A yuzu clump bounced in, bright and zesty."},
        {PlumiBase::azuki, "An azuki clump arrived, sweet beans and all."},
        {PlumiBase::imo, "An imo clump waddled in, warm as a sweet potato."},
        {PlumiBase::yomogi, "A yomogi clump came in from the meadow."},
        {PlumiBase::ramune, "A ramune clump fizzed in."},
        {PlumiBase::hojicha, "A hojicha clump arrived, smelling of roasted tea."},
        {PlumiBase::mame, "A mame clump showed up, sprinkled with beans."},
        {PlumiBase::kuri, "A kuri clump rolled in from the chestnut trees."},
        {PlumiBase::strawberry, "A strawberry clump showed up, a little blushy."},
        {PlumiBase::mitarashi, "A mitarashi clump arrived, glazed and glossy."},
        {PlumiBase::hanami, "A hanami clump came in wearing three colors."},
        {PlumiBase::blackSesame, "A black sesame clump arrived, speckled and nutty."},
        {PlumiBase::peach, "A peach clump showed up, fuzzy and sweet."},
        {PlumiBase::matcha, "A matcha clump arrived, calm and green."},
    };
    for (const auto& [base, first] : cases) {
        EXPECT_EQ(Copy::arrival(dayOf("2026-12-13", base)).line, first + tail) << rawValue(base);
        EXPECT_EQ(Copy::arrivals().at(base), first);
    }
    // Every everyday flavor has its own line; the special ones have none.
    for (const PlumiBase base : dailyBases()) EXPECT_TRUE(Copy::arrivals().contains(base)) << rawValue(base);
    for (const PlumiBase base : specialBases()) EXPECT_FALSE(Copy::arrivals().contains(base)) << rawValue(base);
}

TEST(ArrivalCopy, SpecialFlavorsGetTheJustForTodayLine) {
    const std::pair<PlumiBase, const char*> cases[] = {
        {PlumiBase::thaiTea, "A special thai tea clump showed up, just for today."},
        {PlumiBase::vanilla, "A special vanilla clump showed up, just for today."},
        {PlumiBase::blueberry, "A special blueberry clump showed up, just for today."},
    };
    for (const auto& [base, first] : cases)
        EXPECT_EQ(Copy::arrival(dayOf("2026-12-13", base)).line, first + tail) << rawValue(base);
}
