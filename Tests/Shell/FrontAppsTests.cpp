// The app in front as the window manager reports it on the private X server.

#include <unistd.h>

// gtest before Xlib: Xlib's macros (None, Bool) break gtest's own names.
#include "ShellTesting.hpp"
#include "Tamboro/System/X11/X11Desktop.hpp"
#include "Tamboro/System/X11/X11FrontApps.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

namespace {

// Plays the window manager's part: names the active window on the root.
class FakeWindowManager {
public:
    FakeWindowManager() : display_(XOpenDisplay(nullptr)) {}
    ~FakeWindowManager() {
        if (!display_) return;
        XDeleteProperty(display_, DefaultRootWindow(display_), atom("_NET_ACTIVE_WINDOW"));
        for (Window w : windows_) XDestroyWindow(display_, w);
        XCloseDisplay(display_);
    }

    Window window(unsigned long pid, const std::string& name) {
        Window w = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 10, 10, 0, 0, 0);
        XChangeProperty(display_, w, atom("_NET_WM_PID"), XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&pid), 1);
        XChangeProperty(display_, w, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(name.data()), static_cast<int>(name.size()));
        windows_.push_back(w);
        XSync(display_, False);
        return w;
    }

    // WM_CLASS as a window sets it (before it maps, or late).
    void setClass(Window w, const char* windowClass) {
        XClassHint hint{const_cast<char*>("app"), const_cast<char*>(windowClass)};
        XSetClassHint(display_, w, &hint);
        XSync(display_, False);
    }

    void activate(Window w) {
        unsigned long id = w;
        XChangeProperty(display_, DefaultRootWindow(display_), atom("_NET_ACTIVE_WINDOW"), XA_WINDOW, 32,
                        PropModeReplace, reinterpret_cast<unsigned char*>(&id), 1);
        XSync(display_, False);
    }

    void destroy(Window w) {
        XDestroyWindow(display_, w);
        std::erase(windows_, w);
        XSync(display_, False);
    }

    // Holds every other client's requests until ungrabbed.
    void grabServer() {
        XGrabServer(display_);
        XSync(display_, False);
    }
    void ungrabServer() {
        XUngrabServer(display_);
        XSync(display_, False);
    }

private:
    Atom atom(const char* name) { return XInternAtom(display_, name, False); }
    Display* display_;
    std::vector<Window> windows_;
};

}  // namespace

TEST(FrontApps, ReadsTheActiveWindowAndItsProcess) {
    SHELL_NEEDS_DISPLAY();
    FakeWindowManager wm;
    plumi::X11FrontApps apps;
    EXPECT_FALSE(apps.frontmost());

    const Window editor = wm.window(4242, "Notes \xE2\x80\x94 draft");
    wm.activate(editor);
    auto front = apps.frontmost();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->window, editor);
    EXPECT_EQ(front->pid, 4242);
    EXPECT_EQ(front->name, "Notes \xE2\x80\x94 draft");
    EXPECT_FALSE(front->isThisApp);

    wm.activate(wm.window(static_cast<unsigned long>(::getpid()), "Tamboro"));
    EXPECT_TRUE(apps.frontmost()->isThisApp);

    // Bringing back a window that closed meanwhile is quietly nothing.
    wm.destroy(editor);
    apps.activate(*front);
}

// The sensors ask for the active window every few seconds: the answer is
// kept until the window manager names another window, and a window that has
// not yet said both its process and its class is asked again.
TEST(FrontApps, TheDesktopKeepsTheActiveWindowUntilAnotherIsNamed) {
    SHELL_NEEDS_DISPLAY();
    FakeWindowManager wm;
    plumi::X11Desktop desktop;
    ASSERT_TRUE(desktop.connected());
    EXPECT_FALSE(desktop.activeWindow());
    // The window manager's change reaches the desktop's connection a moment
    // after the manager's own: the next questions see it.
    const auto becomes = [&](const char* windowClass) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (;;) {
            const auto active = desktop.activeWindow();
            const std::string now = active ? active->windowClass : "(none)";
            if (now == windowClass) return true;
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the active window stayed " << now << ", not " << windowClass;
                return false;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    };

    const Window editor = wm.window(4242, "draft");
    wm.setClass(editor, "Editor");
    wm.activate(editor);
    ASSERT_TRUE(becomes("Editor"));
    EXPECT_EQ(desktop.activeWindow()->pid, 4242);

    // A window that says neither its process nor its class reads as none,
    // and is asked again: the class it sets late shows.
    const Window mail = wm.window(0, "inbox");
    wm.activate(mail);
    ASSERT_TRUE(becomes("(none)"));
    wm.setClass(mail, "Mail");
    ASSERT_TRUE(becomes("Mail"));

    wm.activate(editor);
    ASSERT_TRUE(becomes("Editor"));

    // While another client holds the server, a kept answer still comes: the
    // question did not go to the server.
    wm.grabServer();
    std::atomic<bool> answered = false;
    std::optional<plumi::ActiveWindow> kept;
    std::thread asker([&] {
        kept = desktop.activeWindow();
        answered = true;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!answered && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const bool answeredWhileHeld = answered;
    wm.ungrabServer();
    asker.join();
    EXPECT_TRUE(answeredWhileHeld) << "the unchanged active window was asked of the server";
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->pid, 4242);
}
