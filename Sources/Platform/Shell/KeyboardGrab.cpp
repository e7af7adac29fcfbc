/*
 * Grabs the seat's keyboard for a GTK window from construction to destruction. The constructor,
 * the window's map event and a retry timer all go through tryGrab, which does nothing once the
 * grab is held.
 */
#include "Platform/Shell/KeyboardGrab.hpp"

#include <gtk/gtk.h>

namespace plumi::platform {

namespace {

// Another client may hold the keyboard for a moment (a menu, a key
// binding): try again for about two seconds.
constexpr int maxAttempts = 40;
constexpr unsigned retryMs = 50;

}  // namespace

KeyboardGrab::KeyboardGrab(GtkWidget* window) : window_(window) {
    if (window_ == nullptr) return;
    // Keeps the pointer valid for the destructor even if the window is destroyed earlier.
    g_object_ref(window_);
    mapHandler_ = g_signal_connect_swapped(window_, "map-event", G_CALLBACK(+[](KeyboardGrab* self) -> gboolean {
                                               self->tryGrab();
                                               return FALSE;
                                           }),
                                           this);
    tryGrab();
}

KeyboardGrab::~KeyboardGrab() {
    if (window_ == nullptr) return;
    if (retry_ != 0) g_source_remove(retry_);
    if (mapHandler_ != 0) g_signal_handler_disconnect(window_, mapHandler_);
    release();
    g_object_unref(window_);
}

void KeyboardGrab::tryGrab() {
    if (held_) return;
    GdkWindow* gdk = gtk_widget_get_window(window_);
    GdkDisplay* display = gdk_display_get_default();
    // A window not yet viewable uses up no attempt; its map event calls again.
    if (gdk == nullptr || display == nullptr || !gdk_window_is_viewable(gdk)) return;
    held_ = gdk_seat_grab(gdk_display_get_default_seat(display), gdk, GDK_SEAT_CAPABILITY_KEYBOARD, FALSE, nullptr,
                          nullptr, nullptr, nullptr) == GDK_GRAB_SUCCESS;
    // Failures 1 to 40 each schedule a retry, 40 × 50 ms in all. The count is never reset, so a
    // later map event then tries just once.
    if (held_ || retry_ != 0 || ++attempts_ > maxAttempts) return;
    retry_ = g_timeout_add(
        retryMs,
        +[](gpointer data) -> gboolean {
            auto* self = static_cast<KeyboardGrab*>(data);
            // Must be cleared first, or tryGrab would take a retry as pending and schedule no
            // further one.
            self->retry_ = 0;
            self->tryGrab();
            return G_SOURCE_REMOVE;
        },
        this);
}

void KeyboardGrab::release() {
    if (!held_) return;
    held_ = false;
    if (GdkDisplay* display = gdk_display_get_default()) {
        gdk_seat_ungrab(gdk_display_get_default_seat(display));
        gdk_display_flush(display);
    }
}

}  // namespace plumi::platform
