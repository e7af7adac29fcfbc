/*
 * Records where a view was last laid out and turns that into screen coordinates on request. An
 * invisible layout node writes its window and bounds into a shared anchor when it is placed, and
 * callers ask the anchor afterwards, so an answer reflects the last placement but the window's
 * current position.
 */
#include "Tamboro/Plumi/PlumiViewAnchor.hpp"

#include "Platform/View/ViewNode.hpp"

namespace plumi {

std::optional<platform::Rect> ScreenAnchor::frameOnScreen() const {
    auto window = window_.lock();
    if (!window || !frameInWindow_) return std::nullopt;
    // Window points grow downwards from the top-left corner; screen points
    // grow upwards.
    const platform::Rect w = window->frameOnScreen();
    const platform::Rect& r = *frameInWindow_;
    // For a window at y 100 and 500 high, a view 50 down and 80 high gets y = 100 + 500 - 50 - 80
    // = 470, its lower edge.
    return platform::Rect{w.x + r.x, w.y + w.height - r.y - r.height, r.width, r.height};
}

void ScreenAnchor::update(const std::shared_ptr<ViewWindow>& window, const platform::Rect& frameInWindow) {
    window_ = window;
    // Leaving a window drops the frame too, so no stale bounds remain.
    if (window) frameInWindow_ = frameInWindow;
    else frameInWindow_.reset();
}

namespace {

class AnchorNode final : public platform::ViewNode {
public:
    explicit AnchorNode(std::shared_ptr<ScreenAnchor> anchor) : anchor_(std::move(anchor)) {}

    platform::Measured measure(platform::LayoutNode&, platform::ProposedSize p, platform::LayoutPass&) const override {
        return platform::Measured::plain(p.replacingUnspecified());
    }
    void place(platform::LayoutNode& self, const platform::Rect& bounds, platform::ProposedSize,
               platform::LayoutPass&) const override {
        if (anchor_) anchor_->update(self.env[viewWindowKey], bounds);
    }
    platform::Hit hitTest(const platform::LayoutNode&, platform::Point) const override { return {}; }
    // It only tells where the mascot is; it draws nothing.
    bool paintsItself() const override { return false; }

private:
    std::shared_ptr<ScreenAnchor> anchor_;
};

}  // namespace

ScreenAnchorView::ScreenAnchorView(std::shared_ptr<ScreenAnchor> anchor)
    : View(std::make_shared<AnchorNode>(std::move(anchor))) {}

}  // namespace plumi
