#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Geometry.hpp"

namespace plumi::platform {

// A screen as the app's placement rules see it: frames in global screen
// points with the origin at the bottom-left corner of the first (primary)
// screen and y growing upwards.
struct Screen {
    Rect frame;
    Rect workArea;  // the frame less panels and docks
    double scale = 1;
    std::string name;
    friend bool operator==(const Screen&, const Screen&) = default;
};

// Converts between the app's y-up screen space and the display's y-down
// space (origin at the top left of the whole desktop). `primary` is the
// first screen's rectangle in the y-down space. This is the one place the
// conversion happens.
class ScreenSpace {
public:
    explicit ScreenSpace(Rect primaryDown) : primary_(primaryDown) {}

    Rect toDown(const Rect& up) const {
        return {up.x + primary_.x, primary_.y + primary_.height - up.y - up.height, up.width, up.height};
    }
    Rect toUp(const Rect& down) const {
        return {down.x - primary_.x, primary_.y + primary_.height - down.y - down.height, down.width, down.height};
    }
    Point pointToUp(Point down) const { return {down.x - primary_.x, primary_.y + primary_.height - down.y}; }
    Point pointToDown(Point up) const { return {up.x + primary_.x, primary_.y + primary_.height - up.y}; }

private:
    Rect primary_;
};

// The screens of the default display, primary first; empty without a display.
// They are read from the display once and kept until it says they changed.
std::vector<Screen> currentScreens();
// The conversion for the default display's current arrangement.
ScreenSpace currentScreenSpace();
// Counts the changes of the screens (their arrangement, size or work areas)
// the main loop has seen: what was worked out from them stands while this
// stays the same. Asks the display nothing.
std::uint64_t screenChanges();

}  // namespace plumi::platform
