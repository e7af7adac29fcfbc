#pragma once

#include <array>

#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"

namespace plumi::promo {

// A fake arrow pointer on a 40 x 50 point box with its tip at (4, 2);
// scenes move it by offsetting the box. Pressed, it shrinks toward its
// top-left corner like a click.
struct Cursor {
    bool pressed = false;

    static constexpr platform::Size box{40, 50};
    static constexpr double pressedScale = 0.85;
    // The outline, points from the box's top-left corner; the first is the tip.
    static constexpr std::array<platform::Point, 7> outline{{
        {4, 2},
        {4, 38},
        {13, 29},
        {20, 45},
        {27, 42},
        {20, 27},
        {32, 27},
    }};

    // Where the tip is drawn, from the box's top-left corner.
    platform::Point tip() const;
    platform::View view() const;
};

}  // namespace plumi::promo
