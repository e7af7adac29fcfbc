// The break windows draw again as the property rows say they show each
// property: every row is tried, so a property added later is covered by its
// row alone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BreakScreenSupport.hpp"
#include "Tamboro/App/ModelProperty.hpp"

namespace plumi {
namespace breakrows {

using breaktest::Stage;

// Each window's redraws so far.
std::vector<int> invalidations(const Stage& s) {
    std::vector<int> counts;
    for (const auto* window : s.display.made) counts.push_back(window->invalidations);
    return counts;
}

// Whether announcing `property` redrew every break window (false when it
// redrew none; the test fails when it redrew only some).
bool redrawsOn(Stage& s, ModelProperty property) {
    const std::vector<int> before = invalidations(s);
    s.model().registrar().announce(property);
    std::size_t redrawn = 0;
    for (std::size_t i = 0; i < before.size(); ++i)
        if (s.display.made[i]->invalidations > before[i]) ++redrawn;
    EXPECT_TRUE(redrawn == 0 || redrawn == before.size()) << redrawn << " of " << before.size();
    return redrawn > 0;
}

TEST(BreakWindowsFollowTheRows, EachPropertyRedrawsTheWindowsAsItsRowSays) {
    for (const ModelPropertyRow& row : modelPropertyRows) {
        SCOPED_TRACE("property " + std::to_string(static_cast<int>(row.property)));
        Stage s;
        s.startBreak(BreakKind::short_, 120);
        ASSERT_EQ(s.controller->windows().size(), 2u);
        // An announcement within the day the windows show.
        EXPECT_EQ(redrawsOn(s, row.property), row.breakScreen == BreakScreenSight::shown);
        if (row.breakScreen != BreakScreenSight::dayOnly) continue;
        // The model's time on the next day: the windows show the new day,
        // once.
        const std::vector<int> before = invalidations(s);
        s.model().setNow(s.model().now() + 24 * 3600);
        s.model().registrar().announce(row.property);
        const std::vector<int> after = invalidations(s);
        for (std::size_t i = 0; i < after.size(); ++i) EXPECT_GT(after[i], before[i]) << "window " << i;
        EXPECT_FALSE(redrawsOn(s, row.property)) << "the new day was shown already";
    }
}

}  // namespace breakrows
}  // namespace plumi
