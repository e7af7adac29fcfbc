/*
 * Turns GDK's frame sync off for an X11 window when _NET_WM_FRAME_DRAWN is not among the hints the
 * window manager supports, either at once or from the window's realize signal.
 */
#include "Platform/Host/FrameSync.hpp"

#ifdef GDK_WINDOWING_X11
#include <gdk/gdkx.h>
#endif

namespace plumi::platform {

void syncFramesOnlyWithManager(GtkWidget* window) {
#ifdef GDK_WINDOWING_X11
    // Before realization there is no GdkWindow, so an early call returns without effect.
    GdkWindow* gdk = gtk_widget_get_window(window);
    if (gdk == nullptr || !GDK_IS_X11_WINDOW(gdk)) return;
    if (!gdk_x11_screen_supports_net_wm_hint(gdk_window_get_screen(gdk),
                                             gdk_atom_intern_static_string("_NET_WM_FRAME_DRAWN")))
        gdk_x11_window_set_frame_sync_enabled(gdk, FALSE);
#else
    (void)window;
#endif
}

void syncFramesOnlyWithManagerOnceRealized(GtkWindow* window) {
    g_signal_connect(window, "realize",
                     G_CALLBACK(+[](GtkWidget* realized, gpointer) { syncFramesOnlyWithManager(realized); }), nullptr);
}

}  // namespace plumi::platform
