#pragma once

#include <memory>
#include <optional>

#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"
#include "Tamboro/Plumi/WindowSight.hpp"

namespace plumi {

// Where a view sits on screen, for the pointer gaze: the window it was last
// laid out in (held weakly) and its frame there.
class ScreenAnchor {
public:
    // The view's bounds in screen points (y growing upwards); nothing while
    // the view is in no window or its window is gone.
    std::optional<platform::Rect> frameOnScreen() const;
    std::shared_ptr<ViewWindow> window() const { return window_.lock(); }

    // Called by the anchor view each time it is laid out.
    void update(const std::shared_ptr<ViewWindow>& window, const platform::Rect& frameInWindow);

private:
    std::weak_ptr<ViewWindow> window_;
    std::optional<platform::Rect> frameInWindow_;
};

// An empty view that fills what it is offered and, on every layout, tells
// `anchor` its frame and the window it is in. It draws nothing and takes no
// hits.
class ScreenAnchorView : public platform::View {
public:
    explicit ScreenAnchorView(std::shared_ptr<ScreenAnchor> anchor);
};

}  // namespace plumi
