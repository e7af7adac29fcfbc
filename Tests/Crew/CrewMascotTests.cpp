#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "CrewFixtures.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Crew/CrewMascot.hpp"

using namespace crew;

// Mascots that come on screen at different moments (the shelf's at once, the
// story's when a day is picked) start their moods on one grid of frame steps,
// so the window wakes once per step for all of them.
TEST(CrewMascot, MoodsStartOnOneStepGrid) {
    const Time first = at(2026, 12, 16, 15);
    const PlumiViewInputs inputs{plumiOn(first, 6), PlumiMood::celebrate, std::nullopt, true, std::nullopt, false};
    std::vector<Time> starts;
    for (const double later : {0.0, 0.0123, 0.4, 7.519, 61.2}) {
        const Time shown = first + later;
        auto state = std::make_shared<PlumiViewState>();
        platform::ViewResources resources(standingClock(shown));
        platform::ViewLayout layout(crewMascot(inputs, state).frame(platform::FrameSpec{100.0, 100.0}), {100, 100},
                                    shown, resources);
        // Already started: the time asked for here is ignored.
        const Time start = state->moodStart(shown + 100);
        EXPECT_LE(start - shown, 1e-6) << later;
        EXPECT_LT(shown - start, 1.0 / 30 + 1e-6) << later;
        starts.push_back(start);
    }
    for (const Time start : starts) {
        const double steps = (start - starts.front()) * 30;
        EXPECT_NEAR(steps, std::round(steps), 1e-4);
    }
}
