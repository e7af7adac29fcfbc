#pragma once

// What every window manager of the tests' own does before its policy: on a
// connection of its own to `display` it takes the root window's
// redirection, says it runs and which hints it supports, keeps its own X
// errors to itself (its requests may name windows that have just gone;
// GDK's go on to GDK), and hands each event to `handle` from the main loop.
// Include it after GTK's and the app's headers: X11's macros clash with them.

#include <glib.h>

#include <string>
#include <vector>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace breaktest {

class WindowManagerStandIn {
public:
    WindowManagerStandIn(const std::string& display, std::vector<const char*> supported)
        : x_(XOpenDisplay(display.c_str())) {
        if (!x_) return;
        root_ = DefaultRootWindow(x_);
        managerDisplay = x_;
        previousHandler = XSetErrorHandler(+[](Display* d, XErrorEvent* e) -> int {
            if (d == managerDisplay) return 0;
            return previousHandler ? previousHandler(d, e) : 0;
        });
        XSelectInput(x_, root_, SubstructureRedirectMask | SubstructureNotifyMask);
        check_ = XCreateSimpleWindow(x_, root_, -10, -10, 1, 1, 0, 0, 0);
        XChangeProperty(x_, root_, atom("_NET_SUPPORTING_WM_CHECK"), XA_WINDOW, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(&check_), 1);
        std::vector<long> atoms;
        for (const char* name : supported) atoms.push_back(long(atom(name)));
        XChangeProperty(x_, root_, atom("_NET_SUPPORTED"), XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<unsigned char*>(atoms.data()), int(atoms.size()));
        XSync(x_, False);
        timer_ = g_timeout_add(
            5,
            +[](gpointer self) -> gboolean {
                static_cast<WindowManagerStandIn*>(self)->serve();
                return G_SOURCE_CONTINUE;
            },
            this);
    }
    virtual ~WindowManagerStandIn() {
        if (timer_) g_source_remove(timer_);
        if (!x_) return;
        XDeleteProperty(x_, root_, atom("_NET_SUPPORTING_WM_CHECK"));
        XDeleteProperty(x_, root_, atom("_NET_SUPPORTED"));
        XCloseDisplay(x_);
        XSetErrorHandler(previousHandler);
        managerDisplay = nullptr;
    }
    WindowManagerStandIn(const WindowManagerStandIn&) = delete;
    WindowManagerStandIn& operator=(const WindowManagerStandIn&) = delete;

    bool running() const { return x_ != nullptr; }
    Display* display() const { return x_; }

protected:
    Atom atom(const char* name) const { return XInternAtom(x_, name, False); }
    ::Window root() const { return root_; }
    // One event the server sent; what the manager makes of it is its policy.
    virtual void handle(const XEvent& e) = 0;

private:
    static inline Display* managerDisplay = nullptr;
    static inline XErrorHandler previousHandler = nullptr;

    void serve() {
        while (XPending(x_)) {
            XEvent e;
            XNextEvent(x_, &e);
            handle(e);
            XFlush(x_);
        }
    }

    Display* x_ = nullptr;
    ::Window root_ = 0, check_ = 0;
    guint timer_ = 0;
};

}  // namespace breaktest
