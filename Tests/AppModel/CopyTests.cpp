#include <gtest/gtest.h>

#include <set>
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
        {"2026-12-18", "Someone new is here"},    // five more than 2026-12-13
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
    // Every everyday flavor has its own line, no two alike, and the note
    // says it with the shared tail; the special ones have none.
    std::set<std::string> seen;
    for (const PlumiBase base : dailyBases()) {
        ASSERT_TRUE(Copy::arrivals().contains(base)) << rawValue(base);
        const std::string& first = Copy::arrivals().at(base);
        EXPECT_TRUE(seen.insert(first).second) << "repeated line " << first;
        EXPECT_FALSE(first.empty());
        EXPECT_EQ(first.back(), '.') << first;
        EXPECT_EQ(Copy::arrival(dayOf("2026-12-13", base)).line, first + tail) << rawValue(base);
    }
    for (const PlumiBase base : specialBases()) EXPECT_FALSE(Copy::arrivals().contains(base)) << rawValue(base);
    // A sample line as it stands, so a slip in the words shows too.
    EXPECT_EQ(Copy::arrivals().at(PlumiBase::ramune), "A ramune clump fizzed in.");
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
