#include "Tamboro/Plumi/WindowSightGtk.hpp"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <X11/extensions/XInput2.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Platform/Host/ScreenSpace.hpp"
#include "Platform/Host/ViewHost.hpp"
#include "Platform/Shell/SystemClock.hpp"

namespace plumi {
namespace {

// The frame clock's time (microseconds, monotonic), once the widget has one.
std::optional<std::int64_t> frameMicros(GtkWidget* widget) {
    GdkFrameClock* clock = widget ? gtk_widget_get_frame_clock(widget) : nullptr;
    if (!clock) return std::nullopt;
    return platform::frameTime(clock);
}

// The major opcode of the X server's input extension on the display, which
// GDK's pointer events come through; 0 when there is none. Asked once.
int inputExtension(GdkDisplay* display) {
    if (!display || !GDK_IS_X11_DISPLAY(display)) return 0;
    static const char* const key = "tamboro-xinput-opcode";
    if (gpointer known = g_object_get_data(G_OBJECT(display), key)) return GPOINTER_TO_INT(known) - 1;
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(gdk_x11_display_get_xdisplay(display), "XInputExtension", &opcode, &event, &error)) opcode = 0;
    g_object_set_data(G_OBJECT(display), key, GINT_TO_POINTER(opcode + 1));
    return opcode;
}

// Counts the pointer's moves anywhere on the display, from the X server's
// raw motion events on the root window, so a mascot following a pointer
// outside its window asks the server where it is only once it has moved.
// The events are selected from a read until the first move after it: a
// moving pointer wakes the app once per read, not at the device's rate.
// A warp makes no raw motion; a slow ask catches it (see the window below).
class PointerMoves {
public:
    // The display's counter, made at the first ask; none where the server
    // has no input extension.
    static PointerMoves* of(GdkDisplay* display, int inputOpcode) {
        if (!inputOpcode || !display || !GDK_IS_X11_DISPLAY(display)) return nullptr;
        static const char* const key = "tamboro-pointer-moves";
        if (gpointer known = g_object_get_data(G_OBJECT(display), key)) return static_cast<PointerMoves*>(known);
        auto* moves = new PointerMoves(gdk_x11_display_get_xdisplay(display), inputOpcode);
        g_object_set_data_full(G_OBJECT(display), key, moves,
                               [](gpointer data) { delete static_cast<PointerMoves*>(data); });
        return moves;
    }

    // Goes with its display, whose connection may be closed by then: the
    // selection goes with it.
    ~PointerMoves() { gdk_window_remove_filter(nullptr, &PointerMoves::events, this); }
    PointerMoves(const PointerMoves&) = delete;
    PointerMoves& operator=(const PointerMoves&) = delete;

    std::uint64_t count() const { return count_; }
    // Calls `moved` at each counted move, until forgotten under the same key.
    void listen(const void* key, std::function<void()> moved) { listeners_.emplace_back(key, std::move(moved)); }
    void forget(const void* key) {
        std::erase_if(listeners_, [key](const auto& listener) { return listener.first == key; });
    }
    // Count the next move (the request goes out with the next one sent).
    void watch() {
        if (!watching_) select(true);
    }

private:
    PointerMoves(Display* x, int opcode) : x_(x), opcode_(opcode) {
        gdk_window_add_filter(nullptr, &PointerMoves::events, this);
    }

    void select(bool on) {
        unsigned char bits[XIMaskLen(XI_RawMotion)] = {};
        if (on) XISetMask(bits, XI_RawMotion);
        XIEventMask mask{.deviceid = XIAllMasterDevices, .mask_len = sizeof bits, .mask = bits};
        XISelectEvents(x_, DefaultRootWindow(x_), &mask, 1);
        watching_ = on;
    }

    static GdkFilterReturn events(GdkXEvent* raw, GdkEvent*, gpointer data) {
        auto* self = static_cast<PointerMoves*>(data);
        const auto* cookie = &static_cast<XEvent*>(raw)->xcookie;
        if (cookie->type != GenericEvent || cookie->extension != self->opcode_ || cookie->evtype != XI_RawMotion)
            return GDK_FILTER_CONTINUE;
        ++self->count_;
        if (self->watching_) self->select(false);
        // Telling only brings frames forward: no listener comes or goes meanwhile.
        for (const auto& listener : self->listeners_) listener.second();
        return GDK_FILTER_REMOVE;  // ours alone: GDK selected none
    }

    Display* x_;
    int opcode_;
    bool watching_ = false;
    std::uint64_t count_ = 0;
    std::vector<std::pair<const void*, std::function<void()>>> listeners_;
};

class GtkViewWindow final : public ViewWindow {
public:
    explicit GtkViewWindow(GtkWidget* widget) : widget_(widget) {
        g_object_add_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
        gtk_widget_add_events(widget_, GDK_VISIBILITY_NOTIFY_MASK);
        if (GdkWindow* w = gtk_widget_get_window(widget_))
            gdk_window_set_events(w, static_cast<GdkEventMask>(gdk_window_get_events(w) | GDK_VISIBILITY_NOTIFY_MASK));
        // Cover is tracked from the first event on, whoever observes.
        coverHandler_ = g_signal_connect(
            widget_, "visibility-notify-event",
            G_CALLBACK(+[](GtkWidget*, GdkEventVisibility* e, gpointer self) -> gboolean {
                static_cast<GtkViewWindow*>(self)->obscured_ = e->state == GDK_VISIBILITY_FULLY_OBSCURED;
                return FALSE;
            }),
            this);
        unmapHandler_ = g_signal_connect(
            widget_, "unmap",
            G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<GtkViewWindow*>(self)->obscured_ = false; }), this);
        // The place is read again only once something may have moved it: the
        // view within its window, the window put into another, or the window
        // moved on the display (the configure events of the top-level window,
        // the window manager's own included).
        auto moved = G_CALLBACK(
            +[](GtkWidget*, gpointer, gpointer self) { static_cast<GtkViewWindow*>(self)->moved(); });
        placeHandlers_[0] = g_signal_connect(widget_, "size-allocate", moved, this);
        placeHandlers_[1] = g_signal_connect(
            widget_, "map", G_CALLBACK(+[](GtkWidget*, gpointer self) { static_cast<GtkViewWindow*>(self)->moved(); }),
            this);
        placeHandlers_[2] = g_signal_connect(widget_, "hierarchy-changed",
                                             G_CALLBACK(+[](GtkWidget*, GtkWidget*, gpointer self) {
                                                 static_cast<GtkViewWindow*>(self)->watchTopLevel();
                                             }),
                                             this);
        watchTopLevel();
        inputOpcode_ = inputExtension(gtk_widget_get_display(widget_));
        if (inputOpcode_) gdk_window_add_filter(nullptr, &GtkViewWindow::pointerEvents, this);
        moves_ = PointerMoves::of(gtk_widget_get_display(widget_), inputOpcode_);
        if (moves_) moves_->listen(this, [this] { seenMoving(); });
    }

    ~GtkViewWindow() override {
        if (moves_) moves_->forget(this);
        if (inputOpcode_) gdk_window_remove_filter(nullptr, &GtkViewWindow::pointerEvents, this);
        forgetTopLevel();
        if (!widget_) return;
        g_signal_handler_disconnect(widget_, coverHandler_);
        g_signal_handler_disconnect(widget_, unmapHandler_);
        for (gulong id : placeHandlers_) g_signal_handler_disconnect(widget_, id);
        g_object_remove_weak_pointer(G_OBJECT(widget_), reinterpret_cast<gpointer*>(&widget_));
    }
    GtkViewWindow(const GtkViewWindow&) = delete;
    GtkViewWindow& operator=(const GtkViewWindow&) = delete;

    Sight sight() const override {
        if (!widget_) return {};
        Sight s;
        s.visible = gtk_widget_get_mapped(widget_);
        s.onScreen = false;
        const platform::Rect frame = frameOnScreen();
        for (const platform::Screen& screen : platform::currentScreens()) {
            const platform::Rect& f = screen.frame;
            if (frame.x < f.maxX() && frame.maxX() > f.x && frame.y < f.maxY() && frame.maxY() > f.y) s.onScreen = true;
        }
        s.occlusionVisible = !obscured_;
        return s;
    }

    platform::Rect frameOnScreen() const override {
        if (!widget_) return {};
        const Placement& p = placement();
        const double w = gtk_widget_get_allocated_width(widget_);
        const double h = gtk_widget_get_allocated_height(widget_);
        return p.space.toUp({double(p.x), double(p.y), w, h});
    }

    std::optional<platform::Point> pointerOnScreen() const override {
        if (!widget_) return std::nullopt;
        lookedAtMicros_ = frameMicros(widget_);
        if (pointerInside_) return placement().space.pointToUp(pointerAt_);
        // Timed on the window's frame clock, which paces its drawing.
        const std::optional<std::int64_t> now = frameMicros(widget_);
        if (askDue(now)) {
            GdkDisplay* display = gtk_widget_get_display(widget_);
            GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
            GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
            if (!pointer) return std::nullopt;
            // Watched from before the ask: a move during it is not missed.
            if (moves_) {
                moves_->watch();
                askedAtMove_ = moves_->count();
            }
            int x = 0, y = 0;
            gdk_device_get_position(pointer, nullptr, &x, &y);
            pointerAt_ = {double(x), double(y)};
            pointerAskedAt_ = now;
        }
        return placement().space.pointToUp(pointerAt_);
    }

    std::optional<std::uint64_t> pointerMoves() const override {
        // Seen both inside the window (its own pointer events) and outside
        // (the display's counted moves).
        if (!widget_ || !moves_) return std::nullopt;
        return seenMoves_;
    }

    std::shared_ptr<void> observe(std::function<void()> visibilityChanged,
                                  std::function<void()> occlusionChanged) override {
        if (!widget_) return nullptr;
        return std::make_shared<Observation>(widget_, std::move(visibilityChanged), std::move(occlusionChanged));
    }

    void invalidate() override {
        if (widget_) gtk_widget_queue_draw(widget_);
    }

private:
    // Connected signal handlers, disconnected when the observation goes
    // (unless the widget went first).
    struct Observation {
        Observation(GtkWidget* widget, std::function<void()> visibility, std::function<void()> occlusion)
            : widget(widget), visibility(std::move(visibility)), occlusion(std::move(occlusion)) {
            g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&this->widget));
            auto shown = +[](GtkWidget*, gpointer self) { static_cast<Observation*>(self)->visibility(); };
            handlers.push_back(g_signal_connect_after(widget, "map", G_CALLBACK(shown), this));
            handlers.push_back(g_signal_connect_after(widget, "unmap", G_CALLBACK(shown), this));
            handlers.push_back(
                g_signal_connect_after(widget, "visibility-notify-event",
                                       G_CALLBACK(+[](GtkWidget*, GdkEventVisibility*, gpointer self) -> gboolean {
                                           static_cast<Observation*>(self)->occlusion();
                                           return FALSE;
                                       }),
                                       this));
        }
        ~Observation() {
            if (!widget) return;
            for (gulong id : handlers) g_signal_handler_disconnect(widget, id);
            g_object_remove_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&widget));
        }
        Observation(const Observation&) = delete;
        Observation& operator=(const Observation&) = delete;

        GtkWidget* widget;
        std::function<void()> visibility;
        std::function<void()> occlusion;
        std::vector<gulong> handlers;
    };

    // Where the widget's top-left corner is on the display (y down) and how
    // the screens lay when it was read. Asking GTK for either costs trips to
    // the X server, and a mascot that follows the pointer asks every frame,
    // so the answer is kept until the window moves or the screens change.
    struct Placement {
        int x = 0, y = 0;
        platform::ScreenSpace space{platform::Rect{}};
        std::uint64_t screens = 0;
    };

    const Placement& placement() const {
        if (placement_ && placement_->screens == platform::screenChanges()) return *placement_;
        Placement p{.space = platform::currentScreenSpace(), .screens = platform::screenChanges()};
        // The widget may be a view inside a window: its window's place plus
        // where it sits in that window.
        GtkWidget* top = gtk_widget_get_toplevel(widget_);
        if (GTK_IS_WINDOW(top)) {
            gtk_window_get_position(GTK_WINDOW(top), &p.x, &p.y);
            int dx = 0, dy = 0;
            if (top != widget_ && gtk_widget_translate_coordinates(widget_, top, 0, 0, &dx, &dy)) {
                p.x += dx;
                p.y += dy;
            }
        }
        placement_ = p;
        return *placement_;
    }

    void moved() { placement_.reset(); }

    // The pointer moved: a view that looked at it lately (a mascot following
    // it) gets a frame, a tenth of a second after its last look at the
    // soonest, the pace it kept when it looked on its own.
    void seenMoving() {
        ++seenMoves_;
        if (!widget_ || !lookedAtMicros_) return;
        const std::optional<std::int64_t> now = frameMicros(widget_);
        if (!now || *now - *lookedAtMicros_ > lookersGoneMicros) return;
        const std::int64_t wait = std::max<std::int64_t>(*lookedAtMicros_ + pointerAskMicros - *now, 0);
        platform::ViewHost::frameWithin(widget_, double(wait) / 1e6);
    }

    // While the pointer is in the top-level window, the window's own pointer
    // events (which GDK asks the server for on every top-level window) say
    // where it is, so a mascot following it needs no trip to the server per
    // frame; once it has left, or another client grabbed it, it is asked for
    // again, at most every tenth of a second (the pace a following mascot
    // keeps when nothing else moves it), and only once it moved where the
    // server counts its moves; else once a second, since a warp (a window
    // manager's, a script's) moves no device. Positions are the display's,
    // y down.
    static constexpr std::int64_t pointerAskMicros = 100'000;
    static constexpr std::int64_t stillPointerAskMicros = 1'000'000;
    // A view that has not looked at the pointer for this long follows it no more.
    static constexpr std::int64_t lookersGoneMicros = 2'000'000;

    bool askDue(std::optional<std::int64_t> now) const {
        if (!now || !pointerAskedAt_) return true;
        const std::int64_t since = *now - *pointerAskedAt_;
        if (!moves_) return since >= pointerAskMicros;
        return since >= stillPointerAskMicros || (since >= pointerAskMicros && moves_->count() != askedAtMove_);
    }

    static GdkFilterReturn pointerEvents(GdkXEvent* raw, GdkEvent*, gpointer data) {
        auto* self = static_cast<GtkViewWindow*>(data);
        auto* cookie = &static_cast<XEvent*>(raw)->xcookie;
        if (cookie->type != GenericEvent || cookie->extension != self->inputOpcode_ || !cookie->data)
            return GDK_FILTER_CONTINUE;
        GdkWindow* top = self->topLevel_ ? gtk_widget_get_window(self->topLevel_) : nullptr;
        if (!top || !GDK_IS_X11_WINDOW(top)) return GDK_FILTER_CONTINUE;
        const double scale = gdk_window_get_scale_factor(top);
        switch (cookie->evtype) {
            case XI_Motion: {
                const auto* e = static_cast<const XIDeviceEvent*>(cookie->data);
                if (e->event != GDK_WINDOW_XID(top)) break;
                self->pointerInside_ = true;
                self->pointerAt_ = {e->root_x / scale, e->root_y / scale};
                self->seenMoving();
                break;
            }
            case XI_Enter:
            case XI_Leave: {
                const auto* e = static_cast<const XIEnterEvent*>(cookie->data);
                if (e->event != GDK_WINDOW_XID(top)) break;
                // A crossing under a grab sends the pointer's moves elsewhere.
                self->pointerInside_ = cookie->evtype == XI_Enter && e->mode == XINotifyNormal;
                self->pointerAt_ = {e->root_x / scale, e->root_y / scale};
                self->pointerAskedAt_ = frameMicros(self->widget_);
                self->seenMoving();
                break;
            }
            default: break;
        }
        return GDK_FILTER_CONTINUE;
    }

    // Follows the configure events of the window the widget is in now.
    void watchTopLevel() {
        moved();
        pointerInside_ = false;
        GtkWidget* top = widget_ ? gtk_widget_get_toplevel(widget_) : nullptr;
        if (top == topLevel_) return;
        forgetTopLevel();
        if (!GTK_IS_WINDOW(top)) return;
        topLevel_ = top;
        g_object_add_weak_pointer(G_OBJECT(topLevel_), reinterpret_cast<gpointer*>(&topLevel_));
        configureHandler_ = g_signal_connect(topLevel_, "configure-event",
                                             G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer self) -> gboolean {
                                                 static_cast<GtkViewWindow*>(self)->moved();
                                                 return FALSE;
                                             }),
                                             this);
    }

    void forgetTopLevel() {
        if (!topLevel_) return;
        g_signal_handler_disconnect(topLevel_, configureHandler_);
        g_object_remove_weak_pointer(G_OBJECT(topLevel_), reinterpret_cast<gpointer*>(&topLevel_));
        topLevel_ = nullptr;
    }

    GtkWidget* widget_;
    mutable std::optional<Placement> placement_;
    GtkWidget* topLevel_ = nullptr;
    gulong coverHandler_ = 0;
    gulong unmapHandler_ = 0;
    gulong placeHandlers_[3] = {};
    gulong configureHandler_ = 0;
    bool obscured_ = false;
    int inputOpcode_ = 0;
    PointerMoves* moves_ = nullptr;  // the display's, living as long as it
    mutable std::uint64_t askedAtMove_ = 0;
    bool pointerInside_ = false;
    // Where the pointer was last seen, and when it was last asked for or
    // seen crossing the window's edge.
    mutable platform::Point pointerAt_;
    mutable std::optional<std::int64_t> pointerAskedAt_;
    // The pointer's moves seen, and when a view last looked at it (on the
    // frame clock).
    std::uint64_t seenMoves_ = 0;
    mutable std::optional<std::int64_t> lookedAtMicros_;
};

}  // namespace

std::shared_ptr<ViewWindow> gtkViewWindow(GtkWidget* window) {
    if (!window) return nullptr;
    return std::make_shared<GtkViewWindow>(window);
}

void lendHostWindowsToMascots() {
    platform::ViewHost::setWindowValuesMaker([](GtkWidget* viewWidget) -> platform::ViewHost::WindowValues {
        std::shared_ptr<ViewWindow> window = gtkViewWindow(viewWidget);
        return [window](const platform::Environment& env) { return env.with(viewWindowKey, window); };
    });
}

}  // namespace plumi
