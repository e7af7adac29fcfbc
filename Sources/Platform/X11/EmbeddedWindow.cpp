#include "Platform/X11/EmbeddedWindow.hpp"

#include <gtk/gtk.h>

// X11 last: its macros would clash with the headers above.
#include <gdk/gdkx.h>

namespace plumi::platform {

namespace {

GdkDisplay* x11Display() {
    GdkDisplay* display = gdk_display_get_default();
    return display != nullptr && GDK_IS_X11_DISPLAY(display) ? display : nullptr;
}

}  // namespace

X11ErrorTrap::X11ErrorTrap() : display_(x11Display()) {
    if (display_) gdk_x11_display_error_trap_push(display_);
}

X11ErrorTrap::~X11ErrorTrap() {
    if (display_) gdk_x11_display_error_trap_pop_ignored(display_);
}

EmbeddedWindowWatch::EmbeddedWindowWatch(unsigned long window, std::function<void()> lost)
    : window_(window), lost_(std::move(lost)) {
    GdkDisplay* display = x11Display();
    GdkWindow* gdkWindow = display && window ? gdk_x11_window_lookup_for_display(display, window) : nullptr;
    if (!gdkWindow) return;
    gdk_window_add_filter(nullptr, &EmbeddedWindowWatch::destroyed, this);
    watching_ = true;
    // GTK destroys a top widget whose window went, under whoever holds the
    // widget (a status icon): its owner drops it as a whole instead.
    gpointer widget = nullptr;
    gdk_window_get_user_data(gdkWindow, &widget);
    if (widget)
        g_signal_connect(widget, "destroy-event",
                         G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean { return TRUE; }), nullptr);
    if (GdkFrameClock* clock = gdk_window_get_frame_clock(gdkWindow)) {
        frameClock_ = GDK_FRAME_CLOCK(g_object_ref(clock));
        g_signal_connect(frameClock_, "before-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                             auto* watch = static_cast<EmbeddedWindowWatch*>(self);
                             if (watch->paintTrapped_) return;
                             gdk_x11_display_error_trap_push(x11Display());
                             watch->paintTrapped_ = true;
                         }),
                         this);
        g_signal_connect(frameClock_, "after-paint", G_CALLBACK(+[](GdkFrameClock*, gpointer self) {
                             static_cast<EmbeddedWindowWatch*>(self)->endPaintTrap();
                         }),
                         this);
    }
}

EmbeddedWindowWatch::~EmbeddedWindowWatch() {
    if (lostCall_) g_source_remove(lostCall_);
    if (watching_) gdk_window_remove_filter(nullptr, &EmbeddedWindowWatch::destroyed, this);
    if (frameClock_) {
        g_signal_handlers_disconnect_by_data(frameClock_, this);
        g_object_unref(frameClock_);
    }
    endPaintTrap();
    if (gone_) gdk_x11_display_error_trap_pop_ignored(x11Display());
}

void EmbeddedWindowWatch::endPaintTrap() {
    if (!paintTrapped_) return;
    paintTrapped_ = false;
    gdk_x11_display_error_trap_pop_ignored(x11Display());
}

GdkFilterReturn EmbeddedWindowWatch::destroyed(GdkXEvent* native, GdkEvent*, gpointer self) {
    auto* watch = static_cast<EmbeddedWindowWatch*>(self);
    const auto* event = static_cast<const XEvent*>(native);
    if (event->type != DestroyNotify || event->xdestroywindow.window != watch->window_ || watch->gone_)
        return GDK_FILTER_CONTINUE;
    // Before GDK hears of it: its clean-up frees what the server already
    // freed with the window.
    gdk_x11_display_error_trap_push(x11Display());
    watch->gone_ = true;
    watch->lostCall_ = g_idle_add(&EmbeddedWindowWatch::replace, watch);
    return GDK_FILTER_CONTINUE;
}

gboolean EmbeddedWindowWatch::replace(gpointer self) {
    auto* watch = static_cast<EmbeddedWindowWatch*>(self);
    watch->lostCall_ = 0;
    // The trap pushed when the window went is ended here, after `lost`,
    // which may drop this watch along with the widget.
    watch->gone_ = false;
    const std::function<void()> lost = watch->lost_;
    lost();
    gdk_x11_display_error_trap_pop_ignored(x11Display());
    return G_SOURCE_REMOVE;
}

}  // namespace plumi::platform
