#pragma once

#include <string>
#include <vector>

#include "Platform/Color.hpp"
#include "Platform/View/View.hpp"

namespace plumi {

// A fake busy work screen (a dark code editor or a light document) that the
// review stills put behind notes, so they show how a note sits over work.
struct BusyScreen {
    bool dark = false;
    int rows = 0;
    int words = 0;

    static const std::vector<std::string>& vocabulary();
    // Line `row`: word k is the vocabulary entry (7 row + 5 k) mod 22.
    static std::string line(int row, int words);
    static platform::Color lineColor(bool dark, int row);
    // The dark screen's ground, sRGB (30, 31, 41).
    static constexpr std::uint32_t darkGround = 0x1E1F29;
    static constexpr double fontSize = 13;

    platform::View body() const;
    // Identity of line `row`, for inspection.
    static std::string lineId(int row) { return "busy.line." + std::to_string(row); }
};

}  // namespace plumi
