#include "Platform/Host/HostWindow.hpp"

#include <gtk/gtk.h>

#include <cmath>
#include <set>

#include "Platform/Host/ScreenSpace.hpp"
#include "Platform/Host/ViewHosting.hpp"
#include "Platform/View/ViewResources.hpp"

namespace plumi::platform {

bool startWindowing() {
    static const bool started = gtk_init_check(nullptr, nullptr);
    return started;
}

namespace {

GdkWindowTypeHint hintFor(const HostWindowOptions& o) {
    if (!o.panel) return GDK_WINDOW_TYPE_HINT_NORMAL;
    switch (o.level) {
    case WindowLevel::normal: return GDK_WINDOW_TYPE_HINT_UTILITY;
    case WindowLevel::floating: return GDK_WINDOW_TYPE_HINT_UTILITY;
    case WindowLevel::status: return GDK_WINDOW_TYPE_HINT_NOTIFICATION;
    case WindowLevel::screenSaver: return GDK_WINDOW_TYPE_HINT_SPLASHSCREEN;
    }
    return GDK_WINDOW_TYPE_HINT_NORMAL;
}

}  // namespace

HostWindow::HostWindow(HostWindowOptions options, std::function<View()> content, ViewResources& resources)
    : options_(std::move(options)), content_(std::move(content)), resources_(resources),
      interaction_(std::make_shared<InteractionState>()) {
    window_ = gtk_window_new(options_.panel ? GTK_WINDOW_POPUP : GTK_WINDOW_TOPLEVEL);
    g_object_ref_sink(window_);
    GtkWindow* w = GTK_WINDOW(window_);
    gtk_window_set_decorated(w, FALSE);
    gtk_window_set_resizable(w, FALSE);
    gtk_window_set_type_hint(w, hintFor(options_));
    gtk_window_set_skip_taskbar_hint(w, options_.panel);
    gtk_window_set_skip_pager_hint(w, options_.panel);
    gtk_window_set_accept_focus(w, options_.panel ? FALSE : options_.acceptsFocus);
    gtk_window_set_focus_on_map(w, options_.panel ? FALSE : options_.acceptsFocus);
    if (options_.level != WindowLevel::normal) gtk_window_set_keep_above(w, TRUE);
    if (options_.allWorkspaces) gtk_window_stick(w);
    if (!options_.identifier.empty()) gtk_window_set_role(w, options_.identifier.c_str());
    gtk_widget_set_app_paintable(window_, TRUE);
    GdkScreen* screen = gtk_widget_get_screen(window_);
    GdkVisual* rgba = screen ? gdk_screen_get_rgba_visual(screen) : nullptr;
    composited_ = options_.transparent && rgba && gdk_screen_is_composited(screen);
    if (composited_) gtk_widget_set_visual(window_, rgba);
    int width = static_cast<int>(clampedInt64(std::ceil(options_.size.width), 1));
    int height = static_cast<int>(clampedInt64(std::ceil(options_.size.height), 1));
    gtk_widget_set_size_request(window_, std::max(1, width), std::max(1, height));
    gtk_window_resize(w, std::max(1, width), std::max(1, height));
    if (options_.fullscreen) gtk_window_fullscreen(w);
    gtk_widget_add_events(window_, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                       GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK);
    connectSignals();
}

HostWindow::~HostWindow() {
    stopFrameClock();
    if (window_) {
        g_signal_handlers_disconnect_by_data(window_, this);
        gtk_widget_destroy(window_);
        g_object_unref(window_);
    }
}

void HostWindow::connectSignals() {
    g_signal_connect(window_, "draw", G_CALLBACK(+[](GtkWidget* w, cairo_t* cr, gpointer self) -> gboolean {
                         return onDraw(w, cr, self);
                     }), this);
    g_signal_connect(window_, "realize", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         static_cast<HostWindow*>(self)->applyInputShape();
                     }), this);
    g_signal_connect(window_, "unmap", G_CALLBACK(+[](GtkWidget*, gpointer self) {
                         static_cast<HostWindow*>(self)->stopFrameClock();
                     }), this);
    g_signal_connect(window_, "motion-notify-event", G_CALLBACK(+[](GtkWidget*, GdkEventMotion* e, gpointer self) -> gboolean {
                         static_cast<HostWindow*>(self)->pointerMoved({e->x, e->y});
                         return TRUE;
                     }), this);
    g_signal_connect(window_, "leave-notify-event", G_CALLBACK(+[](GtkWidget*, GdkEventCrossing*, gpointer self) -> gboolean {
                         static_cast<HostWindow*>(self)->pointerLeft();
                         return FALSE;
                     }), this);
    g_signal_connect(window_, "button-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, gpointer self) -> gboolean {
                         if (e->button != 1 || e->type != GDK_BUTTON_PRESS) return FALSE;
                         static_cast<HostWindow*>(self)->pointerPressed({e->x, e->y});
                         return TRUE;
                     }), this);
    g_signal_connect(window_, "button-release-event", G_CALLBACK(+[](GtkWidget*, GdkEventButton* e, gpointer self) -> gboolean {
                         if (e->button != 1) return FALSE;
                         static_cast<HostWindow*>(self)->pointerReleased({e->x, e->y});
                         return TRUE;
                     }), this);
    g_signal_connect(window_, "key-press-event", G_CALLBACK(+[](GtkWidget*, GdkEventKey* e, gpointer self) -> gboolean {
                         return static_cast<HostWindow*>(self)->keyPressed(hosting::keyEventFrom(e));
                     }), this);
}

Time HostWindow::now() const { return hosting::now(); }

void HostWindow::setContent(std::function<View()> content) {
    content_ = std::move(content);
    invalidate();
}

void HostWindow::setEnvironment(Environment env) {
    environment_ = std::move(env);
    invalidate();
}

void HostWindow::invalidate() {
    if (window_ && gtk_widget_get_visible(window_)) gtk_widget_queue_draw(window_);
}

int HostWindow::onDraw(GtkWidget*, void* cr, void* self) {
    static_cast<HostWindow*>(self)->draw(cr);
    return TRUE;
}

void HostWindow::draw(void* crPointer) {
    auto* cr = static_cast<cairo_t*>(crPointer);
    Size size{double(gtk_widget_get_allocated_width(window_)), double(gtk_widget_get_allocated_height(window_))};
    double scale = gtk_widget_get_scale_factor(window_);
    hosting::Ground ground{hosting::Ground::Kind::clear, options_.opaqueBackground};
    if (!composited_) ground.kind = hosting::Ground::Kind::color;
    // Drawn in client memory, then sent to the window in one piece.
    frame_.render(size, scale, [&](cairo_t* buffer) {
        layout_ = hosting::drawFrame(buffer, size, scale, content_, environment_, interaction_, state_, resources_,
                                     ground);
    });
    frame_.present(cr);
    ++drawCount_;
    lastFrameMicros_ = g_get_monotonic_time();
    updateFrameClock(layout_->frameInterval());
}

void HostWindow::updateFrameClock(std::optional<double> interval) {
    if (!interval || !gtk_widget_get_mapped(window_)) {
        stopFrameClock();
        return;
    }
    frameInterval_ = *interval;
    if (tickId_ == 0) {
        tickId_ = gtk_widget_add_tick_callback(
            window_, +[](GtkWidget* w, GdkFrameClock* clock, gpointer self) -> gboolean { return onTick(w, clock, self); },
            this, nullptr);
    }
}

void HostWindow::stopFrameClock() {
    if (tickId_ != 0 && window_) gtk_widget_remove_tick_callback(window_, tickId_);
    tickId_ = 0;
}

int HostWindow::onTick(GtkWidget* widget, GdkFrameClock*, void* selfPointer) {
    auto* self = static_cast<HostWindow*>(selfPointer);
    if (hosting::frameDue(self->lastFrameMicros_, self->frameInterval_)) gtk_widget_queue_draw(widget);
    return G_SOURCE_CONTINUE;
}

void HostWindow::setFrameOrigin(Point origin) {
    Rect f = frame();
    setFrame({origin.x, origin.y, f.width, f.height});
}

void HostWindow::setFrame(const Rect& frame) {
    Rect down = currentScreenSpace().toDown(frame);
    int w = static_cast<int>(clampedInt64(std::ceil(frame.width), 1));
    int h = static_cast<int>(clampedInt64(std::ceil(frame.height), 1));
    options_.size = {double(w), double(h)};
    gtk_widget_set_size_request(window_, std::max(1, w), std::max(1, h));
    gtk_window_resize(GTK_WINDOW(window_), std::max(1, w), std::max(1, h));
    gtk_window_move(GTK_WINDOW(window_), static_cast<int>(clampedInt64(std::round(down.x))),
                    static_cast<int>(clampedInt64(std::round(down.y))));
}

Rect HostWindow::frame() const {
    int x = 0, y = 0;
    gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
    return currentScreenSpace().toUp({double(x), double(y), options_.size.width, options_.size.height});
}

void HostWindow::setAlpha(double alpha) { gtk_widget_set_opacity(window_, std::clamp(alpha, 0.0, 1.0)); }
double HostWindow::alpha() const { return gtk_widget_get_opacity(window_); }

void HostWindow::setClickThrough(bool on) {
    options_.clickThrough = on;
    applyInputShape();
}

void HostWindow::setInputRegion(std::optional<Rect> region) {
    inputRegion_ = region;
    applyInputShape();
}

void HostWindow::applyInputShape() {
    GdkWindow* gdk = gtk_widget_get_window(window_);
    if (!gdk) return;  // applied again once realised
    if (options_.clickThrough || inputRegion_) {
        cairo_rectangle_int_t r{0, 0, 0, 0};
        if (!options_.clickThrough && inputRegion_) {
            r = {static_cast<int>(clampedInt64(std::floor(inputRegion_->x))),
                 static_cast<int>(clampedInt64(std::floor(inputRegion_->y))),
                 static_cast<int>(clampedInt64(std::ceil(inputRegion_->width))),
                 static_cast<int>(clampedInt64(std::ceil(inputRegion_->height)))};
        }
        cairo_region_t* shape = cairo_region_create_rectangle(&r);
        gdk_window_input_shape_combine_region(gdk, shape, 0, 0);
        cairo_region_destroy(shape);
    } else {
        gdk_window_input_shape_combine_region(gdk, nullptr, 0, 0);
    }
}

void HostWindow::show() {
    gtk_widget_show(window_);
    if (!options_.panel && options_.acceptsFocus) gtk_window_present(GTK_WINDOW(window_));
    applyInputShape();
    invalidate();
}

void HostWindow::hide() {
    stopFrameClock();
    gtk_widget_hide(window_);
}

bool HostWindow::isVisible() const { return gtk_widget_get_visible(window_); }

void HostWindow::setKeyHandler(std::function<bool(const KeyEvent&)> handler) { keyHandler_ = std::move(handler); }

void HostWindow::focus(const std::string& controlId) {
    if (interaction_->focused == controlId) return;
    interaction_->focused = controlId;
    invalidate();
}

void HostWindow::updateCursor(CursorStyle style) {
    if (style == cursor_) return;
    cursor_ = style;
    GdkWindow* gdk = gtk_widget_get_window(window_);
    if (!gdk) return;
    GdkCursor* c = style == CursorStyle::pointingHand
                       ? gdk_cursor_new_from_name(gdk_window_get_display(gdk), "pointer")
                       : nullptr;
    gdk_window_set_cursor(gdk, c);
    if (c) g_object_unref(c);
}

void HostWindow::pointerMoved(Point p) {
    hosting::pointerMoved({layout_.get(), *interaction_, hovering_, pressStart_, dragged_, [this] { invalidate(); },
                           [this](CursorStyle c) { updateCursor(c); }},
                          p);
}

void HostWindow::pointerLeft() {
    hosting::pointerLeft({layout_.get(), *interaction_, hovering_, pressStart_, dragged_, [this] { invalidate(); },
                          [this](CursorStyle c) { updateCursor(c); }});
}

void HostWindow::pointerPressed(Point p) {
    hosting::pointerPressed({layout_.get(), *interaction_, hovering_, pressStart_, dragged_, [this] { invalidate(); },
                             [this](CursorStyle c) { updateCursor(c); }},
                            p);
}

void HostWindow::pointerReleased(Point p) {
    hosting::pointerReleased({layout_.get(), *interaction_, hovering_, pressStart_, dragged_, [this] { invalidate(); },
                              [this](CursorStyle c) { updateCursor(c); }},
                             p);
}

bool HostWindow::keyPressed(const KeyEvent& key) {
    return hosting::keyPressed({layout_.get(), *interaction_, hovering_, pressStart_, dragged_, [this] { invalidate(); },
                                [this](CursorStyle c) { updateCursor(c); }},
                               key, keyHandler_, [this](const std::string& id) { focus(id); });
}

}  // namespace plumi::platform
