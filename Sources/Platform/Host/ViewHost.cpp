// The host's wiring: its widget, the GTK signals it hears and what it is given.

#include "Platform/Host/ViewHost.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Platform/Host/GtkTextClipboard.hpp"
#include "Platform/Host/ViewAccessible.hpp"

namespace plumi::platform {

namespace {

// Translates only these four GDK bits. Others in the state, such as Caps Lock or a held button,
// are dropped, so Ctrl+Shift with Caps Lock on gives just modShift | modControl.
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
    // Keys that stand for no character give 0 here and control characters fail the test below, so
    // such keys carry only their keyval and an empty text.
    guint32 ch = gdk_keyval_to_unicode(e->keyval);
    if (ch >= 0x20 && ch != 0x7F) {
        // g_unichar_to_utf8 writes at most six bytes and no terminator; the zeroed buffer supplies
        // it.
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
        // Smooth deltas may be fractions of a notch: a delta_y of 0.5 becomes 20 points.
        case GDK_SCROLL_SMOOTH: return {e->delta_x * ViewHost::wheelStep, e->delta_y * ViewHost::wheelStep};
    }
    return {0, 0};
}

}  // namespace

// The GTK callbacks, with access to the host's private parts.
struct ViewHostSignals {
    // The pointer must be the ViewHost itself, as connectSignals passes it; the cast from gpointer
    // cannot adjust or check another type.
    static ViewHost& of(gpointer self) { return *static_cast<ViewHost*>(self); }

    static gboolean draw(GtkWidget*, cairo_t* cr, gpointer self) {
        of(self).draw(cr);
        return TRUE;
    }
    static void sizeAllocate(GtkWidget*, GdkRectangle* r, gpointer self) {
        of(self).allocated({double(r->width), double(r->height)});
    }
    static void realize(GtkWidget* w, gpointer self) {
        // The widget has a GDK window only from realize on, so the input method is tied to it here
        // and let go again in unrealize.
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
        // Nothing can be seen from here on, so neither the tick nor the timer may go on asking for
        // frames.
        of(self).stopFrameClock();
        // A hidden window keeps no shared picture of itself.
        of(self).presenter_.forget();
    }
    // GTK moves the focus along the window's widgets (Tab left the view at
    // its round's end, or comes back from the header bar).
    static gboolean focusMove(GtkWidget* w, GtkDirectionType direction, gpointer self) {
        // Already here: the round is over, on to the window's other widgets.
        if (gtk_widget_has_focus(w)) return FALSE;
        // The focus is taken before enterFocus picks a control, so that the keys already arrive
        // here when it does.
        gtk_widget_grab_focus(w);
        // Coming back from another widget in a window in sight: the first
        // control (the last, going back) takes the keys, with its ring.
        if (gtk_widget_get_mapped(w)) of(self).enterFocus(direction == GTK_DIR_TAB_BACKWARD);
        // TRUE tells GTK the focus found its place, which ends its walk along the widgets.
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
        // GTK sends an extra double or triple press event besides the plain presses. Dropping
        // those keeps a double click at two presses rather than three.
        if (e->button != 1 || e->type != GDK_BUTTON_PRESS) return FALSE;
        // Keys follow the click into the view, unless the widget has been set not to take the
        // focus.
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
        // The input method sees each key first. One it uses for composing never reaches the
        // controls as a key; its text arrives later through commit or preedit.
        if (of(self).filterKey(e)) return TRUE;
        return of(self).keyPressed(keyEventFrom(e));
    }
    // Releases matter only to the input method, which needs both halves of a key stroke; the
    // controls are told of presses alone.
    static gboolean keyRelease(GtkWidget*, GdkEventKey* e, gpointer self) { return of(self).filterKey(e); }
    static gboolean scroll(GtkWidget*, GdkEventScroll* e, gpointer self) {
        const Point delta = wheelDelta(e);
        // An infinite or NaN delta is dropped before it can reach a scroll position, yet the event
        // still counts as handled.
        if (std::isfinite(delta.x) && std::isfinite(delta.y)) of(self).scrolled(delta.x, delta.y, {e->x, e->y});
        return TRUE;
    }
    static gboolean tooltip(GtkWidget*, gint x, gint y, gboolean keyboard, GtkTooltip* tip, gpointer self) {
        // Only the pointer's place picks a tooltip here, so a request from the keyboard shows
        // none.
        if (keyboard) return FALSE;
        Rect area;
        const std::string text = of(self).tooltipAt({double(x), double(y)}, area);
        if (text.empty()) return FALSE;
        gtk_tooltip_set_text(tip, text.c_str());
        // GTK takes whole pixels: the origin is rounded down and the size up, so x 10.6 with width
        // 20.2 becomes 10 and 21. While the pointer stays inside this area the tip belongs to it.
        GdkRectangle r{int(std::floor(area.x)), int(std::floor(area.y)), int(std::ceil(area.width)),
                       int(std::ceil(area.height))};
        gtk_tooltip_set_tip_area(tip, &r);
        return TRUE;
    }
    // An Edit menu command: the focused control gets it as its shortcut.
    template <std::uint32_t letter>
    static void edit(GtkWidget*, gpointer self) {
        // GDK's keyvals for small Latin letters equal their ASCII codes, so the template's letter
        // serves as the keyval. The call goes straight to keyPressed, past the input method, and
        // leaves the key's text empty.
        of(self).keyPressed(KeyEvent{.keyval = letter, .modifiers = modControl});
    }
    static void commit(GtkIMContext*, gchar* text, gpointer self) { of(self).textCommitted(text ? text : ""); }
    static void preedit(GtkIMContext* im, gpointer self) {
        gchar* text = nullptr;
        gint cursor = 0;
        // The string returned is ours to free, so it is copied into `s` first. The attributes are
        // not asked for.
        gtk_im_context_get_preedit_string(im, &text, nullptr, &cursor);
        std::string s = text ? text : "";
        g_free(text);
        // The input method counts characters; the views count bytes.
        const char* end = g_utf8_offset_to_pointer(s.c_str(),
                                                   std::clamp<glong>(cursor, 0, g_utf8_strlen(s.c_str(), -1)));
        // With "éa" and the cursor after one character this gives 2, as é takes two bytes. The
        // clamp above keeps a cursor outside the text from pointing beyond it.
        const int cursorByte = static_cast<int>(end - s.c_str());  // before `s` is moved away
        of(self).preeditChanged(std::move(s), cursorByte);
    }
};

namespace {

// The host a view widget belongs to, for what finds the widget alone.
constexpr const char* viewHostKey = "plumi-view-host";

// One maker shared by all hosts. Being a local static, it is built at the first call, so it can be
// set however early that happens.
std::function<ViewHost::WindowValues(GtkWidget*)>& windowValuesMaker() {
    static std::function<ViewHost::WindowValues(GtkWidget*)> maker;
    return maker;
}

}  // namespace

// Hosts that already exist keep the values they got; an empty maker leaves later hosts without
// any.
void ViewHost::setWindowValuesMaker(std::function<WindowValues(GtkWidget*)> maker) {
    windowValuesMaker() = std::move(maker);
}

ViewHost::ViewHost(std::function<View()> content, ViewResources& resources)
    : content_(std::move(content)), resources_(resources), interaction_(std::make_shared<InteractionState>()) {
    area_ = makeAccessibleViewWidget(this);
    // A new widget's reference is floating. Sinking it makes the host an owner, so taking the
    // widget out of a container does not destroy it.
    g_object_ref_sink(area_);
    gtk_widget_set_can_focus(area_, TRUE);
    gtk_widget_set_hexpand(area_, TRUE);
    gtk_widget_set_vexpand(area_, TRUE);
    // GTK emits query-tooltip only for widgets with this set.
    gtk_widget_set_has_tooltip(area_, TRUE);
    // GDK delivers only the kinds of event a widget has asked for; without these the handlers for
    // pointer, wheel and keys would stay silent.
    gtk_widget_add_events(area_, GDK_POINTER_MOTION_MASK | GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                     GDK_LEAVE_NOTIFY_MASK | GDK_KEY_PRESS_MASK | GDK_KEY_RELEASE_MASK |
                                     GDK_FOCUS_CHANGE_MASK | GDK_SCROLL_MASK | GDK_SMOOTH_SCROLL_MASK);
    im_ = gtk_im_multicontext_new();
    clipboard_ = std::make_shared<GtkTextClipboard>();
    // Needs both the widget and the input method context, so it comes after they are made.
    connectSignals();
    // Lets the static frameWithin get from a bare widget to its host; the destructor clears it.
    g_object_set_data(G_OBJECT(area_), viewHostKey, this);
    gtk_widget_show(area_);
    // The maker gets the widget once it is wired up. It is not in any window yet, so a maker can't
    // look its window up at this point.
    if (windowValuesMaker()) windowValues_ = windowValuesMaker()(area_);
}

// The order matters: frames stop first, then everything that could still lead back to this host is
// cut, and only then does the widget leave its parent.
ViewHost::~ViewHost() {
    stopFrameClock();
    g_object_set_data(G_OBJECT(area_), viewHostKey, nullptr);
    g_signal_handlers_disconnect_by_data(im_, this);
    gtk_im_context_set_client_window(im_, nullptr);
    g_object_unref(im_);
    // Must come before the widget is taken out of its parent: that unmaps and unrealizes it, and
    // those handlers would use the input method context released above.
    g_signal_handlers_disconnect_by_data(area_, this);
    detachAccessibleViewWidget(area_);
    // Out of its window, which may live on; the last reference is ours.
    if (GtkWidget* parent = gtk_widget_get_parent(area_)) gtk_container_remove(GTK_CONTAINER(parent), area_);
    g_object_unref(area_);
}

// `this` is both what the callbacks get as `self` and the key by which the destructor disconnects
// them, so each handler added here must pass it too.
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
    // These four signals come from the widget that makeAccessibleViewWidget creates; each gets its
    // own instance of the template, with its letter fixed.
    g_signal_connect(area_, "cut-clipboard", G_CALLBACK(S::edit<'x'>), this);
    g_signal_connect(area_, "copy-clipboard", G_CALLBACK(S::edit<'c'>), this);
    g_signal_connect(area_, "paste-clipboard", G_CALLBACK(S::edit<'v'>), this);
    g_signal_connect(area_, "select-all", G_CALLBACK(S::edit<'a'>), this);
    g_signal_connect(im_, "commit", G_CALLBACK(S::commit), this);
    g_signal_connect(im_, "preedit-changed", G_CALLBACK(S::preedit), this);
}

int ViewHost::widgetLength(double points) {
    constexpr std::int64_t largest = 1 << 15;
    // Rounds up so that content is not cut short: 100.2 asks for 101, 0 for 1 and 50000 for 32768.
    // The limits apply before the narrowing to int.
    return static_cast<int>(std::clamp<std::int64_t>(clampedInt64(std::ceil(points), 1), 1, largest));
}

// Replaces only the function that builds the view; the focus and the stored view state are not
// reset here.
void ViewHost::setContent(std::function<View()> content) {
    content_ = std::move(content);
    invalidate();
}

void ViewHost::setEnvironment(Environment env) {
    environment_ = std::move(env);
    // Without this the next frame could go on using the environment combined from the old values.
    frameEnvironmentStale_ = true;
    invalidate();
}

void ViewHost::invalidate() {
    // Set even while the widget is hidden, when no draw is queued: the paint that follows its
    // showing then finds the mark. Several calls before one paint lead to a single draw.
    stale_ = true;
    if (gtk_widget_get_mapped(area_)) gtk_widget_queue_draw(area_);
}

void ViewHost::frameWithin(GtkWidget* viewWidget, double seconds) {
    if (!viewWidget) return;
    // A widget that is no host's, or whose host is gone, has no such data and is passed over.
    if (auto* host = static_cast<ViewHost*>(g_object_get_data(G_OBJECT(viewWidget), viewHostKey)))
        host->frameWithin(seconds);
}

void ViewHost::allocated(Size size) {
    // GTK may allocate the same size again. Two allocations of 800 by 600 in a row call the
    // handler once.
    if (size.width == allocated_.width && size.height == allocated_.height) return;
    // Stored before the handler runs, so that allocatedSize() is already new inside it and a
    // repeated allocation it causes ends at the check above.
    allocated_ = size;
    if (sizeHandler_) sizeHandler_(size);
}

}  // namespace plumi::platform
