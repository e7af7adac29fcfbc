/*
 * Asks the window manager which window is in front, and asks it to bring a window forward again,
 * over an X connection of its own. The constructor opens the connection and looks up the atoms; a
 * null display afterwards means there is no X desktop, and both public methods then do nothing.
 * frontmost goes from the root's active window to that window's process and name. activate takes
 * such a result back and sends a request, which the window manager may decline.
 */
#include "Tamboro/System/X11/X11FrontApps.hpp"

#include <unistd.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "Tamboro/System/X11/X11Desktop.hpp"

namespace plumi {

struct X11FrontApps::Impl {
    Display* display = nullptr;
    Window root = 0;
    Atom activeWindow = 0, wmPid = 0, wmName = 0, utf8 = 0;

    ~Impl() {
        if (display) XCloseDisplay(display);
    }

    // One window-sized property of `window`, or 0.
    unsigned long cardinal(Window window, Atom property, Atom type) const {
        Atom actualType;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        unsigned long value = 0;
        // Xlib stores a 32-bit item in an unsigned long, eight bytes on 64-bit Linux, so the value
        // is read as one. A property that is missing or of another type comes back with a count of
        // 0 and gives 0.
        if (XGetWindowProperty(display, window, property, 0, 1, False, type, &actualType, &format, &count, &after,
                               &data) == Success &&
            data && count == 1 && format == 32)
            value = *reinterpret_cast<unsigned long*>(data);
        if (data) XFree(data);
        return value;
    }

    std::string name(Window window) const {
        Atom actualType;
        int format;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        // The length is in 32-bit units, so 1024 reads at most 4096 bytes of the title.
        if (XGetWindowProperty(display, window, wmName, 0, 1024, False, utf8, &actualType, &format, &count, &after,
                               &data) == Success &&
            data && format == 8)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        // Without a UTF-8 title the class part of WM_CLASS stands in; the result is empty when
        // that is missing too.
        if (text.empty()) {
            XClassHint hint{};
            if (XGetClassHint(display, window, &hint)) {
                if (hint.res_class) text = hint.res_class;
                if (hint.res_name) XFree(hint.res_name);
                if (hint.res_class) XFree(hint.res_class);
            }
        }
        return text;
    }
};

X11FrontApps::X11FrontApps() : impl_(std::make_unique<Impl>()) {
    if (X11Desktop::isWaylandSession()) return;
    impl_->display = XOpenDisplay(nullptr);
    if (!impl_->display) return;
    Display* d = impl_->display;
    impl_->root = DefaultRootWindow(d);
    impl_->activeWindow = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
    impl_->wmPid = XInternAtom(d, "_NET_WM_PID", False);
    impl_->wmName = XInternAtom(d, "_NET_WM_NAME", False);
    impl_->utf8 = XInternAtom(d, "UTF8_STRING", False);
}

X11FrontApps::~X11FrontApps() = default;

std::optional<app::FrontApps::App> X11FrontApps::frontmost() {
    if (!impl_->display) return std::nullopt;
    const Window window = impl_->cardinal(impl_->root, impl_->activeWindow, XA_WINDOW);
    if (window == 0) return std::nullopt;
    App app;
    app.window = window;
    app.pid = static_cast<std::int64_t>(impl_->cardinal(window, impl_->wmPid, XA_CARDINAL));
    app.name = impl_->name(window);
    // A window that names no process has pid 0, which never equals our own, so it counts as
    // another app's.
    app.isThisApp = app.pid == static_cast<std::int64_t>(::getpid());
    return app;
}

void X11FrontApps::activate(const App& app) {
    if (!impl_->display || app.window == 0 || app.isThisApp) return;
    Display* d = impl_->display;
    // A window that closed meanwhile is simply not there any more.
    XWindowAttributes attributes;
    // Xlib's default handler ends the process on an error such as BadWindow. The handler is
    // process-wide, so the previous one has to be put back.
    auto* previous = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    const bool exists = XGetWindowAttributes(d, static_cast<Window>(app.window), &attributes) != 0;
    if (exists) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = static_cast<Window>(app.window);
        event.xclient.message_type = impl_->activeWindow;
        event.xclient.format = 32;
        event.xclient.data.l[0] = 2;  // a request on the user's behalf, as a pager makes it
        event.xclient.data.l[1] = CurrentTime;
        // The request goes to the root window with the substructure masks, because that is where a
        // window manager listens for it.
        XSendEvent(d, impl_->root, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    }
    // Waits until the server has handled the request, so that a late error still meets the silent
    // handler and not the restored one.
    XSync(d, False);
    XSetErrorHandler(previous);
}

}  // namespace plumi
