#pragma once

#include <functional>
#include <optional>

#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// Draws content frame by frame until `until`, then once more at rest.
// `content` gets the frame's time while the motion runs and nothing once it
// is over (so a view whose end is already past draws at rest at once). A
// fixed clock in the environment always wins: the content gets its `now`,
// running or not. While it runs the host draws up to 60 frames a second;
// at rest it costs nothing per frame. A later `until` runs it again.
platform::View motionFrames(Time until, std::function<platform::View(std::optional<Time>)> content);

}  // namespace plumi
