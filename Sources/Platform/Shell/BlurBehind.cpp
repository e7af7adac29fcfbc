/*
 * Keeps the wish for blur as a flag on the GTK widget and mirrors it to a property of the X11
 * window. blurBehind sets the flag, then runs apply at once or, for a window not yet realized,
 * from its realize signal. asksForBlurBehind reads the property back from the X server.
 */
#include "Platform/Shell/BlurBehind.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace plumi::platform {
namespace {

const char* const blurKey = "tamboro-blur-behind";
const char* const waitKey = "tamboro-blur-behind-waits";
const char* const blurAtom = "_KDE_NET_WM_BLUR_BEHIND_REGION";

// Null until the window is realized, and on backends other than X11.
GdkWindow* x11Window(GtkWidget* window) {
    GdkWindow* gdk = window ? gtk_widget_get_window(window) : nullptr;
    return gdk != nullptr && GDK_IS_X11_WINDOW(gdk) ? gdk : nullptr;
}

void apply(GtkWidget* window) {
    GdkWindow* gdk = x11Window(window);
    if (gdk == nullptr) return;
    Display* x = GDK_WINDOW_XDISPLAY(gdk);
    const Atom region = gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(gdk), blurAtom);
    // The property's presence is the ask: zero elements still create it, so turning blur off has
    // to delete it.
    if (g_object_get_data(G_OBJECT(window), blurKey) != nullptr)
        XChangeProperty(x, GDK_WINDOW_XID(gdk), region, XA_CARDINAL, 32, PropModeReplace, nullptr, 0);
    else XDeleteProperty(x, GDK_WINDOW_XID(gdk), region);
    XFlush(x);
}

}  // namespace

void blurBehind(GtkWidget* window, bool on) {
    if (window == nullptr) return;
    g_object_set_data(G_OBJECT(window), blurKey, on ? GINT_TO_POINTER(1) : nullptr);
    if (gtk_widget_get_realized(window)) {
        apply(window);
    } else if (g_object_get_data(G_OBJECT(window), waitKey) == nullptr) {
        // A window is realized once in its life: the ask as it stands then.
        g_object_set_data(G_OBJECT(window), waitKey, GINT_TO_POINTER(1));
        // The handler reads the flag only when it runs, so on followed by off before realizing
        // leaves no property.
        g_signal_connect(window, "realize", G_CALLBACK(+[](GtkWidget* w, gpointer) { apply(w); }), nullptr);
    }
}

bool asksForBlurBehind(GtkWidget* window) {
    GdkWindow* gdk = x11Window(window);
    if (gdk == nullptr) return false;
    Display* x = GDK_WINDOW_XDISPLAY(gdk);
    const Atom region = gdk_x11_get_xatom_by_name_for_display(gdk_window_get_display(gdk), blurAtom);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(x, GDK_WINDOW_XID(gdk), region, 0, 1024, False, XA_CARDINAL, &type, &format,
                                          &count, &after, &data);
    if (data != nullptr) XFree(data);
    // An absent property also gives Success, but with type None and format 0, so the type tells
    // the two apart.
    return status == Success && type == XA_CARDINAL && format == 32;
}

}  // namespace plumi::platform
