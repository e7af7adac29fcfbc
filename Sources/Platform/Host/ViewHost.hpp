#pragma once

// What every GTK host of a view tree does the same way, whether the tree
// fills a borderless window (HostWindow) or sits inside an app window
// (ViewArea): one drawing widget that lays the view out and draws it when
// the model changes and, while something animates, on every display frame
// or, for frames a thirtieth of a second apart or more, on a timer (both
// stop when nothing moves or it is hidden); the pointer,
// the wheel, keys and the input method routed to the controls by id (hover,
// press and focus are kept here and handed to the view as ControlState);
// the cursor, tooltips from `help` texts, and the accessibility tree.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Host/FrameBuffer.hpp"
#include "Platform/Host/WindowPresenter.hpp"
#include "Platform/Color.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/View/Environment.hpp"
#include "Platform/View/Input.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/ViewStateStore.hpp"

typedef struct _GtkWidget GtkWidget;
typedef struct _GtkIMContext GtkIMContext;

namespace plumi::platform {

class ViewResources;
class TextClipboard;

class ViewHost {
public:
    // What lies under the view: cleared to nothing (a window of its own with
    // a transparent visual), painted with a colour, or what the toolkit drew
    // there (a widget inside another window).
    struct Ground {
        enum class Kind { clear, color, kept };
        Kind kind = Kind::kept;
        Color color = Color::white();
    };

    ViewHost(std::function<View()> content, ViewResources& resources);
    virtual ~ViewHost();
    ViewHost(const ViewHost&) = delete;
    ViewHost& operator=(const ViewHost&) = delete;

    void setContent(std::function<View()> content);
    // Values the content's environment starts from (appearance, reduce
    // motion, the app's own keys).
    void setEnvironment(Environment env);
    // Values every host adds for the window its widget sits in (what the app
    // keeps of the window, such as whether it can be seen). The maker runs
    // once for each host made after it is set; the app sets it at start.
    using WindowValues = std::function<Environment(const Environment&)>;
    static void setWindowValuesMaker(std::function<WindowValues(GtkWidget* viewWidget)> maker);
    // What the host's widget reads as to a screen reader (a panel unless set).
    void setAccessibleRole(AccessibleRole role);
    // The model changed: lay out and draw again at the next frame.
    void invalidate();
    // Brings the next timed frame forward to within `seconds` from now,
    // for something outside the view that it reads (the pointer a mascot
    // follows). Frames at the display's rate and a window asking for none
    // are left as they are.
    void frameWithin(double seconds);
    // The same for the host whose view widget this is, if any.
    static void frameWithin(GtkWidget* viewWidget, double seconds);

    // Keys for something shown over the window in one of its own (a menu
    // the window opened): they go there before any control here sees them.
    void setKeyInterceptor(std::function<bool(const KeyEvent&)> handler) { keyInterceptor_ = std::move(handler); }
    // Keys no focused control used.
    void setKeyHandler(std::function<bool(const KeyEvent&)> handler) { keyHandler_ = std::move(handler); }
    // A wheel turn (in points, down and right positive) that no scroll view
    // under the pointer took.
    void setScrollHandler(std::function<void(double dx, double dy)> handler) { scrollHandler_ = std::move(handler); }
    // The allocated size, each time it changes (and once when first known).
    void setSizeHandler(std::function<void(Size)> handler) { sizeHandler_ = std::move(handler); }
    // Each frame drawn, once it is in the buffer (lastDrawingSurface holds it).
    void setDrawnHandler(std::function<void()> handler) { drawnHandler_ = std::move(handler); }

    void focus(const std::string& controlId);
    // The keyboard moved the focus: its ring shows, and it scrolls into view.
    void moveFocus(const std::string& controlId);
    // What a screen reader's "press" does: focuses a focusable control and
    // runs its tap action. False when the last frame has no such control.
    bool activate(const std::string& controlId);
    const InteractionState& interaction() const { return *interaction_; }
    const ViewStateStore& viewState() const { return state_; }

    // The input as the display reports it (view points); public so tests
    // can drive a host without a real pointer.
    void pointerMoved(Point p);
    void pointerLeft();
    void pointerPressed(Point p, unsigned modifiers = 0);
    void pointerReleased(Point p);
    bool keyPressed(const KeyEvent& key);
    void scrolled(double dx, double dy, Point at);
    // Text the input method committed, and its composition in progress.
    void textCommitted(const std::string& text);
    void preeditChanged(std::string text, int cursor);

    // One notch of a wheel without smooth scrolling, in points.
    static constexpr double wheelStep = 40;

    // For tests and diagnostics.
    std::uint64_t drawCount() const { return drawCount_; }
    // How many of those drew only where something moves.
    std::uint64_t partialDrawCount() const { return partialDrawCount_; }
    // How many frames were laid out anew: while it stands still, the last
    // frame's controls, focus and accessible elements are as they were.
    std::uint64_t layoutCount() const { return layoutCount_; }
    // The share of the window the last frame drew (1: all of it).
    double lastDrawnShare() const { return frame_.drawnShare(); }
    // Where the last frame differs from the one before (view points): what
    // it sent to the window.
    const std::vector<Rect>& lastDamage() const { return frame_.damage(); }
    // The requests that sent it, one a rectangle (window pixels).
    std::size_t lastCopyCount() const { return presenter_.lastCopies().size(); }
    // Frames are coming: from the display's frame clock, or from a timer
    // when they are far apart.
    bool frameClockRunning() const { return tickId_ != 0 || timerId_ != 0; }
    const ViewLayout* lastLayout() const { return layout_.get(); }
    // What the view drew last, without the ground under it; nothing before
    // the first drawing.
    std::optional<Image> lastDrawing() const { return frame_.picture(); }
    // The same without a copy, valid until the next frame; null before the first.
    cairo_surface_t* lastDrawingSurface() const { return frame_.surface(); }
    Size allocatedSize() const { return allocated_; }
    // The widget that draws the view and takes its input.
    GtkWidget* viewWidget() const { return area_; }

protected:
    void setGround(Ground ground) { ground_ = ground; }
    // A length in points as whole widget pixels: at least 1, at most 32768.
    static int widgetLength(double points);

private:
    friend struct ViewHostSignals;
    friend struct ViewHostClock;
    void connectSignals();
    void draw(void* cr);
    // Lays the view out and draws it into the frame buffer.
    void renderFrame();
    // Asks the window to show what the last frame changed.
    void queueDamage();
    // Shows what the last frame changed on the window at once, without the
    // toolkit's paint cycle; false when only that cycle can.
    bool presentDamage();
    void allocated(Size size);
    void updateFrameClock(std::optional<double> interval);
    void stopFrameClock();
    // Draws a frame the clock or the timer asked for.
    void drawTimedFrame();
    void updateCursor(CursorStyle style);
    void focusChanged();
    // Up, Down, Home, End and letters among a menu's entries.
    bool menuKey(const KeyEvent& key);
    void showFocusRing();
    // Whether the window holds other widgets the keyboard reaches (a header
    // bar's buttons): Tab then leaves the view at its round's end.
    bool windowHasOtherStops() const;
    // The keys came back from another widget of the window: the first
    // control takes them, or the last one going back.
    void enterFocus(bool fromEnd);
    // After each layout: a popover that came or went takes or gives back the
    // focus, and a control the keyboard reached scrolls into view.
    void settleFocus();
    bool filterKey(void* gdkEventKey);
    std::string tooltipAt(Point p, Rect& area) const;

    std::function<View()> content_;
    ViewResources& resources_;
    Environment environment_;
    WindowValues windowValues_;
    // The environment with the host's own values, made again only when it changes.
    Environment frameEnvironment_;
    bool frameEnvironmentStale_ = true;
    Ground ground_;
    FrameBuffer frame_;
    WindowPresenter presenter_;
    GtkWidget* area_ = nullptr;
    GtkIMContext* im_ = nullptr;
    std::shared_ptr<TextClipboard> clipboard_;
    std::unique_ptr<ViewLayout> layout_;
    std::shared_ptr<InteractionState> interaction_;
    ViewStateStore state_;
    std::map<std::string, std::function<void(bool)>> hovering_;
    std::function<bool(const KeyEvent&)> keyInterceptor_;
    std::function<bool(const KeyEvent&)> keyHandler_;
    std::function<void(double, double)> scrollHandler_;
    std::function<void(Size)> sizeHandler_;
    std::function<void()> drawnHandler_;
    Size allocated_{0, 0};
    Point pressStart_;
    CursorStyle cursor_ = CursorStyle::arrow;
    unsigned tickId_ = 0;
    unsigned timerId_ = 0;
    double frameInterval_ = 1.0 / 60;
    // The resources' clock, monotonic, in microseconds.
    std::int64_t monotonicMicros() const;
    // When the last frame began: frames come at the display's rate from
    // one start to the next, however long each took to draw.
    std::int64_t frameStartMicros_ = 0;
    // When the timer was due, and how late the frame it drew came.
    std::int64_t timerDueMicros_ = 0;
    std::int64_t timerLateMicros_ = 0;
    std::uint64_t drawCount_ = 0;
    std::uint64_t partialDrawCount_ = 0;
    std::uint64_t layoutCount_ = 0;
    // The model changed since the last frame: the next paint draws anew.
    bool stale_ = true;
    bool inTick_ = false;
    std::string trapId_;
    std::string focusBeforeTrap_;
    bool revealFocus_ = false;
    Size drawnSize_{0, 0};
    double drawnScale_ = 0;
};

}  // namespace plumi::platform
