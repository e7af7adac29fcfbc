#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Color.hpp"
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

// How far above other windows a window stays.
enum class WindowLevel { normal, floating, status, screenSaver };

struct HostWindowOptions {
    Size size{200, 100};
    // A panel never activates the app and never takes the keyboard; it is
    // placed exactly where asked (an override-redirect window). Otherwise a
    // borderless top-level window that the window manager may focus.
    bool panel = true;
    bool acceptsFocus = true;  // top-level windows only
    // Transparent where a compositor runs (ARGB visual); elsewhere the
    // window is painted with `opaqueBackground` under the content.
    bool transparent = true;
    Color opaqueBackground = Color::white();
    bool clickThrough = false;  // every click reaches the windows below
    WindowLevel level = WindowLevel::status;
    bool allWorkspaces = true;
    bool fullscreen = false;
    std::string identifier;  // the window's role
};

// Initialises GTK once for the process; false without a display.
bool startWindowing();

// A window or panel whose content is a view. It lays the view out and draws
// it when the model changes (invalidate) and, while something in the view
// animates, on every display frame; when nothing moves or the window is
// hidden its frame clock stops. Input goes to the controls by id: hover,
// press and focus are kept here and handed to the view as ControlState.
// Main thread only.
class HostWindow {
public:
    HostWindow(HostWindowOptions options, std::function<View()> content, ViewResources& resources);
    ~HostWindow();
    HostWindow(const HostWindow&) = delete;
    HostWindow& operator=(const HostWindow&) = delete;

    void setContent(std::function<View()> content);
    // Values the content's environment starts from (appearance, reduce
    // motion, the app's own keys).
    void setEnvironment(Environment env);
    // The model changed: lay out and draw again at the next frame.
    void invalidate();

    // Placement in the app's screen space (origin bottom left of the first
    // screen, y up): the window's bottom-left corner.
    void setFrameOrigin(Point origin);
    void setFrame(const Rect& frame);
    Rect frame() const;
    void setAlpha(double alpha);
    double alpha() const;
    void setClickThrough(bool on);
    // Only this rectangle (window points, y down) takes the mouse; nothing
    // for the whole window.
    void setInputRegion(std::optional<Rect> region);

    void show();
    void hide();
    bool isVisible() const;

    // Keys no focused control used.
    void setKeyHandler(std::function<bool(const KeyEvent&)> handler);
    void focus(const std::string& controlId);
    const InteractionState& interaction() const { return *interaction_; }
    const ViewStateStore& viewState() const { return state_; }

    // The pointer and keys as the display reports them (window points);
    // public so tests can drive a window without a real pointer.
    void pointerMoved(Point p);
    void pointerLeft();
    void pointerPressed(Point p);
    void pointerReleased(Point p);
    bool keyPressed(const KeyEvent& key);

    // For tests and diagnostics.
    std::uint64_t drawCount() const { return drawCount_; }
    bool frameClockRunning() const { return tickId_ != 0; }
    const ViewLayout* lastLayout() const { return layout_.get(); }
    GtkWidget* widget() const { return window_; }
    bool isComposited() const { return composited_; }

private:
    static int onDraw(GtkWidget*, void* cr, void* self);
    static int onTick(GtkWidget*, GdkFrameClock* clock, void* self);
    void draw(void* cr);
    void updateFrameClock(std::optional<double> interval);
    void stopFrameClock();
    void applyInputShape();
    void updateCursor(CursorStyle style);
    Time now() const;
    void connectSignals();

    HostWindowOptions options_;
    std::function<View()> content_;
    ViewResources& resources_;
    Environment environment_;
    GtkWidget* window_ = nullptr;
    bool composited_ = false;
    std::unique_ptr<ViewLayout> layout_;
    FrameBuffer frame_;
    std::shared_ptr<InteractionState> interaction_;
    ViewStateStore state_;
    std::map<std::string, std::function<void(bool)>> hovering_;
    std::function<bool(const KeyEvent&)> keyHandler_;
    std::optional<Rect> inputRegion_;
    Point pressStart_;
    bool dragged_ = false;
    CursorStyle cursor_ = CursorStyle::arrow;
    unsigned tickId_ = 0;
    double frameInterval_ = 1.0 / 60;
    std::int64_t lastFrameMicros_ = 0;
    std::uint64_t drawCount_ = 0;
};

}  // namespace plumi::platform
