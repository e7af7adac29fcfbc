#pragma once

#include <memory>
#include <utility>

#include "Platform/Host/FrameDrawing.hpp"
#include "ViewKitTestSupport.hpp"

namespace plumi::platform::testing {

// A host's frames of one window into a frame buffer, as a window draws them:
// whole, or carrying the last layout on when only time passed. It keeps the
// buffer, the last layout and the view state a host keeps.
struct HostFrames {
    Size size;
    FrameBuffer buffer;
    std::unique_ptr<ViewLayout> layout;
    ViewStateStore state;
    bool lastPartial = false;

    explicit HostFrames(Size windowSize) : size(windowSize) {}

    BufferedFrame draw(const View& view, Time at, bool onlyTimePassed) {
        BufferedFrame frame = onlyTimePassed ? drawViewFrameAfter(
                                                   buffer, std::move(layout), [&] { return view; }, size, 2, at,
                                                   Environment{}, state, sharedResources())
                                             : drawViewFrame(buffer, nullptr, view, size, 2, at, Environment{}, state,
                                                             sharedResources());
        layout = std::move(frame.layout);
        lastPartial = frame.partial;
        return frame;
    }
};

}  // namespace plumi::platform::testing
