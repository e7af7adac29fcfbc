#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/Handles.hpp"
#include "Platform/Host/FrameBuffer.hpp"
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

// One frame drawn into a window's frame buffer.
struct BufferedFrame {
    std::unique_ptr<ViewLayout> layout;
    bool partial = false;  // only where things move was drawn
    // The last layout was carried on to this frame's time, not made anew:
    // nothing but what animates changed in it.
    bool carriedOn = false;
};

// Lays out `root` at `time` and draws it into `buffer` as a window host
// does. `before` is the layout of the frame the buffer holds when nothing
// but time passed since (same view, model, size and scale): then only the
// areas where either layout animates are drawn anew, unless something else
// moved or they cover most of the window. Without it the whole frame is drawn.
BufferedFrame drawViewFrame(FrameBuffer& buffer, const ViewLayout* before, const View& root, Size size, double scale,
                            Time time, const Environment& environment, ViewStateStore& state, ViewResources& resources);

// The frame after `last`, the layout of the frame the buffer holds, when
// nothing but time passed since (same view, model, size and scale): that
// layout is carried on to `time` (only what animates is made again) and
// drawn where it changed. When it cannot be, `root` is asked for the view
// and laid out whole, as drawViewFrame does.
BufferedFrame drawViewFrameAfter(FrameBuffer& buffer, std::unique_ptr<ViewLayout> last,
                                 const std::function<View()>& root, Size size, double scale, Time time,
                                 const Environment& environment, ViewStateStore& state, ViewResources& resources);

}  // namespace plumi::platform
