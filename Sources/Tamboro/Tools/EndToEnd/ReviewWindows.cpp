/*
 * Inspects the app's own GTK windows from inside the process and acts on them as a user would,
 * with key presses and close requests. appWindows is the base: it describes every toplevel at that
 * moment, and the active check and closing by title work from a fresh list. Nothing is cached and
 * no reference to a window is kept, so an entry is good only while its window lives. Like other
 * GTK calls, these belong on the main thread.
 */
#include "Tamboro/Tools/EndToEnd/ReviewWindows.hpp"

#include <gdk/gdkkeysyms.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cmath>

#include "Platform/Handles.hpp"
#include "Platform/Host/ScreenSpace.hpp"
#include "Platform/PngFile.hpp"

namespace plumi::e2e {

namespace {

// The window levels of the desktop the review was first written for, so
// the log reads the same: normal, floating, status, pop-up menu, screen saver.
int levelOf(GtkWindow* window) {
    // Goes by the type hint alone; a window with a hint not listed here counts as normal.
    switch (gtk_window_get_type_hint(window)) {
        case GDK_WINDOW_TYPE_HINT_UTILITY: return 3;
        case GDK_WINDOW_TYPE_HINT_NOTIFICATION: return 25;
        case GDK_WINDOW_TYPE_HINT_POPUP_MENU:
        case GDK_WINDOW_TYPE_HINT_DROPDOWN_MENU:
        case GDK_WINDOW_TYPE_HINT_TOOLTIP: return 101;
        case GDK_WINDOW_TYPE_HINT_SPLASHSCREEN: return 1000;
        default: return 0;
    }
}

platform::Rect frameOf(GtkWindow* window) {
    GdkRectangle r{0, 0, 0, 0};
    if (GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
        gdk && gtk_widget_get_realized(GTK_WIDGET(window))) {
        // Includes the window manager's frame, which exists only for a realized window. Before
        // that, the position and size that GTK holds have to do.
        gdk_window_get_frame_extents(gdk, &r);
    } else {
        gtk_window_get_position(window, &r.x, &r.y);
        gtk_window_get_size(window, &r.width, &r.height);
    }
    return platform::currentScreenSpace().toUp({double(r.x), double(r.y), double(r.width), double(r.height)});
}

std::optional<std::string> screenOf(GtkWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    // No result means that the window has no GDK window or monitor yet, while an empty string
    // means a monitor that reports no model.
    if (!gdk) return std::nullopt;
    GdkMonitor* monitor = gdk_display_get_monitor_at_window(gdk_window_get_display(gdk), gdk);
    if (!monitor) return std::nullopt;
    const char* model = gdk_monitor_get_model(monitor);
    return std::string(model ? model : "");
}

// Just the child widget, without a title bar that GTK draws itself. It is null for an empty
// window, which callers must check.
GtkWidget* contentOf(GtkWindow* window) { return gtk_bin_get_child(GTK_BIN(window)); }

unsigned keyvalFor(unsigned keyval, const std::string& characters) {
    // A key value that is given wins; with 0 the key is derived from the first character of the
    // text.
    if (keyval != 0) return keyval;
    if (characters.empty()) return GDK_KEY_VoidSymbol;
    return gdk_unicode_to_keyval(g_utf8_get_char_validated(characters.c_str(), -1));
}

}  // namespace

std::vector<ReviewWindow> appWindows() {
    std::vector<ReviewWindow> windows;
    GList* list = gtk_window_list_toplevels();
    for (GList* item = list; item != nullptr; item = item->next) {
        GtkWindow* w = GTK_WINDOW(item->data);
        const char* role = gtk_window_get_role(w);
        const char* title = gtk_window_get_title(w);
        // A widget can be marked visible before it is mapped, so both are needed to count as
        // shown.
        const bool shown = gtk_widget_get_visible(GTK_WIDGET(w)) && gtk_widget_get_mapped(GTK_WIDGET(w));
        windows.push_back(ReviewWindow{.window = w,
                                       .identifier = role ? role : "",
                                       .title = title ? title : "",
                                       .className = G_OBJECT_TYPE_NAME(w),
                                       .shown = shown,
                                       .alpha = gtk_widget_get_opacity(GTK_WIDGET(w)),
                                       .frame = frameOf(w),
                                       .screenName = screenOf(w),
                                       .level = levelOf(w),
                                       .key = gtk_window_is_active(w) != FALSE});
    }
    // Frees the list only; the windows in it belong to GTK.
    g_list_free(list);
    return windows;
}

bool appActive() {
    for (const ReviewWindow& w : appWindows())
        if (w.key) return true;
    return false;
}

std::optional<double> contentWidth(GtkWindow* window) {
    GtkWidget* content = contentOf(window);
    if (!content) return std::nullopt;
    // In GTK's logical units, not device pixels, so a scale factor of 2 does not double it.
    return gtk_widget_get_allocated_width(content);
}

bool saveContent(GtkWindow* window, const std::filesystem::path& file) {
    GtkWidget* content = contentOf(window);
    if (!content) return false;
    const int width = gtk_widget_get_allocated_width(content);
    const int height = gtk_widget_get_allocated_height(content);
    const int scale = std::max(1, gtk_widget_get_scale_factor(content));
    // A window that was never laid out has no area to draw, and this reports failure before a
    // surface is made.
    if (width <= 0 || height <= 0) return false;
    // Sized in device pixels: a 400×300 widget at scale 2 gets 800×600. The device scale set below
    // lets the widget go on drawing in its own 400×300 units.
    platform::CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * scale, height * scale));
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return false;
    cairo_surface_set_device_scale(surface.get(), scale, scale);
    {
        // The inner block ends the drawing context before the surface is written to the file.
        platform::CairoContext cr(cairo_create(surface.get()));
        // Has the widget paint itself into the surface, so windows lying on top of it do not show
        // in the picture.
        gtk_widget_draw(content, cr.get());
    }
    // A snapshot for the review's reader, not for shipping: written for speed.
    return platform::writePngFile(surface.get(), file, nullptr, platform::PngCompression::quick);
}

// Sends a key press with no release. It only queues the event, so the effect shows after the main
// loop has run; that is why the script sleeps after its presses.
void postKeyDown(GtkWindow* target, unsigned keyval, const std::string& characters) {
    GdkDisplay* display = gdk_display_get_default();
    if (!display) return;
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    GdkWindow* gdk = target ? gtk_widget_get_window(GTK_WIDGET(target)) : nullptr;
    // The event owns this reference and the copied string below, and gdk_event_free releases both.
    event->key.window = gdk ? GDK_WINDOW(g_object_ref(gdk)) : nullptr;
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    event->key.state = 0;
    event->key.keyval = keyvalFor(keyval, characters);
    event->key.string = g_strdup(characters.c_str());
    event->key.length = static_cast<gint>(characters.size());
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // Takes the first key that can produce this value in the current keymap. If there is none the
    // hardware code stays 0.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), event->key.keyval, &keys, &count) &&
        count > 0)
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
    g_free(keys);
    // GTK expects an input event to name its device, so the seat's keyboard is filled in.
    if (GdkSeat* seat = gdk_display_get_default_seat(display))
        if (GdkDevice* keyboard = gdk_seat_get_keyboard(seat)) gdk_event_set_device(event, keyboard);
    gdk_event_put(event);  // queued at the end, as a copy
    gdk_event_free(event);
}

void closeWindowTitled(const std::string& title) {
    for (const ReviewWindow& w : appWindows()) {
        if (w.title != title) continue;
        // Handled at once, as the window manager's close request is; the
        // toolkit's own close would wait for the next idle turn.
        GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(w.window));
        // Without a GDK window there is nothing to deliver the request to, and the search ends
        // even if another window has the same title.
        if (!gdk) return;
        GdkEvent* event = gdk_event_new(GDK_DELETE);
        event->any.window = GDK_WINDOW(g_object_ref(gdk));
        event->any.send_event = TRUE;
        // Runs the window's delete handlers before returning; unless one of them stops it, GTK
        // destroys the window.
        gtk_main_do_event(event);
        gdk_event_free(event);
        // Ends the loop here because the list may now hold a pointer to a destroyed window.
        return;
    }
}

void resetIdleTime() {
    GdkDisplay* display = gdk_display_get_default();
    // The reset is an X11 request, so on another kind of display this does nothing.
    if (!display || !GDK_IS_X11_DISPLAY(display)) return;
    ::Display* x = gdk_x11_display_get_xdisplay(display);
    XForceScreenSaver(x, ScreenSaverReset);
    // Xlib buffers requests, so without the flush the reset could wait until later traffic.
    XFlush(x);
}

}  // namespace plumi::e2e
