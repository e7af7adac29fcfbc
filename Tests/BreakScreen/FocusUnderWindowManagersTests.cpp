// The break screen takes the keyboard focus from another app's window under
// window managers that do not make new windows active: a small window
// manager of the test's own on a private Xvfb server (one that grants only a
// pager's activation request, one that grants none, one that puts the focus
// back), and weston's Xwayland. Keys are pressed through XTest: under weston
// they are made inside Xwayland and never pass through weston's seat.
// Skipped without Xvfb, weston or XTest.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "../Shell/ShellTesting.hpp"
#include "BreakScreenSupport.hpp"
#include "LiveBreak.hpp"
#include "Platform/Host/HostWindow.hpp"
#include "Support/GtkWindows.hpp"
#include "Support/TempFolder.hpp"

// X11 last: its macros would clash with the headers above.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#ifdef TAMBORO_HAVE_XTEST
#include <X11/extensions/XTest.h>
#endif
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include "WindowManagerStandIn.hpp"

using namespace plumi;

namespace {

const char* const couldNot = " break screen could not take the keyboard focus\n";

// A break that covers the pointer's screen only, at `level`.
std::function<void(PlumiSettings&)> pointersScreenAt(Enforcement level) {
    return [level](PlumiSettings& s) {
        s.showBreakOnAllScreens = false;
        s.enforcement = level;
        s.doubleEscapeAction = EscapeAction::skip;
    };
}

// Whether the X input focus is on `window` or inside it, as another client sees it.
bool focusInside(Display* x, ::Window window) {
    ::Window focus = 0;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    for (int depth = 0; depth < 16 && focus > PointerRoot; ++depth) {
        if (focus == window) return true;
        ::Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, focus, &root, &parent, &children, &count)) return false;
        if (children) XFree(children);
        if (parent == root) return false;
        focus = parent;
    }
    return false;
}

// Has GTK read every event the server sent it so far: a round trip on its
// connection queues them, a turn of the main loop reads them all.
void readEvents() {
    gdk_display_sync(gdk_display_get_default());
    for (int i = 0; i < 20 && g_main_context_pending(nullptr); ++i) g_main_context_iteration(nullptr, FALSE);
}

::Window xWindow(GtkWindow* window) { return GDK_WINDOW_XID(gtk_widget_get_window(GTK_WIDGET(window))); }

// A key pressed on the X server as a user presses it: it goes wherever the
// server sends keys (the focus, or a window holding the keyboard).
void press(Display* x, KeySym symbol) {
#ifdef TAMBORO_HAVE_XTEST
    const KeyCode code = XKeysymToKeycode(x, symbol);
    XTestFakeKeyEvent(x, code, True, 0);
    XTestFakeKeyEvent(x, code, False, 0);
    XSync(x, False);
#else
    (void)x;
    (void)symbol;
#endif
}

bool canPressKeys(Display* x) {
#ifdef TAMBORO_HAVE_XTEST
    int a = 0, b = 0, c = 0, d = 0;
    return XTestQueryExtension(x, &a, &b, &c, &d);
#else
    (void)x;
    return false;
#endif
}

// The first hint an Esc shows early in a running break, by enforcement.
std::string firstEscHint(Enforcement level) {
    switch (level) {
        case Enforcement::casual: return "Press Esc once more to skip";
        case Enforcement::balanced: return "Skip shows up in a moment";
        case Enforcement::hardcore: return "No skipping \u00B7 press Esc 4 more times for an emergency exit";
    }
    return {};
}

// A window manager that never makes a new window active and maps windows
// where they ask. How it answers an activation request and a client that sets
// the focus itself is its policy. It runs on the main loop, on its own
// connection.
class TestWindowManager : public breaktest::WindowManagerStandIn {
public:
    enum class Policy {
        pagerOnly,      // grants a pager's activation request, refuses an application's
        grantsNothing,  // refuses every request, leaves the focus to the clients
        putsFocusBack,  // refuses every request and undoes every focus change it did not make
    };

    // It says what it supports, as weston's does.
    explicit TestWindowManager(const std::string& display) : WindowManagerStandIn(display, {"_NET_ACTIVE_WINDOW"}) {
        if (!running()) return;
        // Another app's window holds the keyboard.
        other_ = XCreateSimpleWindow(x(), root(), 100, 100, 300, 200, 0, 0, 0);
        XMapWindow(x(), other_);
        XSync(x(), False);
        focus(other_);
    }
    void setPolicy(Policy policy) { policy_ = policy; }
    // The other app's window takes the keyboard back, as after a click.
    void focusOther() { focus(other_); }

private:
    Display* x() const { return display(); }

    void focus(::Window w) {
        chosen_ = w;
        XSetInputFocus(x(), w, RevertToPointerRoot, CurrentTime);
        XChangeProperty(x(), root(), atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&w), 1);
        XSync(x(), False);
    }

    void handle(const XEvent& e) override {
        if (e.type == MapRequest) {
            XSelectInput(x(), e.xmaprequest.window, FocusChangeMask);
            XMapWindow(x(), e.xmaprequest.window);
        } else if (e.type == ConfigureRequest) {
            XWindowChanges c{.x = e.xconfigurerequest.x,
                             .y = e.xconfigurerequest.y,
                             .width = e.xconfigurerequest.width,
                             .height = e.xconfigurerequest.height,
                             .border_width = e.xconfigurerequest.border_width,
                             .sibling = e.xconfigurerequest.above,
                             .stack_mode = e.xconfigurerequest.detail};
            XConfigureWindow(x(), e.xconfigurerequest.window, unsigned(e.xconfigurerequest.value_mask), &c);
        } else if (e.type == ClientMessage && e.xclient.message_type == atom("_NET_ACTIVE_WINDOW")) {
            if (policy_ == Policy::pagerOnly && e.xclient.data.l[0] == 2) focus(e.xclient.window);
        } else if (e.type == FocusIn && policy_ == Policy::putsFocusBack && e.xfocus.mode != NotifyGrab &&
                   e.xfocus.mode != NotifyUngrab && e.xfocus.window != chosen_) {
            // As weston's does: only a grab's own focus events are let be.
            focus(chosen_);
        }
    }

    ::Window other_ = 0, chosen_ = 0;
    Policy policy_ = Policy::pagerOnly;
};

}  // namespace

TEST(BreakFocusUnderAWindowManager, TheBreakTakesTheFocusFromAnotherAppOrSaysItCouldNot) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    TestWindowManager wm(shelltest::Session::shared().display());
    ASSERT_TRUE(wm.running());
    TESTS_NEED(canPressKeys(wm.display()), "XTest on the test's Xvfb (Debian package libxtst6)");
    using Policy = TestWindowManager::Policy;
    struct Case {
        const char* name;
        Policy policy;
        bool focused;
    };
    const Case cases[] = {
        {"granted as a pager's request", Policy::pagerOnly, true},
        {"set by the break screen itself", Policy::grantsNothing, true},
        {"kept from it: the log says so", Policy::putsFocusBack, false},
    };
    for (const Case& c : cases) {
        for (Enforcement level : {Enforcement::casual, Enforcement::balanced, Enforcement::hardcore}) {
            SCOPED_TRACE(std::string(c.name) + ", enforcement " + std::to_string(int(level)));
            wm.setPolicy(c.policy);
            wm.focusOther();
            breaktest::LiveBreak b(pointersScreenAt(level));
            GtkWindow* window = nullptr;
            ASSERT_TRUE(shelltest::spinUntil([&] {
                window = testsupport::mappedWindowWithRole("break-screen");
                return window != nullptr;
            }));
            const ::Window xid = xWindow(window);
            if (c.focused) {
                EXPECT_TRUE(shelltest::spinUntil([&] { return focusInside(wm.display(), xid); }, 3))
                    << "the focus stayed elsewhere";
                // Held, the focus is not asked for again; losing it is what
                // brings it back. Once is enough: the wait is in real time.
                const bool whileHeld = level == Enforcement::casual && c.policy == Policy::pagerOnly;
                if (whileHeld) {
                    EXPECT_TRUE(shelltest::spinUntil([&] { return !b.controller->checkingFocus(); }, 3))
                        << "still checking the focus it holds";
                    ASSERT_TRUE(focusInside(wm.display(), xid));
                    // Into a child of the window, the focus stays inside: no check.
                    const ::Window child = XCreateSimpleWindow(wm.display(), xid, 0, 0, 8, 8, 0, 0, 0);
                    XMapWindow(wm.display(), child);
                    XSetInputFocus(wm.display(), child, RevertToParent, CurrentTime);
                    XSync(wm.display(), False);
                    readEvents();
                    EXPECT_FALSE(b.controller->checkingFocus()) << "a move into a child counted as a loss";
                    XDestroyWindow(wm.display(), child);
                    XSync(wm.display(), False);
                    readEvents();
                    EXPECT_FALSE(b.controller->checkingFocus()) << "the focus back from a child counted as a loss";
                }
                // Another app takes it while the break runs: the break screen takes it back.
                wm.focusOther();
                EXPECT_TRUE(shelltest::spinUntil([&] { return focusInside(wm.display(), xid); }, 3))
                    << "the focus was not taken back";
                if (whileHeld) {
                    EXPECT_TRUE(shelltest::spinUntil([&] { return !b.controller->checkingFocus(); }, 3))
                        << "still checking once the focus was back";
                }
                EXPECT_EQ(b.log().find(couldNot), std::string::npos) << b.log();
            } else {
                EXPECT_TRUE(shelltest::spinUntil([&] { return b.log().find(couldNot) != std::string::npos; },
                                                 BreakOverlayController::focusCheckInterval * 4))
                    << b.log();
            }
            // Keys reach the break whatever holds the focus.
            press(wm.display(), XK_Escape);
            EXPECT_TRUE(shelltest::spinUntil([&] { return b.world.model->breakHint() == firstEscHint(level); }, 3))
                << b.world.model->breakHint().value_or("no hint");
        }
        // The break screens of the cases are gone before the next.
        ASSERT_TRUE(shelltest::spinUntil([] { return testsupport::mappedWindowWithRole("break-screen") == nullptr; }));
    }
}

namespace {

// weston without a screen, with Xwayland, on a runtime folder of its own; it
// ends with the test process.
class HeadlessWeston {
public:
    HeadlessWeston() {
        auto weston = shelltest::findProgram("weston");
        if (!weston || !shelltest::findProgram("Xwayland")) return;
        ::chmod(runtime_.path().c_str(), 0700);
        // Xwayland listens where every X server does; a fresh machine may not have the folder yet.
        if (::mkdir("/tmp/.X11-unix", 01777) == 0) ::chmod("/tmp/.X11-unix", 01777);
        const std::string log = (runtime_.path() / "weston.log").string();
        // Everything the child needs is made before it is forked.
        const std::vector<std::string> arguments{*weston,        "--backend=headless-backend.so",
                                                 "--xwayland",   "--socket=tamboro-test",
                                                 "--width=1280", "--height=800",
                                                 "--idle-time=0"};
        const std::vector<std::string> environment = shelltest::environmentWith(
            {{"XDG_RUNTIME_DIR", runtime_.path().string()},
             {"WAYLAND_DISPLAY", std::nullopt},
             {"DISPLAY", std::nullopt}});
        const std::vector<char*> argv = testsupport::nullEnded(arguments), envp = testsupport::nullEnded(environment);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (out < 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        ::close(out);
        // weston names the X display once Xwayland's socket listens.
        const std::regex listening("xserver listening on display (:[0-9]+)");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (pid_ > 0 && std::chrono::steady_clock::now() < deadline) {
            std::smatch m;
            const std::string text = fakes::readFile(log);
            if (std::regex_search(text, m, listening)) {
                display_ = m[1];
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
    }
    ~HeadlessWeston() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    // ":N", empty when weston did not start.
    const std::string& display() const { return display_; }

private:
    testsupport::TempFolder runtime_;
    pid_t pid_ = -1;
    std::string display_;
};

// Whether the compositor's seat has a keyboard: Xwayland makes an input
// device of its own for each device the seat has.
bool seatHasKeyboard(Display* x) {
    int count = 0;
    XIDeviceInfo* devices = XIQueryDevice(x, XIAllDevices, &count);
    bool found = false;
    for (int i = 0; i < count; ++i)
        if (devices[i].use == XISlaveKeyboard && std::string(devices[i].name).rfind("xwayland-keyboard", 0) == 0)
            found = true;
    if (devices != nullptr) XIFreeDeviceInfo(devices);
    return found;
}

}  // namespace

TEST(BreakFocusUnderWeston, TheBreakHoldsTheFocusItsSeatAllowsOrSaysItCouldNotAndTakesXTestKeysInXwayland) {
    // The test's own session bus: without one the app's bus connections
    // would start a bus tied to weston's X server, which goes before them.
    SHELL_NEEDS_BUS();
    static HeadlessWeston weston;
    TESTS_NEED(!weston.display().empty(), "weston with Xwayland (Debian packages weston, xwayland)");
    if (GdkDisplay* running = gdk_display_get_default(); running && gdk_display_get_name(running) != weston.display())
        // Not a missing tool: GTK opens one display per process, and another suite got there first.
        GTEST_SKIP() << "GTK runs on another display in this process";
    ::setenv("DISPLAY", weston.display().c_str(), 1);
    gdk_set_allowed_backends("x11");
    ASSERT_TRUE(platform::startWindowing());
    Display* x = XOpenDisplay(weston.display().c_str());
    ASSERT_NE(x, nullptr);
    TESTS_NEED(canPressKeys(x), "XTest on weston's Xwayland (Debian package xwayland)");

    breaktest::LiveBreak b(pointersScreenAt(Enforcement::casual));
    GtkWindow* window = nullptr;
    ASSERT_TRUE(shelltest::spinUntil([&] {
        window = testsupport::mappedWindowWithRole("break-screen");
        return window != nullptr;
    }));
    const ::Window xid = xWindow(window);
    // Full screen over weston's output.
    EXPECT_TRUE(shelltest::spinUntil([&] {
        XWindowAttributes a{};
        return XGetWindowAttributes(x, xid, &a) && a.width == 1280 && a.height == 800;
    }));
    // A seat with a keyboard lets the break screen hold the focus; without
    // one weston gives no X window the focus and puts back any it did not
    // give, and the log must say so. Each is the one outcome.
    if (seatHasKeyboard(x)) {
        EXPECT_TRUE(
            shelltest::spinUntil([&] { return focusInside(x, xid); }, BreakOverlayController::focusCheckInterval * 4))
            << "weston's seat has a keyboard, but the break screen does not hold the focus: " << b.log();
        EXPECT_EQ(b.log().find(couldNot), std::string::npos) << b.log();
    } else {
        EXPECT_TRUE(shelltest::spinUntil([&] { return b.log().find(couldNot) != std::string::npos; },
                                         BreakOverlayController::focusCheckInterval * 4))
            << "weston's seat has no keyboard, but the log does not say the focus was out of reach: " << b.log();
    }
    // Esc twice skips: the keys reach the break. They are XTest events made
    // inside Xwayland, not keys of weston's seat: this shows the break
    // handles what Xwayland delivers to it, not that weston routes a
    // keyboard's keys to it (the focus checks above are about that).
    press(x, XK_Escape);
    ASSERT_TRUE(
        shelltest::spinUntil([&] { return b.world.model->breakHint() == firstEscHint(Enforcement::casual); }, 3));
    b.world.clock = b.world.clock + 1;
    press(x, XK_Escape);
    EXPECT_TRUE(shelltest::spinUntil([&] { return !b.world.onBreak(); }, 3));
    EXPECT_EQ(b.world.model->history().added().back().outcome, BreakOutcome::skipped);
    XCloseDisplay(x);
}
