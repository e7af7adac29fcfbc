#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Geometry.hpp"
#include "Platform/Host/FrameBuffer.hpp"
#include "Platform/View/Environment.hpp"
#include "Platform/View/Input.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/ViewStateStore.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _GdkFrameClock GdkFrameClock;

namespace plumi::platform {

class ViewResources;

// A view tree inside another window (an app window's content): a drawing
// area that lays the view out at its allocated size and draws it when the
// model changes (invalidate) and, while something animates, on every display
// frame; its frame clock stops when nothing moves or the area is hidden.
// Pointer, keys and the wheel are routed as a HostWindow routes them: hover,
// press and focus by control id. Main thread only.
class ViewArea {
public:
    ViewArea(std::function<View()> content, ViewResources& resources);
    ~ViewArea();
    ViewArea(const ViewArea&) = delete;
    ViewArea& operator=(const ViewArea&) = delete;

    // The widget, to pack into a container; the area keeps its own
    // reference and takes the widget out of its parent when it goes.
    GtkWidget* widget() const { return area_; }
    // The size the area asks its window for.
    void setSize(Size size);

    void setContent(std::function<View()> content);
    void setEnvironment(Environment env);
    // The model changed: lay out and draw again at the next frame.
    void invalidate();

    // Keys no focused control used.
    void setKeyHandler(std::function<bool(const KeyEvent&)> handler) { keyHandler_ = std::move(handler); }
    // A wheel turn in points (down and right are positive).
    void setScrollHandler(std::function<void(double dx, double dy)> handler) { scrollHandler_ = std::move(handler); }
    // The allocated size, each time it changes (and once when first known).
    void setSizeHandler(std::function<void(Size)> handler) { sizeHandler_ = std::move(handler); }

    void focus(const std::string& controlId);
    const InteractionState& interaction() const { return *interaction_; }
    const ViewStateStore& viewState() const { return state_; }

    // The input as the display reports it (area points); public so tests can
    // drive an area without a real pointer.
    void pointerMoved(Point p);
    void pointerLeft();
    void pointerPressed(Point p);
    void pointerReleased(Point p);
    bool keyPressed(const KeyEvent& key);
    void scrolled(double dx, double dy);

    // One notch of a wheel without smooth scrolling, in points.
    static constexpr double wheelStep = 40;

    // For tests and diagnostics.
    std::uint64_t drawCount() const { return drawCount_; }
    bool frameClockRunning() const { return tickId_ != 0; }
    const ViewLayout* lastLayout() const { return layout_.get(); }
    Size allocatedSize() const { return allocated_; }

private:
    struct Routing;
    void connectSignals();
    void draw(void* cr);
    void allocated(Size size);
    void updateFrameClock(std::optional<double> interval);
    void stopFrameClock();
    void updateCursor(CursorStyle style);

    std::function<View()> content_;
    ViewResources& resources_;
    Environment environment_;
    GtkWidget* area_ = nullptr;
    std::unique_ptr<ViewLayout> layout_;
    FrameBuffer frame_;
    std::shared_ptr<InteractionState> interaction_;
    ViewStateStore state_;
    std::map<std::string, std::function<void(bool)>> hovering_;
    std::function<bool(const KeyEvent&)> keyHandler_;
    std::function<void(double, double)> scrollHandler_;
    std::function<void(Size)> sizeHandler_;
    Size allocated_{0, 0};
    Point pressStart_;
    bool dragged_ = false;
    CursorStyle cursor_ = CursorStyle::arrow;
    unsigned tickId_ = 0;
    double frameInterval_ = 1.0 / 60;
    std::int64_t lastFrameMicros_ = 0;
    std::uint64_t drawCount_ = 0;
};

}  // namespace plumi::platform
