#include "Platform/Host/ViewArea.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "Platform/Host/ViewHosting.hpp"
#include "Platform/View/ViewResources.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi::platform {

namespace {

// A wheel turn in points: a notch is a step, smooth scrolling scales it.
Point wheelDelta(const GdkEventScroll* e) {
    switch (e->direction) {
        case GDK_SCROLL_UP: return {0, -ViewArea::wheelStep};
        case GDK_SCROLL_DOWN: return {0, ViewArea::wheelStep};
        case GDK_SCROLL_LEFT: return {-ViewArea::wheelStep, 0};
        case GDK_SCROLL_RIGHT: return {ViewArea::wheelStep, 0};
        case GDK_SCROLL_SMOOTH: return {e->delta_x * ViewArea::wheelStep, e->delta_y * ViewArea::wheelStep};
    }
    return {0, 0};
}

}  // namespace

struct ViewArea::Routing {
    static hosting::InputRouting of(ViewArea& a) {
        return {a.layout_.get(), *a.interaction_, a.hovering_, a.pressStart_, a.dragged_, [&a] { a.invalidate(); },
                [&a](CursorStyle c) { a.updateCursor(c); }};
    }
};

ViewArea::ViewArea(std::function<View()> content, ViewResources& resources)
    : content_(std::move(content)), resources_(resources), interaction_(std::make_shared<InteractionState>()) {
    area_ = gtk_drawing_area_new();
    g_object_ref_sink(area_);
    gtk_widget_set_can_focus(area_, TRUE);
    gtk_widget_set_hexpand(area_, TRUE);
    gtk_widget_set_vexpand(area_, TRUE);
    gtk_widget_add_events(area_, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                     GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK | GDK_SCROLL_MASK |
                                     GDK_SMOOTH_SCROLL_MASK);
    connectSignals();
    gtk_widget_show(area_);
}

ViewArea::~ViewArea() {
    stopFrameClock();
    g_signal_handlers_disconnect_by_data(area_, this);
    // Out of its window, which may live on; the last reference is ours.
    if (GtkWidget* parent = gtk_widget_get_parent(area_)) gtk_container_remove(GTK_CONTAINER(parent), area_);
    g_object_unref(area_);
}

void ViewArea::connectSignals() {
    g_signal_connect(area_, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t* cr, gpointer self) -> gboolean {
                         static_cast<ViewArea*>(self)->draw(cr);
                         return TRUE;
                     }), this);
    g_signal_connect(area_, "size-allocate", G_CALLBACK(+[](GtkWidget*, GdkRectangle* r, gpointer self) {
                         static_cast<ViewArea*>(self)->allocated({double(r->width), double(r->height)});
                     }), this);
    g_signal_connect(area_, "map", G_CALLBACK(+[](GtkWidget* w, gpointer) {
                         // The window's keys come here: nothing else in it takes them.
                         gtk_widget_grab_focus(w);
                     }), this);
    g_signal_connect(area_, "unmap", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         static_cast<ViewArea*>(self)->stopFrameClock();
                     }), this);
    g_signal_connect(area_, "motion-notify-event", G_CALLBACK(+[](GtkWidget*, GdkEventMotion* e, gpointer self) -> gboolean {
                         static_cast<ViewArea*>(self)->pointerMoved({e->x, e->y});
                         return TRUE;
                     }), this);
    g_signal_connect(area_, "leave-notify-event", G_CALLBACK(+[](GtkWidget*, GdkEventCrossing*, gpointer self) -> gboolean {
                         static_cast<ViewArea*>(self)->pointerLeft();
                         return FALSE;
                     }), this);
    g_signal_connect(area_, "button-press-event", G_CALLBACK(+[](GtkWidget* w, GdkEventButton* e, gpointer self) -> gboolean {
                         if (e->button != 1 || e->type != GDK_BUTTON_PRESS) return FALSE;
                         if (!gtk_widget_has_focus(w)) gtk_widget_grab_focus(w);
                         static_cast<ViewArea*>(self)->pointerPressed({e->x, e->y});
                         return TRUE;
                     }), this);
    g_signal_connect(area_, "button-release-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, gpointer self) -> gboolean {
                         if (e->button != 1) return FALSE;
                         static_cast<ViewArea*>(self)->pointerReleased({e->x, e->y});
                         return TRUE;
                     }), this);
    g_signal_connect(area_, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* e, gpointer self) -> gboolean {
                         return static_cast<ViewArea*>(self)->keyPressed(hosting::keyEventFrom(e));
                     }), this);
    g_signal_connect(area_, "scroll-event", G_CALLBACK(+[](GtkWidget*, GdkEventScroll* e, gpointer self) -> gboolean {
                         const Point delta = wheelDelta(e);
                         if (std::isfinite(delta.x) && std::isfinite(delta.y))
                             static_cast<ViewArea*>(self)->scrolled(delta.x, delta.y);
                         return TRUE;
                     }), this);
}

void ViewArea::setSize(Size size) {
    constexpr std::int64_t largest = 1 << 15;
    const int w = static_cast<int>(std::clamp<std::int64_t>(clampedInt64(std::ceil(size.width), 1), 1, largest));
    const int h = static_cast<int>(std::clamp<std::int64_t>(clampedInt64(std::ceil(size.height), 1), 1, largest));
    gtk_widget_set_size_request(area_, w, h);
}

void ViewArea::setContent(std::function<View()> content) {
    content_ = std::move(content);
    invalidate();
}

void ViewArea::setEnvironment(Environment env) {
    environment_ = std::move(env);
    invalidate();
}

void ViewArea::invalidate() {
    if (gtk_widget_get_mapped(area_)) gtk_widget_queue_draw(area_);
}

void ViewArea::allocated(Size size) {
    if (size.width == allocated_.width && size.height == allocated_.height) return;
    allocated_ = size;
    if (sizeHandler_) sizeHandler_(size);
}

void ViewArea::draw(void* crPointer) {
    auto* cr = static_cast<cairo_t*>(crPointer);
    Size size{double(gtk_widget_get_allocated_width(area_)), double(gtk_widget_get_allocated_height(area_))};
    double scale = gtk_widget_get_scale_factor(area_);
    // Drawn in client memory, then put over the window's background in one piece.
    frame_.render(size, scale, [&](cairo_t* buffer) {
        layout_ = hosting::drawFrame(buffer, size, scale, content_, environment_, interaction_, state_, resources_,
                                     hosting::Ground{});
    });
    frame_.present(cr, FrameBuffer::Mode::over);
    ++drawCount_;
    lastFrameMicros_ = g_get_monotonic_time();
    updateFrameClock(layout_->frameInterval());
}

void ViewArea::updateFrameClock(std::optional<double> interval) {
    if (!interval || !gtk_widget_get_mapped(area_)) {
        stopFrameClock();
        return;
    }
    frameInterval_ = *interval;
    if (tickId_ == 0) {
        tickId_ = gtk_widget_add_tick_callback(
            area_,
            +[](GtkWidget* w, GdkFrameClock*, gpointer selfPointer) -> gboolean {
                auto* self = static_cast<ViewArea*>(selfPointer);
                if (hosting::frameDue(self->lastFrameMicros_, self->frameInterval_)) gtk_widget_queue_draw(w);
                return G_SOURCE_CONTINUE;
            },
            this, nullptr);
    }
}

void ViewArea::stopFrameClock() {
    if (tickId_ != 0) gtk_widget_remove_tick_callback(area_, tickId_);
    tickId_ = 0;
}

void ViewArea::focus(const std::string& controlId) {
    if (interaction_->focused == controlId) return;
    interaction_->focused = controlId;
    invalidate();
}

void ViewArea::updateCursor(CursorStyle style) {
    if (style == cursor_) return;
    cursor_ = style;
    GdkWindow* gdk = gtk_widget_get_window(area_);
    if (!gdk) return;
    GdkCursor* c = style == CursorStyle::pointingHand ? gdk_cursor_new_from_name(gdk_window_get_display(gdk), "pointer")
                                                      : nullptr;
    gdk_window_set_cursor(gdk, c);
    if (c) g_object_unref(c);
}

void ViewArea::pointerMoved(Point p) { hosting::pointerMoved(Routing::of(*this), p); }
void ViewArea::pointerLeft() { hosting::pointerLeft(Routing::of(*this)); }
void ViewArea::pointerPressed(Point p) { hosting::pointerPressed(Routing::of(*this), p); }
void ViewArea::pointerReleased(Point p) { hosting::pointerReleased(Routing::of(*this), p); }

bool ViewArea::keyPressed(const KeyEvent& key) {
    return hosting::keyPressed(Routing::of(*this), key, keyHandler_, [this](const std::string& id) { focus(id); });
}

void ViewArea::scrolled(double dx, double dy) {
    if (scrollHandler_) scrollHandler_(dx, dy);
    invalidate();
}

}  // namespace plumi::platform
