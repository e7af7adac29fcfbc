#pragma once

#include <memory>

#include "Platform/Geometry.hpp"
#include "Platform/Handles.hpp"
#include "Platform/View/Environment.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/ViewStateStore.hpp"

namespace plumi::platform {

class ViewResources;

// Lays out `root` at `time` and draws it onto `cr` (points, y down) the way
// a window host draws one frame: the window is visible, the view state is
// the host's, and both caches end their frame afterwards.
std::unique_ptr<ViewLayout> drawViewFrame(cairo_t* cr, const View& root, Size size, double scale, Time time,
                                          const Environment& environment, ViewStateStore& state,
                                          ViewResources& resources);

}  // namespace plumi::platform
