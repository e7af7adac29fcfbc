// The app in front as the window manager reports it on the private X server.

#include <unistd.h>

// gtest before Xlib: Xlib's macros (None, Bool) break gtest's own names.
#include "ShellTesting.hpp"
#include "Tamboro/System/X11/X11FrontApps.hpp"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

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
