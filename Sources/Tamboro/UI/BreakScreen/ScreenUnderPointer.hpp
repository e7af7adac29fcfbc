#pragma once

#include <optional>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Host/ScreenSpace.hpp"

namespace plumi {

// Whether a pointer position lies in a screen frame, both in y-up screen
// points: the left and top edges count, the right and bottom edges do not,
// so a pointer on the line between two screens belongs to exactly one.
bool pointerIn(const platform::Rect& frame, platform::Point pointer);

// The first screen whose frame holds the pointer; else the main screen (the
// first of the list); nothing when there are no screens.
std::optional<platform::Screen> screenUnderPointer(const std::vector<platform::Screen>& screens,
                                                   std::optional<platform::Point> pointer);

// The pointer in y-up screen points, as the display reports it now; nothing
// without a display.
std::optional<platform::Point> currentPointer();

// The screen the user points at now: the screen under the pointer, else the
// main screen.
std::optional<platform::Screen> screenUnderMouse();

}  // namespace plumi
