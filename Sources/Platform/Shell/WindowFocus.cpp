#include "Platform/Shell/WindowFocus.hpp"

#include <X11/extensions/XInput2.h>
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

// Whether a focus-out event of the window (core or XInput2: their modes and
// details are numbered alike) means the focus went to a window outside it. A
// grab's own events leave the focus where it was; a move into a child keeps
// it inside; a pointer event comes when it was not on the window at all.
bool leaves(int mode, int detail) {
    static_assert(NotifyNormal == XINotifyNormal && NotifyWhileGrabbed == XINotifyWhileGrabbed &&
                  NotifyInferior == XINotifyInferior && NotifyPointer == XINotifyPointer);
    return (mode == NotifyNormal || mode == NotifyWhileGrabbed) && detail != NotifyInferior && detail != NotifyPointer;
}

}  // namespace

// Reads the window's focus events as they come from the server, before GDK
// makes its own of them: GDK says nothing of a focus change while a keyboard
// grab is held, as the break screen's is.
struct WindowFocus::LossWatch {
    GdkWindow* window;
    int inputOpcode;
    std::function<void()> lost;

    LossWatch(GdkWindow* gdk, int opcode, std::function<void()> callback)
        : window(GDK_WINDOW(g_object_ref(gdk))), inputOpcode(opcode), lost(std::move(callback)) {
        gdk_window_add_filter(window, &LossWatch::filter, this);
    }
    ~LossWatch() {
        gdk_window_remove_filter(window, &LossWatch::filter, this);
        g_object_unref(window);
    }
    LossWatch(const LossWatch&) = delete;
    LossWatch& operator=(const LossWatch&) = delete;

    static GdkFilterReturn filter(GdkXEvent* xevent, GdkEvent*, gpointer data) {
        const auto* self = static_cast<const LossWatch*>(data);
        const auto* e = static_cast<const XEvent*>(xevent);
        int mode = -1, detail = -1;
        if (e->type == FocusOut) {
            mode = e->xfocus.mode;
            detail = e->xfocus.detail;
        } else if (e->type == GenericEvent && self->inputOpcode != 0 && e->xcookie.extension == self->inputOpcode &&
                   e->xcookie.evtype == XI_FocusOut && e->xcookie.data != nullptr) {
            const auto* out = static_cast<const XIFocusOutEvent*>(e->xcookie.data);
            mode = out->mode;
            detail = out->detail;
        } else {
            return GDK_FILTER_CONTINUE;
        }
        if (!leaves(mode, detail) || !self->lost) return GDK_FILTER_CONTINUE;
        // A copy: the callback may end the watch.
        const std::function<void()> lost = self->lost;
        lost();
        return GDK_FILTER_CONTINUE;
    }
};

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
    watch_.reset();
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

bool WindowFocus::watchLoss(std::function<void()> lost) {
    watch_.reset();
    GdkWindow* gdk = window_ ? gtk_widget_get_window(window_) : nullptr;
    if (gdk == nullptr || !GDK_IS_X11_WINDOW(gdk)) return false;
    // GDK reads the focus through XInput2 when the server has it.
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(GDK_WINDOW_XDISPLAY(gdk), "XInputExtension", &opcode, &event, &error)) opcode = 0;
    watch_ = std::make_unique<LossWatch>(gdk, opcode, std::move(lost));
    return true;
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
