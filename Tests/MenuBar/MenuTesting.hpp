#pragma once

// Shared by the menu-bar tests: fonts, renders to PNG beside the test
// executable, and states of the popover staged without an engine.

#include <filesystem>
#include <iostream>
#include <string>

#include <gtest/gtest.h>

#include "../Design/DesignTestSupport.hpp"
#include "Support/RendersFolder.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"

namespace menutest {

using namespace plumi;
using namespace plumi::design::testing;

// Where renders go: a folder beside the test executable (build/Tests).
inline std::filesystem::path outputFolder() { return testsupport::rendersFolder("MenuBarRenders"); }

inline const Time renderTime = Time{820000000};

// An environment with a fixed clock, so mascots draw the same every run.
inline platform::Environment fixedEnvironment(platform::ColorScheme colors = platform::ColorScheme::light) {
    return scheme(colors).with(plumiClockKey, std::optional<PlumiClock>(PlumiClock{renderTime, renderTime - 3}));
}

inline void writePNG(const platform::Image& image, const std::string& name) {
    const auto path = outputFolder() / name;
    std::string error;
    ASSERT_TRUE(image.writePNG(path, &error)) << error;
    std::cout << "wrote " << path.string() << "\n";
}

}  // namespace menutest
