#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/History/DaySummary.hpp"
#include "PlumiCore/Mascot/Recap.hpp"

using namespace plumi;

// Day counts read from a file may be as large as a count can be: a week of
// them adds up to the largest count, never to a wrapped-round one.
TEST(RecapSums, CountsNearTheLargestStopThereInsteadOfWrapping) {
    constexpr std::int64_t most = std::numeric_limits<std::int64_t>::max();
    const Calendar calendar("UTC", "de_DE");
    DaySummaries days;
    for (const char* key : {"2026-12-14", "2026-12-15", "2026-12-16"}) {
        DaySummary day(key);
        day.completed = most - 1;
        day.skipped = most;
        day.natural = most / 2 + 1;
        days.emplace(key, day);
    }
    const Recap recap = Recap::containing(*parseISO8601("2026-12-16T15:00:00Z"), Recap::Period::week, PlumiLife(), days,
                                          calendar);
    EXPECT_EQ(recap.completed, most);
    EXPECT_EQ(recap.skipped, most);
    EXPECT_EQ(recap.natural, most);
    ASSERT_TRUE(recap.completionRate().has_value());
    EXPECT_NEAR(*recap.completionRate(), 0.5, 1e-9);
}
