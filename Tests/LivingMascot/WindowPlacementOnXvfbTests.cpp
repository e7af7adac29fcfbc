// Where a window lies on the screens, as a living mascot reads it, follows
// the window as it moves and the screens as they change, told by the X
// server's events alone: under a private Xvfb that the tests start and stop
// themselves; skipped when Xvfb is not installed.

#include <gtest/gtest.h>

#include "Support/GtkOnPrivateDisplay.hpp"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Host/ScreenSpace.hpp"
#include "Tamboro/Plumi/WindowSightGtk.hpp"

// X11 last: its macros would clash with the headers above.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>
#ifdef TAMBORO_HAVE_XTEST
#include <X11/extensions/XTest.h>
#endif

namespace plumi {
namespace {

using platform::Rect;
using testsupport::pump;
using testsupport::pumpUntil;

constexpr double deadline = 10;

// A connection of the test's own: another client, or the window manager.
struct OtherClient {
    Display* x;
    explicit OtherClient(const std::string& display) : x(XOpenDisplay(display.c_str())) {}
    ~OtherClient() {
        if (x) XCloseDisplay(x);
    }
    OtherClient(const OtherClient&) = delete;
    OtherClient& operator=(const OtherClient&) = delete;
    ::Window root() const { return DefaultRootWindow(x); }
    Atom atom(const char* name) const { return XInternAtom(x, name, False); }
    // Moves the pointer as a user's device does (a warp where XTest is
    // missing: a warp moves no device, and is followed more slowly).
    void movePointer(int toX, int toY) const {
#ifdef TAMBORO_HAVE_XTEST
        XTestFakeMotionEvent(x, -1, toX, toY, 0);
#else
        XWarpPointer(x, 0, root(), 0, 0, 0, 0, toX, toY);
#endif
    }
    void setCardinals(::Window w, const char* property, Atom type, std::vector<long> values) const {
        XChangeProperty(x, w, atom(property), type, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(values.data()), int(values.size()));
    }
};

class WindowPlacementOnXvfb : public testsupport::GtkDisplaySuite {
protected:
    // A top-level window at (100, 120) with a 50 × 40 view 20 from its left
    // and 30 from its top.
    struct ShownWindow {
        GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        GtkWidget* view = gtk_drawing_area_new();
        ShownWindow() {
            GtkWidget* fixed = gtk_fixed_new();
            gtk_widget_set_size_request(view, 50, 40);
            gtk_fixed_put(GTK_FIXED(fixed), view, 20, 30);
            gtk_container_add(GTK_CONTAINER(window), fixed);
            gtk_window_set_default_size(GTK_WINDOW(window), 200, 160);
            gtk_window_move(GTK_WINDOW(window), 100, 120);
            gtk_widget_show_all(window);
        }
        ~ShownWindow() { gtk_widget_destroy(window); }
        ShownWindow(const ShownWindow&) = delete;
        ShownWindow& operator=(const ShownWindow&) = delete;
        ::Window xid() const { return GDK_WINDOW_XID(gtk_widget_get_window(window)); }
    };

    // The view's frame in the app's screen space when the window's top-left
    // corner is at (x, y) on the display.
    static Rect viewAt(int x, int y) { return platform::currentScreenSpace().toUp({x + 20.0, y + 30.0, 50, 40}); }

    // Waits until the sight of the window's view says the view is at `expected`.
    static bool followed(ViewWindow& sight, Rect expected) {
        return pumpUntil([&] { return sight.frameOnScreen() == expected; }, deadline);
    }
};

TEST_F(WindowPlacementOnXvfb, FollowsTheWindowWhereverItIsMovedFrom) {
    ShownWindow shown;
    std::shared_ptr<ViewWindow> view = gtkViewWindow(shown.view);
    std::shared_ptr<ViewWindow> window = gtkViewWindow(shown.window);
    ASSERT_TRUE(followed(*view, viewAt(100, 120))) << "first placed";
    OtherClient other(displayName());
    ASSERT_TRUE(other.x);

    struct Move {
        const char* by;
        std::function<void()> move;
        int x, y;
    };
    const Move moves[] = {
        {"the app", [&] { gtk_window_move(GTK_WINDOW(shown.window), 400, 300); }, 400, 300},
        {"another client",
         [&] {
             XMoveWindow(other.x, shown.xid(), 520, 250);
             XFlush(other.x);
         },
         520, 250},
        {"the app, back to where it was", [&] { gtk_window_move(GTK_WINDOW(shown.window), 100, 120); }, 100, 120},
    };
    for (const Move& m : moves) {
        m.move();
        EXPECT_TRUE(followed(*view, viewAt(m.x, m.y))) << "moved by " << m.by;
        // A sight of the window itself follows the same way.
        const Rect whole = window->frameOnScreen();
        const Rect expected = platform::currentScreenSpace().toUp(
            {double(m.x), double(m.y), whole.width, whole.height});
        EXPECT_TRUE(followed(*window, expected)) << "moved by " << m.by;
    }
}

// A mascot following the pointer reads it every frame: in the window and
// out of it, wherever it went last.
TEST_F(WindowPlacementOnXvfb, FollowsThePointerInAndOutOfTheWindow) {
    ShownWindow shown;
    std::shared_ptr<ViewWindow> view = gtkViewWindow(shown.view);
    ASSERT_TRUE(followed(*view, viewAt(100, 120)));
    OtherClient other(displayName());
    ASSERT_TRUE(other.x);
    struct Moves {
        const char* where;
        std::vector<platform::Point> through;  // the pointer rests at the last
    };
    // The window spans (100, 120) to (300, 280).
    const Moves cases[] = {
        {"in the window", {{150, 160}}},
        {"elsewhere in it", {{290, 270}}},
        {"out of it", {{700, 500}}},
        {"further out: the window hears nothing of it", {{800, 100}}},
        {"back in it", {{120, 130}}},
        {"out again, close by", {{99, 130}}},
        {"in and out at once", {{200, 200}, {40, 40}}},
        {"and on out there", {{10, 700}}},
        {"out and in at once", {{600, 600}, {250, 150}}},
    };
    for (const Moves& c : cases) {
        for (const platform::Point& p : c.through) other.movePointer(int(p.x), int(p.y));
        XFlush(other.x);
        const platform::Point expected = platform::currentScreenSpace().pointToUp(c.through.back());
        EXPECT_TRUE(pumpUntil([&] { return view->pointerOnScreen() == expected; }, deadline)) << c.where;
        // It stays there while the pointer rests.
        pump(0.05);
        EXPECT_EQ(view->pointerOnScreen(), expected) << c.where;
    }

    // Another client grabs the pointer over the window (a window manager's
    // drag): its moves go to that client, none to the window.
    other.movePointer(150, 150);
    XFlush(other.x);
    ASSERT_TRUE(pumpUntil(
        [&] {
            return view->pointerOnScreen() == platform::currentScreenSpace().pointToUp({150, 150});
        },
        deadline));
    const ::Window grabber = XCreateSimpleWindow(other.x, other.root(), 0, 0, 10, 10, 0, 0, 0);
    XMapWindow(other.x, grabber);
    XSync(other.x, False);
    ASSERT_EQ(XGrabPointer(other.x, grabber, False, PointerMotionMask, GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime),
              GrabSuccess);
    for (int x : {180, 220, 260}) {
        other.movePointer(x, 200);
        XFlush(other.x);
        const platform::Point expected = platform::currentScreenSpace().pointToUp({double(x), 200});
        EXPECT_TRUE(pumpUntil([&] { return view->pointerOnScreen() == expected; }, deadline)) << "grabbed, at " << x;
    }
    XUngrabPointer(other.x, CurrentTime);
    XDestroyWindow(other.x, grabber);
    XSync(other.x, False);
}

#ifdef TAMBORO_HAVE_XTEST
// Outside its window the pointer is asked for again only once the server
// saw it move: a user's moves (through an input device, here XTest's) are
// followed as before, while a warp, which moves no device, is seen at the
// slow ask a second after the last.
TEST_F(WindowPlacementOnXvfb, AsksForAPointerOutsideOnlyOnceItMoved) {
    ShownWindow shown;
    std::shared_ptr<ViewWindow> view = gtkViewWindow(shown.view);
    ASSERT_TRUE(followed(*view, viewAt(100, 120)));
    OtherClient other(displayName());
    ASSERT_TRUE(other.x);
    const auto at = [](double x, double y) { return platform::currentScreenSpace().pointToUp({x, y}); };

    // The window spans (100, 120) to (300, 280): every stop is outside it.
    const platform::Point stops[] = {{700, 500}, {720, 520}, {10, 700}, {900, 100}, {901, 100}};
    for (const platform::Point& p : stops) {
        other.movePointer(int(p.x), int(p.y));
        XFlush(other.x);
        EXPECT_TRUE(pumpUntil([&] { return view->pointerOnScreen() == at(p.x, p.y); }, deadline))
            << "moved to " << p.x << ", " << p.y;
    }

    const auto followedAt = std::chrono::steady_clock::now();
    XWarpPointer(other.x, 0, other.root(), 0, 0, 0, 0, 600, 300);
    XSync(other.x, False);
    pump(0.3);
    // Unless this machine was too slow to tell.
    if (std::chrono::steady_clock::now() - followedAt < std::chrono::milliseconds(800)) {
        EXPECT_EQ(view->pointerOnScreen(), at(901, 100)) << "asked again while no device moved";
    }
    EXPECT_TRUE(pumpUntil([&] { return view->pointerOnScreen() == at(600, 300); }, deadline)) << "warped";
}
#endif

// A window manager puts the window into a frame of its own and moves the
// frame: the window itself does not move in its parent, and only the
// manager's made-up configure notice says where it went.
TEST_F(WindowPlacementOnXvfb, FollowsTheFrameAWindowManagerMoves) {
    ShownWindow shown;
    std::shared_ptr<ViewWindow> view = gtkViewWindow(shown.view);
    ASSERT_TRUE(followed(*view, viewAt(100, 120)));
    OtherClient manager(displayName());
    ASSERT_TRUE(manager.x);
    const ::Window frame = XCreateSimpleWindow(manager.x, manager.root(), 60, 70, 200, 160, 0, 0, 0);
    XReparentWindow(manager.x, shown.xid(), frame, 0, 0);
    XMapWindow(manager.x, frame);
    auto tellWhere = [&](int x, int y) {
        XEvent notice{};
        notice.xconfigure = {.type = ConfigureNotify,
                             .serial = 0,
                             .send_event = True,
                             .display = manager.x,
                             .event = shown.xid(),
                             .window = shown.xid(),
                             .x = x,
                             .y = y,
                             .width = 200,
                             .height = 160,
                             .border_width = 0,
                             .above = 0,
                             .override_redirect = False};
        XSendEvent(manager.x, shown.xid(), False, StructureNotifyMask, &notice);
        XFlush(manager.x);
    };
    tellWhere(60, 70);
    EXPECT_TRUE(followed(*view, viewAt(60, 70))) << "framed";

    XMoveWindow(manager.x, frame, 700, 400);
    tellWhere(700, 400);
    EXPECT_TRUE(followed(*view, viewAt(700, 400))) << "the frame dragged";

    // The manager lets go of the window before its frame goes.
    XReparentWindow(manager.x, shown.xid(), manager.root(), 700, 400);
    XDestroyWindow(manager.x, frame);
    XSync(manager.x, False);
    pump(0.1);
}

// The work area (the screen less panels) comes from the window manager's
// root window properties: a new one is seen without anyone asking again.
TEST_F(WindowPlacementOnXvfb, SeesANewWorkArea) {
    OtherClient manager(displayName());
    ASSERT_TRUE(manager.x);
    const int width = DisplayWidth(manager.x, DefaultScreen(manager.x));
    const int height = DisplayHeight(manager.x, DefaultScreen(manager.x));
    const Rect full = platform::currentScreens().at(0).frame;
    EXPECT_EQ(platform::currentScreens().at(0).workArea, full) << "no window manager: all of it";

    // A window manager that says it keeps the work area.
    const ::Window check = XCreateSimpleWindow(manager.x, manager.root(), 0, 0, 1, 1, 0, 0, 0);
    manager.setCardinals(check, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, {long(check)});
    manager.setCardinals(manager.root(), "_NET_SUPPORTED", XA_ATOM,
                         {long(manager.atom("_NET_WORKAREA")), long(manager.atom("_NET_CURRENT_DESKTOP"))});
    manager.setCardinals(manager.root(), "_NET_CURRENT_DESKTOP", XA_CARDINAL, {0});
    manager.setCardinals(manager.root(), "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, {long(check)});

    struct Panels {
        const char* what;
        int top, bottom;
    };
    const Panels cases[] = {{"a panel on top", 30, 0}, {"and a dock below", 30, 48}, {"none", 0, 0}};
    for (const Panels& c : cases) {
        manager.setCardinals(manager.root(), "_NET_WORKAREA", XA_CARDINAL,
                             {0, c.top, width, height - c.top - c.bottom});
        XFlush(manager.x);
        const Rect expected = platform::currentScreenSpace().toUp(
            {0, double(c.top), double(width), double(height - c.top - c.bottom)});
        EXPECT_TRUE(pumpUntil([&] { return platform::currentScreens().at(0).workArea == expected; }, deadline))
            << c.what;
    }
    XDeleteProperty(manager.x, manager.root(), manager.atom("_NET_SUPPORTING_WM_CHECK"));
    XDestroyWindow(manager.x, check);
    XSync(manager.x, False);
}

// Monitors made or taken away (one wide screen split in two, as `xrandr
// --setmonitor` splits it) are seen, and so is the new arrangement by a
// window's sight.
TEST_F(WindowPlacementOnXvfb, SeesMonitorsComeAndGo) {
    OtherClient other(displayName());
    ASSERT_TRUE(other.x);
    int event = 0, error = 0, major = 0, minor = 0;
    TESTS_NEED(XRRQueryExtension(other.x, &event, &error) && XRRQueryVersion(other.x, &major, &minor) &&
                   (major > 1 || minor >= 5),
               "RandR 1.5 monitors on Xvfb (Debian package xvfb)");
    ShownWindow shown;
    std::shared_ptr<ViewWindow> view = gtkViewWindow(shown.view);
    ASSERT_TRUE(followed(*view, viewAt(100, 120)));
    ASSERT_EQ(platform::currentScreens().size(), 1u);
    const int width = DisplayWidth(other.x, DefaultScreen(other.x));
    const int height = DisplayHeight(other.x, DefaultScreen(other.x));

    // The left monitor is shorter than the screen, so the app's screen
    // space (y up from the bottom of the primary monitor) shifts with it.
    XRRScreenResources* resources = XRRGetScreenResources(other.x, other.root());
    RROutput output = resources && resources->noutput > 0 ? resources->outputs[0] : 0;
    if (resources) XRRFreeScreenResources(resources);
    const Atom leftName = other.atom("TAMBORO-TEST-LEFT"), rightName = other.atom("TAMBORO-TEST-RIGHT");
    XRRMonitorInfo left{.name = leftName,
                        .primary = True,
                        .automatic = False,
                        .noutput = output ? 1 : 0,
                        .x = 0,
                        .y = 0,
                        .width = width / 2,
                        .height = height - 100,
                        .mwidth = 100,
                        .mheight = 100,
                        .outputs = &output};
    XRRMonitorInfo right{.name = rightName,
                         .primary = False,
                         .automatic = False,
                         .noutput = 0,
                         .x = width / 2,
                         .y = 0,
                         .width = width - width / 2,
                         .height = height,
                         .mwidth = 100,
                         .mheight = 100,
                         .outputs = nullptr};
    XRRSetMonitor(other.x, other.root(), &left);
    XRRSetMonitor(other.x, other.root(), &right);
    XFlush(other.x);
    EXPECT_TRUE(pumpUntil([] { return platform::currentScreens().size() == 2; }, deadline)) << "split";
    // NOLINTNEXTLINE(bugprone-integer-division): the monitor was set to whole pixels, width / 2 of them
    EXPECT_EQ(platform::currentScreens().at(0).frame, (Rect{0, 0, double(width / 2), double(height - 100)}));
    EXPECT_TRUE(followed(*view, viewAt(100, 120))) << "placed in the new arrangement";
    EXPECT_EQ(view->frameOnScreen().y, height - 100 - 120 - 30 - 40);

    XRRDeleteMonitor(other.x, other.root(), leftName);
    XRRDeleteMonitor(other.x, other.root(), rightName);
    XFlush(other.x);
    EXPECT_TRUE(pumpUntil([] { return platform::currentScreens().size() == 1; }, deadline)) << "whole again";
    EXPECT_TRUE(followed(*view, viewAt(100, 120)));
    EXPECT_EQ(view->frameOnScreen().y, height - 120 - 30 - 40);
}

}  // namespace
}  // namespace plumi
