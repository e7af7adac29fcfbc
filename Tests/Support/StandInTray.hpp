#pragma once

// A system tray of the test's own, for the old-style (XEmbed) tray icon that
// stands in when the session has no StatusNotifier watcher. It brings X11's
// names along: include it after every other header, as X11's own.

#include <optional>
#include <string>

#include <X11/Xlib.h>

namespace testsupport {

// A system tray on a connection of its own, as a panel runs one: it owns the
// screen's tray selection, hears the icons that ask to dock and takes them
// in, without keeping them in its save-set. Stopping it is a panel's crash:
// the server destroys its windows, and the icons it holds with them.
class StandInTray {
public:
    explicit StandInTray(const std::string& display) : x_(XOpenDisplay(display.c_str())) {
        if (!x_) return;
        const ::Window root = DefaultRootWindow(x_);
        manager_ = XCreateSimpleWindow(x_, root, 0, 0, 200, 40, 0, 0, 0);
        XMapWindow(x_, manager_);
        const Atom selection = atom("_NET_SYSTEM_TRAY_S0");
        XSetSelectionOwner(x_, selection, manager_, CurrentTime);
        XEvent notice{};
        notice.xclient.type = ClientMessage;
        notice.xclient.window = root;
        notice.xclient.message_type = atom("MANAGER");
        notice.xclient.format = 32;
        notice.xclient.data.l[0] = CurrentTime;
        notice.xclient.data.l[1] = long(selection);
        notice.xclient.data.l[2] = long(manager_);
        XSendEvent(x_, root, False, StructureNotifyMask, &notice);
        XFlush(x_);
    }
    ~StandInTray() { stop(); }
    StandInTray(const StandInTray&) = delete;
    StandInTray& operator=(const StandInTray&) = delete;

    bool running() const { return x_ != nullptr; }
    void stop() {
        if (x_) XCloseDisplay(x_);
        x_ = nullptr;
    }

    // The window of the icon that asked to dock, once one did (the latest
    // when several did); it stays where it is until embed() takes it in.
    std::optional<::Window> dockRequest() {
        while (const std::optional<::Window> icon = nextDockRequest()) icon_ = icon;
        return icon_;
    }

    // Takes in the next icon that asks to dock, once one did; its window.
    std::optional<::Window> takeIconIn() {
        const std::optional<::Window> icon = nextDockRequest();
        if (icon) embed(*icon);
        return icon;
    }

    // Takes the icon in as XEmbed says: into the tray's window, then told so.
    void embed(::Window icon) {
        XReparentWindow(x_, icon, manager_, 0, 0);
        XMapWindow(x_, icon);
        XEvent notice{};
        notice.xclient.type = ClientMessage;
        notice.xclient.window = icon;
        notice.xclient.message_type = atom("_XEMBED");
        notice.xclient.format = 32;
        notice.xclient.data.l[0] = CurrentTime;
        notice.xclient.data.l[1] = 0;  // embedded
        notice.xclient.data.l[3] = long(manager_);
        notice.xclient.data.l[4] = 0;  // the protocol's version
        XSendEvent(x_, icon, False, NoEventMask, &notice);
        XFlush(x_);
    }

    // The icon's title as the tray reads it, which the app sets once a tray
    // shows the icon.
    std::string title(::Window icon) {
        Atom type = 0;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        std::string text;
        if (XGetWindowProperty(x_, icon, atom("_NET_WM_NAME"), 0, 1024, False, atom("UTF8_STRING"), &type, &format,
                               &count, &after, &data) == Success &&
            data && format == 8)
            text.assign(reinterpret_cast<const char*>(data), count);
        if (data) XFree(data);
        return text;
    }

private:
    Atom atom(const char* name) { return XInternAtom(x_, name, False); }

    // The next icon's request to dock since the last look, if one came.
    std::optional<::Window> nextDockRequest() {
        XEvent e;
        while (XCheckTypedWindowEvent(x_, manager_, ClientMessage, &e)) {
            if (e.xclient.message_type == atom("_NET_SYSTEM_TRAY_OPCODE") && e.xclient.data.l[1] == 0)
                return ::Window(e.xclient.data.l[2]);
        }
        return std::nullopt;
    }

    Display* x_;
    ::Window manager_ = 0;
    std::optional<::Window> icon_;
};

}  // namespace testsupport
