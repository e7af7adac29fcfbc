/*
 * Listens for property changes on the X11 root window through a GDK event filter and gives the
 * callback the active window's process id. For a matching event the filter calls activeChanged(),
 * which asks activePid() for the current state, as the event itself carries no value. Without an
 * X11 display nothing is registered and activePid() returns nothing.
 */
#include "Platform/Shell/ActiveWindowWatch.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

// Last: Xlib's macros clash with other names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace plumi::platform {

namespace {

GdkWindow* x11Root() {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return nullptr;
    return gdk_get_default_root_window();
}

std::optional<unsigned long> windowProperty(Display* d, Window w, const char* name, Atom type) {
    Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::optional<unsigned long> value;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 1, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        // Xlib delivers 32-bit items as unsigned long, even where that type has 64 bits, so the
        // cast must not be to a 32-bit type.
        if (format == 32 && count == 1) value = *reinterpret_cast<unsigned long*>(data);
        XFree(data);
    }
    return value;
}

GdkFilterReturn onRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer self) {
    const auto* e = static_cast<XEvent*>(xevent);
    if (e->type == PropertyNotify &&
        e->xproperty.atom == XInternAtom(e->xproperty.display, "_NET_ACTIVE_WINDOW", False))
        static_cast<ActiveWindowWatch*>(self)->activeChanged();
    // Lets GDK and other filters go on handling the event.
    return GDK_FILTER_CONTINUE;
}

}  // namespace

ActiveWindowWatch::ActiveWindowWatch(std::function<void(std::optional<long>)> changed) : changed_(std::move(changed)) {
    GdkWindow* root = x11Root();
    if (root == nullptr) return;
    // Setting events replaces the mask, so the present one is merged in to keep what is already
    // selected on the root.
    gdk_window_set_events(root, static_cast<GdkEventMask>(gdk_window_get_events(root) | GDK_PROPERTY_CHANGE_MASK));
    gdk_window_add_filter(root, &onRootEvent, this);
    watching_ = true;
}

ActiveWindowWatch::~ActiveWindowWatch() {
    if (!watching_) return;
    // The filter holds a bare pointer to this object and must not outlive it.
    if (GdkWindow* root = x11Root()) gdk_window_remove_filter(root, &onRootEvent, this);
}

void ActiveWindowWatch::activeChanged() {
    // The callback may end the watch: keep the function for the call.
    auto changed = changed_;
    if (changed) changed(activePid());
}

std::optional<long> ActiveWindowWatch::activePid() {
    GdkWindow* root = x11Root();
    if (root == nullptr) return std::nullopt;
    Display* d = GDK_DISPLAY_XDISPLAY(gdk_window_get_display(root));
    const auto active = windowProperty(d, GDK_WINDOW_XID(root), "_NET_ACTIVE_WINDOW", XA_WINDOW);
    if (!active || *active == 0) return std::nullopt;
    // The window may close between the two reads. The X error that follows would by default end
    // the program; the trap swallows it and the pid is simply missing.
    gdk_x11_display_error_trap_push(gdk_window_get_display(root));
    const auto pid = windowProperty(d, static_cast<Window>(*active), "_NET_WM_PID", XA_CARDINAL);
    gdk_x11_display_error_trap_pop_ignored(gdk_window_get_display(root));
    if (!pid) return std::nullopt;
    return static_cast<long>(*pid);
}

}  // namespace plumi::platform
