#include "Platform/Shell/WindowFocus.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

namespace plumi::platform {

namespace {

// How long the window manager has to grant the request before the window
// takes the focus itself.
constexpr unsigned grantMs = 300;

GdkWindow* shownX11Window(GtkWidget* widget) {
    GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
    if (gdk == nullptr || !GDK_IS_X11_WINDOW(gdk) || !gdk_window_is_viewable(gdk)) return nullptr;
    return gdk;
}

}  // namespace

WindowFocus::WindowFocus(GtkWidget* window) : window_(window) {
    if (window_ == nullptr) return;
    g_object_ref(window_);
    mapHandler_ = g_signal_connect_swapped(window_, "map-event", G_CALLBACK(+[](WindowFocus* self) -> gboolean {
                                               self->requestActivation();
                                               return FALSE;
                                           }),
                                           this);
    requestActivation();
}

WindowFocus::~WindowFocus() {
    if (window_ == nullptr) return;
    if (fallback_ != 0) g_source_remove(fallback_);
    if (mapHandler_ != 0) g_signal_handler_disconnect(window_, mapHandler_);
    g_object_unref(window_);
}

void WindowFocus::requestActivation() {
    GdkWindow* gdk = shownX11Window(window_);
    if (gdk == nullptr) return;
    Display* x = GDK_WINDOW_XDISPLAY(gdk);
    XEvent request{};
    request.xclient.type = ClientMessage;
    request.xclient.window = GDK_WINDOW_XID(gdk);
    request.xclient.message_type = gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(gdk),
                                                                         "_NET_ACTIVE_WINDOW");
    request.xclient.format = 32;
    request.xclient.data.l[0] = 2;  // the source: a pager, acting for the user
    request.xclient.data.l[1] = long(gdk_x11_get_server_time(gdk));
    XSendEvent(x, DefaultRootWindow(x), False, SubstructureRedirectMask | SubstructureNotifyMask, &request);
    XFlush(x);
    if (fallback_ != 0) g_source_remove(fallback_);
    fallback_ = g_timeout_add(
        grantMs,
        +[](gpointer data) -> gboolean {
            auto* self = static_cast<WindowFocus*>(data);
            self->fallback_ = 0;
            if (!self->held()) self->setFocus();
            return G_SOURCE_REMOVE;
        },
        this);
}

bool WindowFocus::held() const {
    GdkWindow* gdk = shownX11Window(window_);
    if (gdk == nullptr) return false;
    Display* x = GDK_WINDOW_XDISPLAY(gdk);
    const Window mine = GDK_WINDOW_XID(gdk);
    GdkDisplay* display = gdk_window_get_display(gdk);
    gdk_x11_display_error_trap_push(display);
    Window focus = None;
    int revert = 0;
    XGetInputFocus(x, &focus, &revert);
    // GTK may focus a child of the toplevel: walk up to the root.
    bool inside = false;
    for (int depth = 0; depth < 16 && focus != None && focus != PointerRoot; ++depth) {
        if (focus == mine) {
            inside = true;
            break;
        }
        Window root = None, parent = None, *children = nullptr;
        unsigned count = 0;
        if (!XQueryTree(x, focus, &root, &parent, &children, &count)) break;
        if (children) XFree(children);
        if (parent == root) break;
        focus = parent;
    }
    gdk_x11_display_error_trap_pop_ignored(display);
    return inside;
}

void WindowFocus::take() {
    if (fallback_ != 0) g_source_remove(fallback_);
    fallback_ = 0;
    requestActivation();
}

void WindowFocus::setFocus() {
    GdkWindow* gdk = shownX11Window(window_);
    if (gdk == nullptr) return;
    GdkDisplay* display = gdk_window_get_display(gdk);
    gdk_x11_display_error_trap_push(display);
    XSetInputFocus(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk), RevertToParent, gdk_x11_get_server_time(gdk));
    gdk_x11_display_error_trap_pop_ignored(display);
}

}  // namespace plumi::platform
