// The developer-mode table is put together from the rows the tools, the
// system and the crew each keep beside their modes.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Tamboro/Tools/LaunchDecision.hpp"

using namespace plumi;

// A layer whose rows were not handed over, or were handed over twice, would
// leave a switch unknown or tested twice; the enum orders the switches.
TEST(ModeTable, EveryModeHasOneRowInSwitchOrder) {
    const auto modes = developerModes();
    ASSERT_EQ(modes.size(), static_cast<std::size_t>(DeveloperMode::diagnose) + 1);
    std::set<std::string> names;
    for (std::size_t i = 0; i < modes.size(); ++i) {
        EXPECT_EQ(static_cast<std::size_t>(modes[i].mode), i) << modes[i].name;
        EXPECT_NE(modes[i].run, nullptr) << modes[i].name;
        EXPECT_TRUE(names.insert(modes[i].name).second) << modes[i].name;
        EXPECT_EQ(&developerMode(modes[i].mode), &modes[i]) << modes[i].name;
    }
}
