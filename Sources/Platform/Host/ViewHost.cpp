#include "Platform/Host/ViewHost.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "Platform/Canvas.hpp"
#include "Platform/Host/FrameDrawing.hpp"
#include "Platform/Host/GtkTextClipboard.hpp"
#include "Platform/Host/ViewAccessible.hpp"
#include "Platform/View/Clipboard.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewResources.hpp"

namespace plumi::platform {

namespace {

unsigned modifiersOf(guint state) {
    unsigned m = 0;
    if (state & GDK_SHIFT_MASK) m |= modShift;
    if (state & GDK_CONTROL_MASK) m |= modControl;
    if (state & GDK_MOD1_MASK) m |= modAlt;
    if (state & GDK_SUPER_MASK) m |= modSuper;
    return m;
}

KeyEvent keyEventFrom(const GdkEventKey* e) {
    KeyEvent key;
    key.keyval = e->keyval;
    guint32 ch = gdk_keyval_to_unicode(e->keyval);
    if (ch >= 0x20 && ch != 0x7F) {
        char buf[8] = {};
        g_unichar_to_utf8(ch, buf);
        key.text = buf;
    }
    key.modifiers = modifiersOf(e->state);
    return key;
}

// A wheel turn in points: a notch is a step, smooth scrolling scales it.
Point wheelDelta(const GdkEventScroll* e) {
    switch (e->direction) {
        case GDK_SCROLL_UP: return {0, -ViewHost::wheelStep};
        case GDK_SCROLL_DOWN: return {0, ViewHost::wheelStep};
        case GDK_SCROLL_LEFT: return {-ViewHost::wheelStep, 0};
        case GDK_SCROLL_RIGHT: return {ViewHost::wheelStep, 0};
        case GDK_SCROLL_SMOOTH: return {e->delta_x * ViewHost::wheelStep, e->delta_y * ViewHost::wheelStep};
    }
    return {0, 0};
}

// Whether a frame is due, `frameInterval` seconds after the last one drawn
// at `lastFrameMicros` (monotonic): frames come at the display's rate, views
// that asked for fewer get fewer.
bool frameDue(std::int64_t nowMicros, std::int64_t lastFrameMicros, double frameInterval) {
    std::int64_t elapsed = nowMicros - lastFrameMicros;
    return static_cast<double>(elapsed) >= frameInterval * 1e6 - 2000;
}

}  // namespace

// The GTK callbacks, with access to the host's private parts.
struct ViewHostSignals {
    static ViewHost& of(gpointer self) { return *static_cast<ViewHost*>(self); }

    static gboolean draw(GtkWidget*, cairo_t* cr, gpointer self) {
        of(self).draw(cr);
        return TRUE;
    }
    static void sizeAllocate(GtkWidget*, GdkRectangle* r, gpointer self) {
        of(self).allocated({double(r->width), double(r->height)});
    }
    static void realize(GtkWidget* w, gpointer self) {
        gtk_im_context_set_client_window(of(self).im_, gtk_widget_get_window(w));
    }
    static void unrealize(GtkWidget*, gpointer self) {
        gtk_im_context_set_client_window(of(self).im_, nullptr);
        of(self).presenter_.forget();
    }
    static void map(GtkWidget* w, gpointer) {
        // The window's keys come here: nothing else in it takes them.
        gtk_widget_grab_focus(w);
    }
    static void unmap(GtkWidget*, gpointer self) {
        of(self).stopFrameClock();
        // A hidden window keeps no shared picture of itself.
        of(self).presenter_.forget();
    }
    // GTK moves the focus along the window's widgets (Tab left the view at
    // its round's end, or comes back from the header bar).
    static gboolean focusMove(GtkWidget* w, GtkDirectionType direction, gpointer self) {
        // Already here: the round is over, on to the window's other widgets.
        if (gtk_widget_has_focus(w)) return FALSE;
        gtk_widget_grab_focus(w);
        // Coming back from another widget in a window in sight: the first
        // control (the last, going back) takes the keys, with its ring.
        if (gtk_widget_get_mapped(w)) of(self).enterFocus(direction == GTK_DIR_TAB_BACKWARD);
        return TRUE;
    }
    static gboolean focusIn(GtkWidget*, GdkEventFocus*, gpointer self) {
        gtk_im_context_focus_in(of(self).im_);
        return FALSE;
    }
    static gboolean focusOut(GtkWidget*, GdkEventFocus*, gpointer self) {
        gtk_im_context_focus_out(of(self).im_);
        return FALSE;
    }
    static gboolean motion(GtkWidget*, GdkEventMotion* e, gpointer self) {
        of(self).pointerMoved({e->x, e->y});
        return TRUE;
    }
    static gboolean leave(GtkWidget*, GdkEventCrossing*, gpointer self) {
        of(self).pointerLeft();
        return FALSE;
    }
    static gboolean press(GtkWidget* w, GdkEventButton* e, gpointer self) {
        if (e->button != 1 || e->type != GDK_BUTTON_PRESS) return FALSE;
        if (gtk_widget_get_can_focus(w) && !gtk_widget_has_focus(w)) gtk_widget_grab_focus(w);
        of(self).pointerPressed({e->x, e->y}, modifiersOf(e->state));
        return TRUE;
    }
    static gboolean release(GtkWidget*, GdkEventButton* e, gpointer self) {
        if (e->button != 1) return FALSE;
        of(self).pointerReleased({e->x, e->y});
        return TRUE;
    }
    static gboolean keyPress(GtkWidget*, GdkEventKey* e, gpointer self) {
        if (of(self).filterKey(e)) return TRUE;
        return of(self).keyPressed(keyEventFrom(e));
    }
    static gboolean keyRelease(GtkWidget*, GdkEventKey* e, gpointer self) { return of(self).filterKey(e); }
    static gboolean scroll(GtkWidget*, GdkEventScroll* e, gpointer self) {
        const Point delta = wheelDelta(e);
        if (std::isfinite(delta.x) && std::isfinite(delta.y)) of(self).scrolled(delta.x, delta.y, {e->x, e->y});
        return TRUE;
    }
    static gboolean tooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tip, gpointer self) {
        if (keyboard) return FALSE;
        Rect area;
        const std::string text = of(self).tooltipAt({double(x), double(y)}, area);
        if (text.empty()) return FALSE;
        gtk_tooltip_set_text(tip, text.c_str());
        GdkRectangle r{int(std::floor(area.x)), int(std::floor(area.y)), int(std::ceil(area.width)),
                       int(std::ceil(area.height))};
        gtk_tooltip_set_tip_area(tip, &r);
        return TRUE;
    }
    // An Edit menu command: the focused control gets it as its shortcut.
    template <std::uint32_t letter>
    static void edit(GtkWidget*, gpointer self) {
        of(self).keyPressed(KeyEvent{.keyval = letter, .modifiers = modControl});
    }
    static void commit(GtkIMContext*, gchar* text, gpointer self) { of(self).textCommitted(text ? text : ""); }
    static void preedit(GtkIMContext* im, gpointer self) {
        gchar* text = nullptr;
        gint cursor = 0;
        gtk_im_context_get_preedit_string(im, &text, nullptr, &cursor);
        std::string s = text ? text : "";
        g_free(text);
        // The input method counts characters; the views count bytes.
        const char* end = g_utf8_offset_to_pointer(s.c_str(),
                                                   std::clamp<glong>(cursor, 0, g_utf8_strlen(s.c_str(), -1)));
        const int cursorByte = static_cast<int>(end - s.c_str());  // before `s` is moved away
        of(self).preeditChanged(std::move(s), cursorByte);
    }
    static gboolean tick(GtkWidget*, GdkFrameClock*, gpointer self) {
        ViewHost& host = of(self);
        if (!frameDue(host.monotonicMicros(), host.lastFrameMicros_, host.frameInterval_)) return G_SOURCE_CONTINUE;
        host.drawTimedFrame();
        if (host.tickId_ != 0) return G_SOURCE_CONTINUE;
        return G_SOURCE_REMOVE;  // the motion stopped, or the timer took over
    }
    static gboolean timer(gpointer self) {
        ViewHost& host = of(self);
        host.timerId_ = 0;
        host.timerLateMicros_ = std::max<std::int64_t>(host.monotonicMicros() - host.timerDueMicros_, 0);
        host.drawTimedFrame();
        return G_SOURCE_REMOVE;  // the frame drawn asks for the next one
    }
};

namespace {

// The host a view widget belongs to, for what finds the widget alone.
constexpr const char* viewHostKey = "plumi-view-host";

std::function<ViewHost::WindowValues(GtkWidget*)>& windowValuesMaker() {
    static std::function<ViewHost::WindowValues(GtkWidget*)> maker;
    return maker;
}

}  // namespace

void ViewHost::setWindowValuesMaker(std::function<WindowValues(GtkWidget*)> maker) {
    windowValuesMaker() = std::move(maker);
}

ViewHost::ViewHost(std::function<View()> content, ViewResources& resources)
    : content_(std::move(content)), resources_(resources), interaction_(std::make_shared<InteractionState>()) {
    area_ = makeAccessibleViewWidget(this);
    g_object_ref_sink(area_);
    gtk_widget_set_can_focus(area_, TRUE);
    gtk_widget_set_hexpand(area_, TRUE);
    gtk_widget_set_vexpand(area_, TRUE);
    gtk_widget_set_has_tooltip(area_, TRUE);
    gtk_widget_add_events(area_, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                     GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                     GDK_FOCUS_CHANGE_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    im_ = gtk_im_multicontext_new();
    clipboard_ = std::make_shared<GtkTextClipboard>();
    connectSignals();
    g_object_set_data(G_OBJECT(area_), viewHostKey, this);
    gtk_widget_show(area_);
    if (windowValuesMaker()) windowValues_ = windowValuesMaker()(area_);
}

ViewHost::~ViewHost() {
    stopFrameClock();
    g_object_set_data(G_OBJECT(area_), viewHostKey, nullptr);
    g_signal_handlers_disconnect_by_data(im_, this);
    gtk_im_context_set_client_window(im_, nullptr);
    g_object_unref(im_);
    g_signal_handlers_disconnect_by_data(area_, this);
    detachAccessibleViewWidget(area_);
    // Out of its window, which may live on; the last reference is ours.
    if (GtkWidget* parent = gtk_widget_get_parent(area_)) gtk_container_remove(GTK_CONTAINER(parent), area_);
    g_object_unref(area_);
}

void ViewHost::connectSignals() {
    using S = ViewHostSignals;
    g_signal_connect(area_, "draw", G_CALLBACK(S::draw), this);
    g_signal_connect(area_, "size-allocate", G_CALLBACK(S::sizeAllocate), this);
    g_signal_connect(area_, "realize", G_CALLBACK(S::realize), this);
    g_signal_connect(area_, "unrealize", G_CALLBACK(S::unrealize), this);
    g_signal_connect(area_, "map", G_CALLBACK(S::map), this);
    g_signal_connect(area_, "unmap", G_CALLBACK(S::unmap), this);
    g_signal_connect(area_, "focus", G_CALLBACK(S::focusMove), this);
    g_signal_connect(area_, "focus-in-event", G_CALLBACK(S::focusIn), this);
    g_signal_connect(area_, "focus-out-event", G_CALLBACK(S::focusOut), this);
    g_signal_connect(area_, "motion-notify-event", G_CALLBACK(S::motion), this);
    g_signal_connect(area_, "leave-notify-event", G_CALLBACK(S::leave), this);
    g_signal_connect(area_, "button-press-event", G_CALLBACK(S::press), this);
    g_signal_connect(area_, "button-release-event", G_CALLBACK(S::release), this);
    g_signal_connect(area_, "key-press-event", G_CALLBACK(S::keyPress), this);
    g_signal_connect(area_, "key-release-event", G_CALLBACK(S::keyRelease), this);
    g_signal_connect(area_, "scroll-event", G_CALLBACK(S::scroll), this);
    g_signal_connect(area_, "query-tooltip", G_CALLBACK(S::tooltip), this);
    g_signal_connect(area_, "cut-clipboard", G_CALLBACK(S::edit<'x'>), this);
    g_signal_connect(area_, "copy-clipboard", G_CALLBACK(S::edit<'c'>), this);
    g_signal_connect(area_, "paste-clipboard", G_CALLBACK(S::edit<'v'>), this);
    g_signal_connect(area_, "select-all", G_CALLBACK(S::edit<'a'>), this);
    g_signal_connect(im_, "commit", G_CALLBACK(S::commit), this);
    g_signal_connect(im_, "preedit-changed", G_CALLBACK(S::preedit), this);
}

int ViewHost::widgetLength(double points) {
    constexpr std::int64_t largest = 1 << 15;
    return static_cast<int>(std::clamp<std::int64_t>(clampedInt64(std::ceil(points), 1), 1, largest));
}

void ViewHost::setContent(std::function<View()> content) {
    content_ = std::move(content);
    invalidate();
}

void ViewHost::setEnvironment(Environment env) {
    environment_ = std::move(env);
    frameEnvironmentStale_ = true;
    invalidate();
}

void ViewHost::setAccessibleRole(AccessibleRole role) { setAccessibleViewRole(area_, role); }

void ViewHost::invalidate() {
    stale_ = true;
    if (gtk_widget_get_mapped(area_)) gtk_widget_queue_draw(area_);
}

void ViewHost::frameWithin(double seconds) {
    // Only a timer's frame can come sooner: the display's clock brings one
    // every display frame, and a still window asks for none.
    if (timerId_ == 0) return;
    const std::int64_t now = monotonicMicros();
    const double delay = std::ceil(std::clamp(seconds * 1000, 0.0, 24.0 * 3600 * 1000));
    const std::int64_t due = now + static_cast<std::int64_t>(delay) * 1000;
    if (due >= timerDueMicros_) return;
    g_source_remove(std::exchange(timerId_, 0u));
    timerDueMicros_ = due;
    timerId_ = g_timeout_add(static_cast<guint>(delay), ViewHostSignals::timer, this);
}

void ViewHost::frameWithin(GtkWidget* viewWidget, double seconds) {
    if (!viewWidget) return;
    if (auto* host = static_cast<ViewHost*>(g_object_get_data(G_OBJECT(viewWidget), viewHostKey)))
        host->frameWithin(seconds);
}

void ViewHost::allocated(Size size) {
    if (size.width == allocated_.width && size.height == allocated_.height) return;
    allocated_ = size;
    if (sizeHandler_) sizeHandler_(size);
}

void ViewHost::draw(void* crPointer) {
    auto* cr = static_cast<cairo_t*>(crPointer);
    const Size size{double(gtk_widget_get_allocated_width(area_)), double(gtk_widget_get_allocated_height(area_))};
    const double scale = gtk_widget_get_scale_factor(area_);
    // While the frame clock or the timer runs, they draw the frames and this
    // paint only shows them; otherwise (the model changed, the window came
    // back or was uncovered) the view is drawn anew here.
    if (stale_ || !frameClockRunning() || !layout_ || size != drawnSize_ || scale != drawnScale_) {
        renderFrame();
        // Drawn for only part of the window (it was uncovered): what else
        // changed goes at the next paint.
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        cairo_clip_extents(cr, &x1, &y1, &x2, &y2);
        if (x1 > 0 || y1 > 0 || x2 < size.width || y2 < size.height) queueDamage();
    }
    // The buffer keeps the view's own drawing; a painted ground goes under it
    // on the window. A kept ground is the window's own background, drawn
    // first: go over it.
    if (ground_.kind == Ground::Kind::color) {
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_set_source_rgba(cr, ground_.color.red, ground_.color.green, ground_.color.blue, 1);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    frame_.present(cr, ground_.kind == Ground::Kind::clear ? FrameBuffer::Mode::replace : FrameBuffer::Mode::over);
}

void ViewHost::drawTimedFrame() {
    // The frame is drawn now, and only what changed goes to the window.
    inTick_ = true;
    renderFrame();
    inTick_ = false;
    if (!presentDamage()) queueDamage();
}

std::int64_t ViewHost::monotonicMicros() const {
    return static_cast<std::int64_t>(std::llround(resources_.clock().seconds() * 1e6));
}

bool ViewHost::presentDamage() {
    const WindowPresenter::Ground ground{
        .clear = ground_.kind == Ground::Kind::clear,
        .color = ground_.kind == Ground::Kind::color ? std::optional<Color>(ground_.color) : std::nullopt};
    return presenter_.present(area_, frame_.surface(), frame_.damage(), drawnScale_, ground);
}

void ViewHost::renderFrame() {
    frameStartMicros_ = monotonicMicros();
    const Size size{double(gtk_widget_get_allocated_width(area_)), double(gtk_widget_get_allocated_height(area_))};
    const double scale = gtk_widget_get_scale_factor(area_);
    const Time time = resources_.clock().now();
    if (frameEnvironmentStale_) {
        frameEnvironment_ = environment_.with(interactionKey, std::shared_ptr<const InteractionState>(interaction_))
                                .with(clipboardKey, std::shared_ptr<TextClipboard>(clipboard_));
        if (windowValues_) frameEnvironment_ = windowValues_(frameEnvironment_);
        frameEnvironmentStale_ = false;
    }
    const Environment& env = frameEnvironment_;
    const auto root = [this] { return content_ ? content_() : View(); };
    // A frame clock tick with the model unchanged carries the last layout on
    // and redraws only what moves.
    const bool onlyTimePassed = inTick_ && !stale_ && size == drawnSize_ && scale == drawnScale_ && layout_;
    stale_ = false;
    drawnSize_ = size;
    drawnScale_ = scale;
    // Drawn in client memory, then sent to the window in one piece: thousands
    // of small shapes drawn straight onto an X11 surface each cost a request.
    BufferedFrame drawn = onlyTimePassed
                              ? drawViewFrameAfter(frame_, std::move(layout_), root, size, scale, time, env, state_,
                                                   resources_)
                              : drawViewFrame(frame_, nullptr, root(), size, scale, time, env, state_, resources_);
    layout_ = std::move(drawn.layout);
    ++drawCount_;
    if (drawn.partial) ++partialDrawCount_;
    lastFrameMicros_ = monotonicMicros();
    // A layout carried on moved only what animates: the controls, the focus
    // and what a screen reader reads are as they were, and each search
    // below would walk the whole layout again for nothing.
    if (!drawn.carriedOn) {
        // The input method's candidate window goes next to the field being typed in.
        // (Nothing to look for when nothing is focused: the search walks the whole layout.)
        if (auto focused = interaction_->focused.empty() ? std::nullopt : layout_->control(interaction_->focused);
            focused && focused->actions->onText) {
            GdkRectangle r{int(focused->frame.x), int(focused->frame.y), int(focused->frame.width),
                           int(focused->frame.height)};
            gtk_im_context_set_cursor_location(im_, &r);
        }
        settleFocus();
    }
    accessibleViewChanged(area_);
    updateFrameClock(layout_->frameInterval());
    if (drawnHandler_) drawnHandler_();
}

void ViewHost::queueDamage() {
    if (!gtk_widget_get_mapped(area_)) return;
    const CairoRegion region = wholePointsCovering(frame_.damage());
    if (!cairo_region_is_empty(region.get())) gtk_widget_queue_draw_region(area_, region.get());
}

void ViewHost::updateFrameClock(std::optional<double> interval) {
    if (!interval || !gtk_widget_get_mapped(area_)) {
        stopFrameClock();
        return;
    }
    frameInterval_ = *interval;
    // Only frames at the display's own rate come from its frame clock; any
    // slower (a mascot's thirtieth of a second, the wait for a stepped
    // timeline's next step) from a timer: the clock would wake for every
    // display frame only to let most of them pass, and keep the window's
    // toolkit busy at each. The timer counts from when this frame began, and
    // rounds up: a frame a fraction of a millisecond before the step it was
    // for would show nothing new and ask for one more frame at once.
    // A wait shorter than a display frame is what is left of a step (the
    // frame came between steps, or its timer fired late): a timer ends it
    // exactly, where the display's clock would start for one frame and wake
    // the toolkit at every display frame until it stops again.
    constexpr double displayFrame = 1.0 / 60;
    constexpr double timedFrames = displayFrame + 0.002;
    const double late = double(std::exchange(timerLateMicros_, 0)) / 1e6;
    if (*interval + late >= timedFrames || *interval < displayFrame - 0.001) {
        stopFrameClock();
        const std::int64_t now = monotonicMicros();
        const double elapsed = double(now - frameStartMicros_) / 1000;
        const double delay = std::ceil(std::clamp(*interval * 1000 - elapsed, 1.0, 24.0 * 3600 * 1000));
        timerDueMicros_ = now + static_cast<std::int64_t>(delay) * 1000;
        timerId_ = g_timeout_add(static_cast<guint>(delay), ViewHostSignals::timer, this);
        return;
    }
    if (timerId_ != 0) g_source_remove(std::exchange(timerId_, 0u));
    if (tickId_ == 0) tickId_ = gtk_widget_add_tick_callback(area_, ViewHostSignals::tick, this, nullptr);
}

void ViewHost::stopFrameClock() {
    // Within its own callback the clock ends by what the callback returns.
    if (tickId_ != 0 && !inTick_) gtk_widget_remove_tick_callback(area_, tickId_);
    tickId_ = 0;
    if (timerId_ != 0) g_source_remove(std::exchange(timerId_, 0u));
}

void ViewHost::updateCursor(CursorStyle style) {
    if (style == cursor_) return;
    cursor_ = style;
    GdkWindow* gdk = gtk_widget_get_window(area_);
    if (!gdk) return;
    const char* name = style == CursorStyle::pointingHand ? "pointer" : style == CursorStyle::text ? "text" : nullptr;
    GdkCursor* c = name ? gdk_cursor_new_from_name(gdk_window_get_display(gdk), name) : nullptr;
    gdk_window_set_cursor(gdk, c);
    if (c) g_object_unref(c);
}

std::string ViewHost::tooltipAt(Point p, Rect& area) const {
    if (!layout_) return {};
    auto hit = layout_->controlAt(p);
    if (!hit || hit->actions->help.empty()) return {};
    area = hit->frame;
    return hit->actions->help;
}

// --- Focus and text ------------------------------------------------------------

void ViewHost::focus(const std::string& controlId) {
    if (interaction_->focused == controlId) return;
    interaction_->focused = controlId;
    focusChanged();
}

bool ViewHost::activate(const std::string& controlId) {
    if (!layout_) return false;
    auto c = layout_->control(controlId);
    if (!c || !c->actions) return false;
    // Not a pointer: what it opens goes by the control, as from the keyboard.
    if (takesFocus(*c->actions)) {
        focus(controlId);
        interaction_->focusVisible = true;
    }
    invalidate();
    // The action may close the host: nothing of it is touched after it.
    auto tap = c->actions->onTap;
    if (tap) tap();
    return true;
}

void ViewHost::focusChanged() {
    // A composition belongs to the field it was started in.
    interaction_->preedit.clear();
    interaction_->preeditCursor = 0;
    gtk_im_context_reset(im_);
    invalidate();
}

bool ViewHost::filterKey(void* event) {
    if (!layout_ || interaction_->focused.empty()) return false;
    auto c = layout_->control(interaction_->focused);
    if (!c || !c->actions->onText) return false;
    return gtk_im_context_filter_keypress(im_, static_cast<GdkEventKey*>(event));
}

void ViewHost::textCommitted(const std::string& text) {
    if (!layout_ || interaction_->focused.empty() || text.empty()) return;
    interaction_->preedit.clear();
    interaction_->preeditCursor = 0;
    if (auto c = layout_->control(interaction_->focused); c && c->actions->onText) {
        auto onText = c->actions->onText;
        onText(text);
    }
    invalidate();
}

void ViewHost::preeditChanged(std::string text, int cursor) {
    interaction_->preedit = std::move(text);
    interaction_->preeditCursor = std::clamp(cursor, 0, static_cast<int>(interaction_->preedit.size()));
    invalidate();
}

// --- Pointer, wheel and keys ---------------------------------------------------

void ViewHost::pointerMoved(Point p) {
    if (!layout_) return;
    const Time t = resources_.clock().now();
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
    InteractionState& interaction = *interaction_;
    auto hit = layout_->controlAt(p);
    std::string id = hit ? hit->id : std::string();
    if (id != interaction.hovered) {
        if (!interaction.hovered.empty()) interaction.hoverChanged[interaction.hovered] = t;
        if (!id.empty()) interaction.hoverChanged[id] = t;
        interaction.hovered = id;
        invalidate();
    }
    updateCursor(hit && hit->actions ? hit->actions->cursor : CursorStyle::arrow);
    // A drag goes to the control it started on, wherever the pointer is.
    if (!interaction.pressed.empty()) {
        if (auto c = layout_->control(interaction.pressed, p); c && c->actions->onDrag) {
            invalidate();
            auto drag = c->actions->onDrag;
            drag(DragEvent{DragEvent::Phase::changed, pressStart_, c->local});
        }
    }
}

void ViewHost::pointerLeft() {
    InteractionState& interaction = *interaction_;
    if (!interaction.pressed.empty()) return;  // the drag goes on outside
    for (auto it = hovering_.begin(); it != hovering_.end();) {
        auto action = it->second;
        it = hovering_.erase(it);
        action(false);
    }
    if (!interaction.hovered.empty()) {
        interaction.hoverChanged[interaction.hovered] = resources_.clock().now();
        interaction.hovered.clear();
        invalidate();
    }
    updateCursor(CursorStyle::arrow);
}

void ViewHost::pointerPressed(Point p, unsigned modifiers) {
    if (!layout_) return;
    auto hit = layout_->controlAt(p);
    if (!hit) return;
    InteractionState& interaction = *interaction_;
    interaction.pressed = hit->id;
    interaction.pressChanged[hit->id] = resources_.clock().now();
    interaction.focusVisible = false;
    pressStart_ = hit->local;
    if (hit->actions->focusable && interaction.focused != hit->id) {
        interaction.focused = hit->id;
        focusChanged();
    }
    invalidate();
    // The actions may close the host: nothing of it is touched after them.
    auto pressChanged = hit->actions->onPressChanged;
    auto drag = hit->actions->onDrag;
    if (pressChanged) pressChanged(true);
    // A drag with no minimum distance starts where the button went down.
    if (drag) drag(DragEvent{DragEvent::Phase::changed, hit->local, hit->local, modifiers});
}

void ViewHost::pointerReleased(Point p) {
    InteractionState& interaction = *interaction_;
    if (!layout_ || interaction.pressed.empty()) return;
    std::string id = interaction.pressed;
    interaction.pressed.clear();
    interaction.pressChanged[id] = resources_.clock().now();
    invalidate();
    auto c = layout_->control(id, p);
    if (!c) return;
    auto under = layout_->controlAt(p);
    auto drag = c->actions->onDrag;
    auto pressChanged = c->actions->onPressChanged;
    auto tap = c->actions->onTap;
    const Point start = pressStart_;
    if (drag) drag(DragEvent{DragEvent::Phase::ended, start, c->local});
    if (pressChanged) pressChanged(false);
    if (tap && under && under->id == id) tap();
}

void ViewHost::scrolled(double dx, double dy, Point at) {
    // The innermost scroll view under the pointer that can still move takes it.
    if (layout_) {
        for (const auto* target : layout_->scrollTargetsAt(at)) {
            auto scroll = *target;
            if (scroll(dx, dy)) {
                invalidate();
                return;
            }
        }
    }
    if (scrollHandler_) scrollHandler_(dx, dy);
    invalidate();
}

bool ViewHost::keyPressed(const KeyEvent& key) {
    if (keyInterceptor_ && keyInterceptor_(key)) return true;
    InteractionState& interaction = *interaction_;
    std::optional<ControlHit> focused;
    if (layout_ && !interaction.focused.empty()) focused = layout_->control(interaction.focused);
    if (focused && focused->actions->onKey) {
        invalidate();  // a caret or a selection may move
        auto onKey = focused->actions->onKey;
        if (onKey(key)) {
            showFocusRing();
            return true;
        }
    }
    const Key named = key.key();
    const unsigned mods = key.modifiers & ~modShift;
    // Escape closes the popover in front before the window hears of it;
    // the focus goes back where it was as the popover leaves.
    if (layout_ && named == Key::escape && key.modifiers == 0) {
        if (auto trap = layout_->focusTrap(); trap && trap->dismiss) {
            invalidate();
            trap->dismiss();
            return true;
        }
    }
    // Space and Return press the focused control as a click does.
    if (focused && (named == Key::space || named == Key::enter) && key.modifiers == 0 && focused->actions->onTap) {
        showFocusRing();
        invalidate();
        auto tap = focused->actions->onTap;
        tap();
        return true;
    }
    if (menuKey(key)) return true;
    if (keyHandler_ && keyHandler_(key)) return true;
    if (!layout_) return false;
    if (named == Key::enter && key.modifiers == 0) {
        if (auto c = layout_->defaultControl(); c && c->actions->onTap) {
            auto tap = c->actions->onTap;
            tap();
            return true;
        }
    }
    if (named == Key::tab && mods == 0) {
        // Move the focus along the controls, in reading order.
        auto order = layout_->focusableControls();
        if (order.empty()) return false;
        auto it = std::find(order.begin(), order.end(), interaction.focused);
        const bool back = (key.modifiers & modShift) || key.keyval == GDK_KEY_ISO_Left_Tab;
        const std::size_t n = order.size();
        const std::size_t at = static_cast<std::size_t>(it - order.begin());
        // At the round's end the keys go on to the window's other widgets
        // (its header bar's buttons), as along GTK's own focus chain; a
        // popover in front, or a window with nothing else, goes round.
        const bool roundEnds = it != order.end() && at == (back ? 0 : n - 1);
        if (roundEnds && !layout_->focusTrap() && windowHasOtherStops()) {
            focus({});
            return false;
        }
        const std::size_t i = it == order.end() ? (back ? n - 1 : 0) : back ? (at + n - 1) % n : (at + 1) % n;
        moveFocus(order[i]);
        return true;
    }
    const bool arrow = named == Key::leftArrow || named == Key::rightArrow || named == Key::upArrow ||
                       named == Key::downArrow;
    if (arrow && key.modifiers == 0 && focused) {
        // Within a group (segments, a sidebar, a shelf) the arrows move along it.
        const auto order = layout_->focusOrder();
        auto it = std::find_if(order.begin(), order.end(),
                               [&](const ViewLayout::FocusStop& s) { return s.id == interaction.focused; });
        if (it == order.end() || it->group.id.empty()) return false;
        const ArrowGroup group = it->group;
        const bool back = named == Key::leftArrow || named == Key::upArrow;
        const bool vertical = named == Key::upArrow || named == Key::downArrow;
        std::vector<std::string> members;
        std::ptrdiff_t at = 0;
        for (const auto& stop : order) {
            if (stop.group.id != group.id) continue;
            if (stop.id == interaction.focused) at = static_cast<std::ptrdiff_t>(members.size());
            members.push_back(stop.id);
        }
        const std::ptrdiff_t step = vertical && group.columns > 0 ? group.columns : 1;
        const std::ptrdiff_t to = back ? at - step : at + step;
        // At the group's edge the key is used all the same.
        if (to < 0 || to >= static_cast<std::ptrdiff_t>(members.size())) return true;
        const std::optional<std::string> next = members[static_cast<std::size_t>(to)];
        moveFocus(*next);
        if (group.presses) {
            if (auto c = layout_->control(*next); c && c->actions->onTap) {
                auto tap = c->actions->onTap;
                tap();
            }
        }
        return true;
    }
    return false;
}

bool ViewHost::menuKey(const KeyEvent& key) {
    if (!layout_ || (key.modifiers & ~modShift) != 0) return false;
    const Key named = key.key();
    const bool letter = named == Key::other && !key.text.empty();
    if (!letter && named != Key::upArrow && named != Key::downArrow && named != Key::home && named != Key::end)
        return false;
    // The menu the focus is in; with none focused (a menu opened by the
    // pointer), the menu that comes first.
    const auto order = layout_->focusOrder();
    const std::string& focused = interaction_->focused;
    auto it = std::find_if(order.begin(), order.end(), [&](const ViewLayout::FocusStop& s) { return s.id == focused; });
    const ArrowGroup group = it != order.end() ? it->group : order.empty() ? ArrowGroup{} : order.front().group;
    if (!group.menu) return false;
    std::vector<std::string> entries;
    std::ptrdiff_t at = -1;
    for (const auto& stop : order) {
        if (stop.group.id != group.id) continue;
        if (stop.id == focused) at = static_cast<std::ptrdiff_t>(entries.size());
        entries.push_back(stop.id);
    }
    const auto n = static_cast<std::ptrdiff_t>(entries.size());
    if (n == 0) return false;
    std::ptrdiff_t to = 0;
    if (named == Key::upArrow) to = at < 0 ? n - 1 : (at + n - 1) % n;
    else if (named == Key::downArrow) to = at < 0 ? 0 : (at + 1) % n;
    else if (named == Key::end) to = n - 1;
    else if (letter) {
        // Names as a screen reader reads them, compared case-blind.
        const auto folded = [](const std::string& text) {
            gchar* f = g_utf8_casefold(text.c_str(), -1);
            std::string out = f ? f : "";
            g_free(f);
            return out;
        };
        const std::string typed = folded(key.text);
        std::map<std::string, std::string> names;
        for (const AccessibleElement& e : layout_->accessibleElements())
            if (!e.id.empty()) names.emplace(e.id, folded(e.info.label));
        to = -1;
        for (std::ptrdiff_t step = 1; step <= n && to < 0; ++step) {
            const std::ptrdiff_t i = (at + step + n) % n;
            const std::string& name = names[entries[static_cast<std::size_t>(i)]];
            if (name.compare(0, typed.size(), typed) == 0) to = i;
        }
        // A letter no entry starts with is used all the same.
        if (to < 0) return true;
    }
    moveFocus(entries[static_cast<std::size_t>(to)]);
    return true;
}

namespace {

// Whether the keyboard can focus `widget` or something inside it.
bool focusableInside(GtkWidget* widget) {
    if (!gtk_widget_get_visible(widget) || !gtk_widget_is_sensitive(widget)) return false;
    if (gtk_widget_get_can_focus(widget)) return true;
    if (!GTK_IS_CONTAINER(widget)) return false;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    bool found = false;
    for (GList* l = children; l != nullptr && !found; l = l->next) found = focusableInside(GTK_WIDGET(l->data));
    g_list_free(children);
    return found;
}

}  // namespace

bool ViewHost::windowHasOtherStops() const {
    GtkWidget* top = gtk_widget_get_toplevel(area_);
    if (!GTK_IS_WINDOW(top)) return false;
    GtkWidget* bar = gtk_window_get_titlebar(GTK_WINDOW(top));
    return bar != nullptr && focusableInside(bar);
}

void ViewHost::enterFocus(bool fromEnd) {
    const auto order = layout_ ? layout_->focusableControls() : std::vector<std::string>{};
    if (order.empty()) return;
    moveFocus(fromEnd ? order.back() : order.front());
}

void ViewHost::showFocusRing() {
    if (interaction_->focusVisible) return;
    interaction_->focusVisible = true;
    invalidate();
}

void ViewHost::moveFocus(const std::string& controlId) {
    focus(controlId);
    interaction_->focusVisible = true;
    revealFocus_ = true;
    invalidate();
}

void ViewHost::settleFocus() {
    if (!layout_) return;
    InteractionState& interaction = *interaction_;
    // A popover that came takes the keys; one that went gives them back.
    const auto trap = layout_->focusTrap();
    const std::string trapId = trap ? trap->id : std::string();
    if (trapId != trapId_) {
        if (!trapId_.empty() && trapId.empty()) {
            const auto order = layout_->focusableControls();
            if (std::find(order.begin(), order.end(), focusBeforeTrap_) != order.end()) focus(focusBeforeTrap_);
            else if (!interaction.focused.empty()) focus({});
            revealFocus_ = true;
        } else {
            if (trapId_.empty()) focusBeforeTrap_ = interaction.focused;
            const auto order = layout_->focusableControls();
            std::string first = order.empty() ? std::string() : order.front();
            // A menu opens on the entry it shows chosen, as GTK's do.
            for (const auto& stop : layout_->focusOrder()) {
                if (!stop.group.menu || std::find(order.begin(), order.end(), stop.id) == order.end()) continue;
                const auto entry = layout_->control(stop.id);
                if (entry && entry->actions->accessibility.checked == true) {
                    first = stop.id;
                    break;
                }
            }
            focus(first);
        }
        trapId_ = trapId;
    }
    if (revealFocus_ && !interaction.focused.empty()) {
        revealFocus_ = false;
        if (layout_->scrollIntoView(interaction.focused)) invalidate();
    }
}

}  // namespace plumi::platform
