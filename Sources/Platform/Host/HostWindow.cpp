#include "Platform/Host/HostWindow.hpp"

#include <gtk/gtk.h>

#include <cmath>
#include <set>

#include "Platform/Canvas.hpp"
#include "Platform/Host/ScreenSpace.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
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

unsigned modifiersOf(guint state) {
    unsigned m = 0;
    if (state & GDK_SHIFT_MASK) m |= modShift;
    if (state & GDK_CONTROL_MASK) m |= modControl;
    if (state & GDK_MOD1_MASK) m |= modAlt;
    if (state & GDK_SUPER_MASK) m |= modSuper;
    return m;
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
                         KeyEvent key;
                         key.keyval = e->keyval;
                         guint32 ch = gdk_keyval_to_unicode(e->keyval);
                         if (ch >= 0x20 && ch != 0x7F) {
                             char buf[8] = {};
                             g_unichar_to_utf8(ch, buf);
                             key.text = buf;
                         }
                         key.modifiers = modifiersOf(e->state);
                         return static_cast<HostWindow*>(self)->keyPressed(key);
                     }), this);
}

Time HostWindow::now() const { return Time::fromUnix(static_cast<double>(g_get_real_time()) / 1e6); }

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
    Time time = now();
    Environment env = environment_.with(interactionKey, std::shared_ptr<const InteractionState>(interaction_))
                          .with(windowVisibleKey, true)
                          .with(viewStateKey, &state_);
    View root = content_ ? content_() : View();
    layout_ = std::make_unique<ViewLayout>(root, size, time, resources_, rootEnvironment(env, time, scale));

    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    if (composited_) cairo_set_source_rgba(cr, 0, 0, 0, 0);
    else cairo_set_source_rgba(cr, options_.opaqueBackground.red, options_.opaqueBackground.green,
                               options_.opaqueBackground.blue, 1);
    cairo_paint(cr);
    cairo_restore(cr);
    {
        Canvas canvas(cr);
        layout_->draw(canvas);
    }
    resources_.endFrame();
    state_.endFrame();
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
    // Frames come at the display's rate; views that asked for fewer get fewer.
    std::int64_t elapsed = g_get_monotonic_time() - self->lastFrameMicros_;
    if (static_cast<double>(elapsed) >= self->frameInterval_ * 1e6 - 2000) gtk_widget_queue_draw(widget);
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
    if (!layout_) return;
    Time t = now();
    // Hover regions: report entering and leaving.
    std::set<std::string> inside;
    for (const HoverHit& h : layout_->hoverAt(p)) {
        inside.insert(h.id);
        if (h.action && !hovering_.count(h.id)) {
            auto action = *h.action;
            hovering_[h.id] = action;
            action(true);
        }
    }
    for (auto it = hovering_.begin(); it != hovering_.end();) {
        if (!inside.count(it->first)) {
            auto action = it->second;
            it = hovering_.erase(it);
            action(false);
        } else {
            ++it;
        }
    }
    auto hit = layout_->controlAt(p);
    std::string id = hit ? hit->id : std::string();
    if (id != interaction_->hovered) {
        if (!interaction_->hovered.empty()) interaction_->hoverChanged[interaction_->hovered] = t;
        if (!id.empty()) interaction_->hoverChanged[id] = t;
        interaction_->hovered = id;
        invalidate();
    }
    updateCursor(hit && hit->actions ? hit->actions->cursor : CursorStyle::arrow);
    // A drag goes to the control it started on, wherever the pointer is.
    if (!interaction_->pressed.empty()) {
        if (auto c = layout_->control(interaction_->pressed, p); c && c->actions->onDrag) {
            dragged_ = true;
            auto drag = c->actions->onDrag;
            drag(DragEvent{DragEvent::Phase::changed, pressStart_, c->local});
        }
    }
}

void HostWindow::pointerLeft() {
    if (!interaction_->pressed.empty()) return;  // the drag goes on outside
    for (auto it = hovering_.begin(); it != hovering_.end();) {
        auto action = it->second;
        it = hovering_.erase(it);
        action(false);
    }
    if (!interaction_->hovered.empty()) {
        interaction_->hoverChanged[interaction_->hovered] = now();
        interaction_->hovered.clear();
        invalidate();
    }
    updateCursor(CursorStyle::arrow);
}

void HostWindow::pointerPressed(Point p) {
    if (!layout_) return;
    auto hit = layout_->controlAt(p);
    if (!hit) return;
    interaction_->pressed = hit->id;
    interaction_->pressChanged[hit->id] = now();
    pressStart_ = hit->local;
    dragged_ = false;
    if (hit->actions->focusable) interaction_->focused = hit->id;
    invalidate();
    auto pressChanged = hit->actions->onPressChanged;
    auto drag = hit->actions->onDrag;
    if (pressChanged) pressChanged(true);
    // A drag with no minimum distance starts where the button went down.
    if (drag) drag(DragEvent{DragEvent::Phase::changed, hit->local, hit->local});
}

void HostWindow::pointerReleased(Point p) {
    if (!layout_ || interaction_->pressed.empty()) return;
    std::string id = interaction_->pressed;
    interaction_->pressed.clear();
    interaction_->pressChanged[id] = now();
    invalidate();
    auto c = layout_->control(id, p);
    if (!c) return;
    auto under = layout_->controlAt(p);
    auto drag = c->actions->onDrag;
    auto pressChanged = c->actions->onPressChanged;
    auto tap = c->actions->onTap;
    if (drag) drag(DragEvent{DragEvent::Phase::ended, pressStart_, c->local});
    if (pressChanged) pressChanged(false);
    if (tap && under && under->id == id) tap();
}

bool HostWindow::keyPressed(const KeyEvent& key) {
    if (layout_ && !interaction_->focused.empty()) {
        if (auto c = layout_->control(interaction_->focused); c && c->actions->onKey) {
            auto onKey = c->actions->onKey;
            if (onKey(key)) return true;
        }
    }
    if (keyHandler_ && keyHandler_(key)) return true;
    if (key.keyval == GDK_KEY_Tab && layout_) {
        // Move the focus along the focusable controls.
        auto order = layout_->focusableControls();
        if (order.empty()) return false;
        auto it = std::find(order.begin(), order.end(), interaction_->focused);
        bool back = key.modifiers & modShift;
        std::size_t i = it == order.end() ? (back ? order.size() - 1 : 0)
                        : back ? (static_cast<std::size_t>(it - order.begin()) + order.size() - 1) % order.size()
                               : (static_cast<std::size_t>(it - order.begin()) + 1) % order.size();
        focus(order[i]);
        return true;
    }
    return false;
}

}  // namespace plumi::platform
