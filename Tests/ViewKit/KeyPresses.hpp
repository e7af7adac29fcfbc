#pragma once

// Key presses as the display delivers them: a GDK key event for the
// window, handed to GTK's own event dispatch, so it goes through the
// window's focus widget, the input method filter and the host's key
// handling exactly as a typed key does.

#include <gtk/gtk.h>

namespace testsupport {

inline void pressKey(GtkWidget* toplevel, guint keyval, guint state = 0) {
    GdkWindow* window = gtk_widget_get_window(toplevel);
    if (!window) return;
    GdkDisplay* display = gdk_window_get_display(window);
    guint16 keycode = 0;
    guint8 group = 0;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), keyval, &keys, &count) && count > 0) {
        keycode = static_cast<guint16>(keys[0].keycode);
        group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    for (GdkEventType type : {GDK_KEY_PRESS, GDK_KEY_RELEASE}) {
        GdkEvent* event = gdk_event_new(type);
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.send_event = FALSE;
        event->key.time = GDK_CURRENT_TIME;
        event->key.state = state;
        event->key.keyval = keyval;
        event->key.hardware_keycode = keycode;
        event->key.group = group;
        gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
        gtk_main_do_event(event);
        gdk_event_free(event);
    }
    while (gtk_events_pending()) gtk_main_iteration_do(FALSE);
}

}  // namespace testsupport
