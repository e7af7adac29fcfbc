// The break screen over full-screen apps on two monitors, under a small
// window manager of the test's own that stacks full-screen windows above
// keep-above ones and, unless a window names its monitor, makes a window full
// screen on the pointer's monitor. Another client's full-screen window on the
// second monitor must end up below that monitor's break window, whether it
// was there first or is raised after the break shows.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "../Shell/ShellTesting.hpp"
#include "BreakScreenSupport.hpp"
#include "LiveBreak.hpp"
#include "MonitorSplit.hpp"
#include "Platform/Host/HostWindow.hpp"
#include "Platform/Shell/WindowStacking.hpp"
#include "Support/GtkWindows.hpp"

// X11 last: its macros would clash with the headers above.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include "WindowManagerStandIn.hpp"

using namespace plumi;

namespace {

Atom atomOf(Display* x, const char* name) { return XInternAtom(x, name, False); }

// Reads up to 64 items. Xlib hands back format 32 data as an array of C longs, even where a long
// has 64 bits, hence the cast. A property that is absent, or of another type or format, gives an
// empty list.
std::vector<long> longs(Display* x, ::Window w, Atom property, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* raw = nullptr;
    std::vector<long> out;
    if (XGetWindowProperty(x, w, property, 0, 64, False, type, &actual, &format, &count, &after, &raw) == Success &&
        raw && format == 32)
        out.assign(reinterpret_cast<long*>(raw), reinterpret_cast<long*>(raw) + count);
    // Outside the condition above, because Xlib can allocate a buffer even when there are no items
    // to copy.
    if (raw) XFree(raw);
    return out;
}

// The window manager: layers (normal, keep-above, full screen; full screen
// on top), a raised or new window on top of its layer, no frames. It runs on
// the main loop, on its own connection.
class LayeringWindowManager : public breaktest::WindowManagerStandIn {
public:
    // These are the atoms that setState() and handle() look up through atom().
    explicit LayeringWindowManager(const std::string& display)
        : WindowManagerStandIn(display, {"_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_ABOVE",
                                         "_NET_WM_FULLSCREEN_MONITORS", "_NET_ACTIVE_WINDOW"}) {}

private:
    // What is remembered of each window. Without a monitor, or with an index out of range, place()
    // goes by the pointer.
    struct Managed {
        bool fullScreen = false;
        bool above = false;
        std::optional<long> monitor;
    };

    // Full screen wins over keep-above: a window with both flags is in layer 2. at() throws for an
    // unknown window, so whatever stands in order_ must also be in managed_.
    int layer(::Window w) const {
        const Managed& m = managed_.at(w);
        return m.fullScreen ? 2 : m.above ? 1 : 0;
    }

    // Adds a new window or moves a known one, erasing first so that it is listed once. Only the
    // list changes; restack() brings it back into layer order and sends it to the server.
    void toTop(::Window w) {
        std::erase(order_, w);
        order_.push_back(w);
    }

    // Every managed window in layer order, on top of the unmanaged ones
    // below them and under those above.
    void restack() {
        // The sort must be stable: it keeps the order within a layer, so a window just put last
        // ends on top of its own layer and no higher. With A normal and B full screen, toTop(A)
        // gives B, A, and the sort turns that into A, B.
        std::stable_sort(order_.begin(), order_.end(), [this](::Window a, ::Window b) { return layer(a) < layer(b); });
        if (order_.empty()) return;
        // XRestackWindows leaves the first window of its list where it is and puts the others
        // beneath it, so the topmost has to be raised beforehand.
        XRaiseWindow(x(), order_.back());
        std::vector<::Window> topFirst(order_.rbegin(), order_.rend());
        XRestackWindows(x(), topFirst.data(), int(topFirst.size()));
    }

    // Gives a full-screen window its monitor's frame; any other window keeps the frame it has.
    void place(::Window w) {
        const Managed& m = managed_.at(w);
        if (!m.fullScreen) return;
        int count = 0;
        XRRMonitorInfo* list = XRRGetMonitors(x(), root(), True, &count);
        long index = 0;
        if (m.monitor && *m.monitor >= 0 && *m.monitor < count) {
            index = *m.monitor;
        } else {
            // Full screen where the user is: on the pointer's monitor.
            ::Window r = 0, c = 0;
            int px = 0, py = 0, wx = 0, wy = 0;
            unsigned mask = 0;
            XQueryPointer(x(), root(), &r, &c, &px, &py, &wx, &wy, &mask);
            // The right and bottom edges are exclusive, so with monitors meeting at 640 a pointer
            // at x 640 is on the second one. A pointer on no monitor leaves index 0.
            for (int i = 0; i < count; ++i)
                if (px >= list[i].x && px < list[i].x + list[i].width && py >= list[i].y &&
                    py < list[i].y + list[i].height)
                    index = i;
        }
        if (list && count > 0) {
            XMoveResizeWindow(x(), w, list[index].x, list[index].y, unsigned(list[index].width),
                              unsigned(list[index].height));
        }
        if (list) XRRFreeMonitors(list);
    }

    // The actions are those of a _NET_WM_STATE message: 0 removes, 1 adds, 2 toggles. Atoms other
    // than these two change nothing, and neither does the 0 of an unused slot.
    void setState(Managed& m, long action, Atom which) {
        auto apply = [action](bool& flag) { flag = action == 2 ? !flag : action == 1; };
        if (which == atom("_NET_WM_STATE_FULLSCREEN")) apply(m.fullScreen);
        if (which == atom("_NET_WM_STATE_ABOVE")) apply(m.above);
    }

    void handle(const XEvent& e) override {
        if (e.type == MapRequest) {
            const ::Window w = e.xmaprequest.window;
            Managed m;
            // A client sets these properties before it maps its window, so each state listed
            // counts as an add.
            for (long state : longs(x(), w, atom("_NET_WM_STATE"), XA_ATOM)) setState(m, 1, Atom(state));
            // The property names the monitors for the top, bottom, left and right edges. The first
            // stands for all four, which is enough for a window that fills one monitor.
            if (auto edges = longs(x(), w, atom("_NET_WM_FULLSCREEN_MONITORS"), XA_CARDINAL); edges.size() == 4)
                m.monitor = edges[0];
            // Recorded before the calls below, since place() and restack() look the window up with
            // at().
            managed_[w] = m;
            toTop(w);
            // Before the mapping, so that the window already has its monitor's frame when it
            // appears.
            place(w);
            XMapWindow(x(), w);
            restack();
        } else if (e.type == ConfigureRequest) {
            const ::Window w = e.xconfigurerequest.window;
            const bool known = managed_.count(w) > 0;
            unsigned mask = unsigned(e.xconfigurerequest.value_mask);
            // A full-screen window keeps its monitor's frame.
            if (known && managed_[w].fullScreen) mask &= ~unsigned(CWX | CWY | CWWidth | CWHeight);
            // Stacking is never passed on as asked: a plain raise would lift a keep-above window
            // over a full-screen one. It goes through the layers below instead.
            mask &= ~unsigned(CWSibling | CWStackMode);
            XWindowChanges c{.x = e.xconfigurerequest.x,
                             .y = e.xconfigurerequest.y,
                             .width = e.xconfigurerequest.width,
                             .height = e.xconfigurerequest.height,
                             .border_width = e.xconfigurerequest.border_width,
                             .sibling = None,
                             .stack_mode = Above};
            if (mask) XConfigureWindow(x(), w, mask, &c);
            // Tests the request's own mask, as the stacking bits are gone from the copy. A raise
            // brings the window to the top of its layer only; other stacking requests are dropped.
            // FullScreenApp::raise() arrives here.
            if (known && (e.xconfigurerequest.value_mask & CWStackMode) && e.xconfigurerequest.detail == Above) {
                toTop(w);
                restack();
            }
        } else if (e.type == ClientMessage && managed_.count(e.xclient.window)) {
            const ::Window w = e.xclient.window;
            Managed& m = managed_[w];
            if (e.xclient.message_type == atom("_NET_WM_STATE")) {
                // One message can change two states at once, in its second and third values, both
                // with the same action.
                setState(m, e.xclient.data.l[0], Atom(e.xclient.data.l[1]));
                setState(m, e.xclient.data.l[0], Atom(e.xclient.data.l[2]));
                place(w);
                restack();
            } else if (e.xclient.message_type == atom("_NET_WM_FULLSCREEN_MONITORS")) {
                // Kept even if the window is not full screen yet; place() then does nothing until
                // a state message makes it so.
                m.monitor = e.xclient.data.l[0];
                place(w);
            } else if (e.xclient.message_type == atom("_NET_ACTIVE_WINDOW")) {
                toTop(w);
                restack();
            }
        } else if (e.type == UnmapNotify || e.type == DestroyNotify) {
            // An unmapped window is forgotten too: mapping it again brings a new MapRequest, which
            // reads its properties afresh. Both containers drop it together, or layer() would
            // throw at the next sort.
            const ::Window w = e.type == UnmapNotify ? e.xunmap.window : e.xdestroywindow.window;
            managed_.erase(w);
            std::erase(order_, w);
        }
    }

    Display* x() const { return display(); }

    std::map<::Window, Managed> managed_;
    std::vector<::Window> order_;  // bottom to top
};

// Another app's full-screen window on the monitor of index `monitor`, on a
// connection of its own.
class FullScreenApp {
public:
    // Both properties are set before the mapping because the window manager reads them at the
    // MapRequest. If the display does not open, window() stays 0 and the destructor does nothing.
    FullScreenApp(const std::string& display, long monitor) : x_(XOpenDisplay(display.c_str())) {
        if (!x_) return;
        window_ = XCreateSimpleWindow(x_, DefaultRootWindow(x_), 640, 0, 640, 800, 0, 0, 0xffffff);
        Atom full = atomOf(x_, "_NET_WM_STATE_FULLSCREEN");
        XChangeProperty(x_, window_, atomOf(x_, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&full), 1);
        long edges[4] = {monitor, monitor, monitor, monitor};
        XChangeProperty(x_, window_, atomOf(x_, "_NET_WM_FULLSCREEN_MONITORS"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(edges), 4);
        XMapWindow(x_, window_);
        // Only the server has dealt with the requests by now. The window manager answers on the
        // main loop, so a test must spin before it sees the result.
        XSync(x_, False);
    }
    ~FullScreenApp() {
        if (!x_) return;
        XDestroyWindow(x_, window_);
        XCloseDisplay(x_);
    }
    ::Window window() const { return window_; }
    // Comes to the front, as an app does when it is chosen.
    void raise() {
        // The server redirects this to the window manager as a ConfigureRequest, so the order
        // changes only once the main loop runs.
        XRaiseWindow(x_, window_);
        XSync(x_, False);
    }

private:
    Display* x_ = nullptr;
    ::Window window_ = 0;
};

::Window xid(GtkWindow* window) { return GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(window))); }

// Whether `upper` is stacked above `lower` among the root's children.
bool stackedAbove(Display* x, ::Window upper, ::Window lower) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    // XQueryTree lists children from bottom to top, so the later position is the higher window.
    // Without window frames, both are direct children of the root; if either is missing the answer
    // is false.
    if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &count)) return false;
    const std::vector<::Window> order(children, children + count);
    if (children) XFree(children);
    const auto u = std::find(order.begin(), order.end(), upper), l = std::find(order.begin(), order.end(), lower);
    return u != order.end() && l != order.end() && u > l;
}

// The position is relative to the parent, which is the root here, so it can be compared with a
// monitor's frame.
platform::Rect placeOf(Display* x, ::Window w) {
    XWindowAttributes a{};
    if (!XGetWindowAttributes(x, w, &a)) return {};
    return {double(a.x), double(a.y), double(a.width), double(a.height)};
}

}  // namespace

TEST(BreakOverFullScreenApps, EachMonitorsBreakWindowEndsAboveAFullScreenAppOnIt) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    const std::string display = shelltest::Session::shared().display();
    struct Case {
        const char* name;
        bool raisedAfterTheBreak;
        // What the overlay's log must say of the right monitor's break window when the check runs.
        const char* otherVerdict;
    };
    const Case cases[] = {
        {"the app full screen before the break", false, "showing"},
        {"the app raised over the break: the check sees it and brings the break back", true, "NOT showing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The pointer on the left monitor: a window manager left to choose
        // would make every break window full screen there.
        breaktest::MonitorSplit split(display, 100);
        ASSERT_TRUE(split.ready());
        // Declared before the app and the break, so it is destroyed after them and still manages
        // their windows until then.
        LayeringWindowManager wm(display);
        ASSERT_TRUE(wm.running());
        Display* x = XOpenDisplay(display.c_str());
        ASSERT_NE(x, nullptr);
        shelltest::spinFor(0.2);  // GDK hears of the monitors
        ASSERT_EQ(platform::currentScreens().size(), 2u);
        FullScreenApp app(display, 1);
        ASSERT_TRUE(shelltest::spinUntil([&] { return placeOf(x, app.window()) == platform::Rect{640, 0, 640, 800}; }));

        breaktest::LiveBreak b([](PlumiSettings& s) {
            s.showBreakOnAllScreens = true;
            s.enforcement = Enforcement::casual;
        });

        GtkWindow* other = nullptr;
        // Waits for both windows, as the right one is measured and the left one must not be
        // missing. Once mapped, the window has the X id that xid() reads.
        ASSERT_TRUE(shelltest::spinUntil([&] {
            other = testsupport::mappedWindowWithRole("break-screen-other");
            return other != nullptr && testsupport::mappedWindowWithRole("break-screen") != nullptr;
        }));
        const ::Window right = xid(other);
        EXPECT_TRUE(shelltest::spinUntil([&] {
            return placeOf(x, right) == platform::Rect{640, 0, 640, 800};
        })) << "the right monitor's break window at "
            << placeOf(x, right).x << "," << placeOf(x, right).y;
        EXPECT_TRUE(shelltest::spinUntil([&] { return stackedAbove(x, right, app.window()); }));
        if (c.raisedAfterTheBreak) {
            app.raise();
            // The app must be seen on top first; otherwise the last stacking check could pass on
            // the order from before the raise.
            ASSERT_TRUE(shelltest::spinUntil([&] { return stackedAbove(x, app.window(), right); }));
        }
        // The check 1.5 s after the build reads the server's stacking.
        const std::string wanted = std::string("TAMBORO-RIGHT 640,0 640x800 alpha 1.0 ") + c.otherVerdict;
        // The verdict directly follows the alpha in the searched text, so a line with "NOT
        // showing" cannot pass for "showing".
        EXPECT_TRUE(shelltest::spinUntil([&] { return b.log().find(wanted) != std::string::npos; }, 4)) << b.log();
        EXPECT_TRUE(shelltest::spinUntil([&] { return stackedAbove(x, right, app.window()); }, 3))
            << "the full-screen app stayed above the break";

        b.skip();
        // Both windows must be gone before the next case, whose search by role could otherwise
        // find these.
        EXPECT_TRUE(shelltest::spinUntil([] {
            return !testsupport::mappedWindowWithRole("break-screen") &&
                   !testsupport::mappedWindowWithRole("break-screen-other");
        }));
        XCloseDisplay(x);
    }
}

TEST(WindowStackingRules, MonitorIndexAndUncoveredArea) {
    const std::vector<platform::Rect> monitors{{0, 0, 640, 800}, {640, 0, 640, 800}};
    EXPECT_EQ(platform::monitorIndexFor(monitors, {640, 0, 640, 800}), 1);
    EXPECT_EQ(platform::monitorIndexFor(monitors, {0, 0, 640, 800}), 0);
    // Astride the line: the monitor holding its centre.
    EXPECT_EQ(platform::monitorIndexFor(monitors, {600, 0, 200, 100}), 1);
    // Its centre, x 2005, lies past the right edge at 1280: the answer is no index, not the
    // nearest monitor.
    EXPECT_EQ(platform::monitorIndexFor(monitors, {2000, 0, 10, 10}), std::nullopt);

    const platform::Rect own{640, 0, 640, 800};
    struct Case {
        const char* name;
        std::vector<platform::Rect> above;
        bool seen;
    };
    const Case cases[] = {
        {"nothing above", {}, true},
        {"a window on the other monitor", {{0, 0, 640, 800}}, true},
        {"a full-screen window on the same monitor", {{640, 0, 640, 800}}, false},
        {"two halves together cover it", {{640, 0, 320, 800}, {960, 0, 320, 800}}, false},
        {"a note over a corner", {{1200, 0, 80, 40}}, true},
        {"one pixel column left", {{641, 0, 640, 800}}, true},
    };
    // The windows above count together: halves from 640 to 960 and from 960 to 1280 hide
    // everything, though neither does alone. A window starting at 641 leaves column 640 free,
    // which is enough to be seen.
    for (const Case& c : cases) EXPECT_EQ(platform::partlyUncovered(own, c.above), c.seen) << c.name;
}
