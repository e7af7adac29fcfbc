/*
 * Keeps a private Wayland connection whose registry events record a seat and the idle protocols on
 * offer. The owner picks a protocol with use(), which asks for a notification on that seat; idle
 * and resume notices then arrive through dispatch(), run by the main loop when the socket is
 * readable, and update the idle state that read() turns into seconds. Losing a global or the whole
 * connection drops the notification first, then tells the change handler, which can look at
 * offered() and choose again.
 */
#include "Platform/Shell/WaylandIdleWatch.hpp"

#include <glib-unix.h>
#include <wayland-client.h>

#include <cstring>

#include <ext-idle-notify-v1-client-protocol.h>
#include <kde-idle-client-protocol.h>

namespace plumi::platform {

namespace {

// The protocols count in milliseconds, so 1.0 second becomes 1000.
constexpr std::uint32_t timeoutMs = static_cast<std::uint32_t>(WaylandIdleWatch::timeoutSeconds * 1000);

}  // namespace

std::unique_ptr<WaylandIdleWatch> WaylandIdleWatch::connect(MonotonicClock clock) {
    wl_display* display = wl_display_connect(nullptr);
    if (display == nullptr) return nullptr;
    return std::unique_ptr<WaylandIdleWatch>(new WaylandIdleWatch(display, std::move(clock)));
}

// When the roundtrip fails the object still exists, but connected() is false and offered() is
// empty.
WaylandIdleWatch::WaylandIdleWatch(wl_display* display, MonotonicClock clock)
    : display_(display), clock_(std::move(clock)) {
    // Static because libwayland keeps the pointer to the listener rather than a copy.
    static const wl_registry_listener listener{&WaylandIdleWatch::global, &WaylandIdleWatch::globalRemove};
    registry_ = wl_display_get_registry(display_);
    wl_registry_add_listener(registry_, &listener, this);
    // What the compositor offers is known before the first choice.
    if (wl_display_roundtrip(display_) < 0) {
        disconnect();
        return;
    }
    // Globals announced during the roundtrip are not reported as changes; those arriving from here
    // on are.
    settled_ = true;
    GSource* source = g_unix_fd_source_new(wl_display_get_fd(display_),
                                           static_cast<GIOCondition>(G_IO_IN | G_IO_ERR | G_IO_HUP));
    GUnixFDSourceFunc readable = [](gint, GIOCondition, gpointer self) -> gboolean {
        static_cast<WaylandIdleWatch*>(self)->dispatch();
        return G_SOURCE_CONTINUE;
    };
    g_source_set_callback(source, reinterpret_cast<GSourceFunc>(reinterpret_cast<void (*)()>(readable)), this, nullptr);
    g_source_attach(source, nullptr);
    watch_ = MainLoopSource(source);
}

WaylandIdleWatch::~WaylandIdleWatch() {
    changed_ = {};
    disconnect();
}

// May run twice, from dispatch() and again from the destructor: the null display ends the second
// call early. The main loop source goes first so that it never polls a closed descriptor, and the
// proxies go before the connection they belong to.
void WaylandIdleWatch::disconnect() {
    watch_.reset();
    if (display_ == nullptr) return;
    unsubscribe();
    if (notifier_.proxy != nullptr) ext_idle_notifier_v1_destroy(notifier_.proxy);
    if (kdeIdle_.proxy != nullptr) org_kde_kwin_idle_destroy(kdeIdle_.proxy);
    if (seat_.proxy != nullptr) wl_seat_destroy(seat_.proxy);
    if (registry_ != nullptr) wl_registry_destroy(registry_);
    notifier_ = {};
    kdeIdle_ = {};
    seat_ = {};
    registry_ = nullptr;
    wl_display_disconnect(display_);
    display_ = nullptr;
}

void WaylandIdleWatch::changed() {
    if (settled_ && changed_) changed_();
}

void WaylandIdleWatch::global(void* self, wl_registry* registry, std::uint32_t name, const char* interface,
                              std::uint32_t) {
    auto* watch = static_cast<WaylandIdleWatch*>(self);
    // Version 1 of each is all this needs.
    if (std::strcmp(interface, wl_seat_interface.name) == 0 && watch->seat_.proxy == nullptr) {
        watch->seat_ = {static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1)), name};
    } else if (std::strcmp(interface, ext_idle_notifier_v1_interface.name) == 0) {
        watch->notifier_ = {
            static_cast<ext_idle_notifier_v1*>(wl_registry_bind(registry, name, &ext_idle_notifier_v1_interface, 1)),
            name};
    } else if (std::strcmp(interface, org_kde_kwin_idle_interface.name) == 0) {
        watch->kdeIdle_ = {
            static_cast<org_kde_kwin_idle*>(wl_registry_bind(registry, name, &org_kde_kwin_idle_interface, 1)), name};
    } else {
        return;
    }
    watch->changed();
}

void WaylandIdleWatch::globalRemove(void* self, wl_registry*, std::uint32_t name) {
    auto* watch = static_cast<WaylandIdleWatch*>(self);
    // What hangs on the removed global goes first: a notification needs both
    // its protocol and the seat.
    if (name == watch->seat_.name || name == watch->notifier_.name || name == watch->kdeIdle_.name)
        watch->unsubscribe();
    if (name == watch->seat_.name && watch->seat_.proxy != nullptr) {
        wl_seat_destroy(watch->seat_.proxy);
        watch->seat_ = {};
    } else if (name == watch->notifier_.name && watch->notifier_.proxy != nullptr) {
        ext_idle_notifier_v1_destroy(watch->notifier_.proxy);
        watch->notifier_ = {};
    } else if (name == watch->kdeIdle_.name && watch->kdeIdle_.proxy != nullptr) {
        org_kde_kwin_idle_destroy(watch->kdeIdle_.proxy);
        watch->kdeIdle_ = {};
    } else {
        return;
    }
    // Clearing using_ gets past the early return in use(). If the kde global goes while ext is in
    // use, ext is subscribed afresh and its idle time starts over; if the seat goes, nothing is
    // offered and using_ stays none until the owner calls use() again.
    const IdleSourceKind was = watch->using_;
    watch->using_ = IdleSourceKind::none;
    watch->use(was);  // again on what is left, when that still stands
    watch->changed();
}

std::set<IdleSourceKind> WaylandIdleWatch::offered() const {
    std::set<IdleSourceKind> kinds;
    // Both protocols ask for a notification per seat, so without one neither can be used.
    if (display_ == nullptr || seat_.proxy == nullptr) return kinds;
    if (notifier_.proxy != nullptr) kinds.insert(IdleSourceKind::extIdleNotify);
    if (kdeIdle_.proxy != nullptr) kinds.insert(IdleSourceKind::kdeIdle);
    return kinds;
}

void WaylandIdleWatch::idled(void* self) {
    auto* watch = static_cast<WaylandIdleWatch*>(self);
    // Stamped on arrival with the same clock that read() uses, so the two readings can be
    // subtracted.
    watch->idle_.idled(watch->clock_());
}

void WaylandIdleWatch::resumed(void* self) { static_cast<WaylandIdleWatch*>(self)->idle_.resumed(); }

// Asking for the kind already in use keeps its notification and idle time. A kind not on offer
// ends the old one and leaves none.
void WaylandIdleWatch::use(IdleSourceKind kind) {
    if (kind == using_) return;
    unsubscribe();
    using_ = offered().count(kind) != 0 ? kind : IdleSourceKind::none;
    subscribe();
}

void WaylandIdleWatch::subscribe() {
    if (using_ == IdleSourceKind::extIdleNotify) {
        static const ext_idle_notification_v1_listener listener{
            [](void* self, ext_idle_notification_v1*) { idled(self); },
            [](void* self, ext_idle_notification_v1*) { resumed(self); }};
        notification_ = ext_idle_notifier_v1_get_idle_notification(notifier_.proxy, timeoutMs, seat_.proxy);
        ext_idle_notification_v1_add_listener(notification_, &listener, this);
    } else if (using_ == IdleSourceKind::kdeIdle) {
        static const org_kde_kwin_idle_timeout_listener listener{
            [](void* self, org_kde_kwin_idle_timeout*) { idled(self); },
            [](void* self, org_kde_kwin_idle_timeout*) { resumed(self); }};
        kdeTimeout_ = org_kde_kwin_idle_get_idle_timeout(kdeIdle_.proxy, seat_.proxy, timeoutMs);
        org_kde_kwin_idle_timeout_add_listener(kdeTimeout_, &listener, this);
    } else {
        return;
    }
    // Sent now, since otherwise the request would wait in the buffer until the next dispatch.
    wl_display_flush(display_);
}

void WaylandIdleWatch::unsubscribe() {
    // A fresh notification knows nothing of the time before it.
    idle_.resumed();
    if (notification_ != nullptr) ext_idle_notification_v1_destroy(notification_);
    if (kdeTimeout_ != nullptr) org_kde_kwin_idle_timeout_release(kdeTimeout_);
    notification_ = nullptr;
    kdeTimeout_ = nullptr;
    if (display_ != nullptr) wl_display_flush(display_);
}

// Blocks until events come when none are waiting, which is why the main loop calls it only once
// the socket is ready.
void WaylandIdleWatch::dispatch() {
    if (display_ == nullptr) return;
    if (wl_display_dispatch(display_) < 0) {
        // The compositor went away: everything it offered goes with it.
        using_ = IdleSourceKind::none;
        disconnect();
        changed();
        return;
    }
    wl_display_flush(display_);
}

// A kind not in use reads as 0 seconds idle, and no key press is ever reported, as these protocols
// tell only of idling and resuming.
ActivityReading WaylandIdleWatch::read(IdleSourceKind kind) {
    ActivityReading reading{0, noKeyPressSeen, {}, {}};
    if (kind == using_) reading.idleSeconds = idle_.seconds(clock_());
    return reading;
}

}  // namespace plumi::platform
