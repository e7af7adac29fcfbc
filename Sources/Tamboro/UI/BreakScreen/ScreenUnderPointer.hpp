#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Host/ScreenSpace.hpp"

namespace plumi {

// The first screen whose frame holds the pointer (both in y-up screen points,
// tested by the notes' rule, so a pointer on the line between two screens
// belongs to exactly one); else the main screen (the
// first of the list); nothing when there are no screens.
std::optional<platform::Screen> screenUnderPointer(const std::vector<platform::Screen>& screens,
                                                   std::optional<platform::Point> pointer);

// The pointer in y-up screen points, as the display reports it now; nothing
// without a display.
std::optional<platform::Point> currentPointer();

// Whether the display cannot say where the pointer is: through Xwayland,
// while the pointer is over none of the app's windows, the X server's
// pointer is where it last left an X window, not where the user points.
bool pointerUnknown();

// Asks the compositor where the pointer is, where it says (KWin), without
// waiting: `answer` gets it later on the main loop in y-up screen points, or
// nothing, while the returned token lives. A null token where there is no
// one to ask.
[[nodiscard]] std::shared_ptr<void> askCompositorPointer(std::function<void(std::optional<platform::Point>)> answer);

// The screen the user points at now: the screen under the pointer, else the
// main screen.
std::optional<platform::Screen> screenUnderMouse();

}  // namespace plumi
