#include "Platform/Shell/BusIdleWatch.hpp"

#include <cstring>

#include "Platform/Shell/BusCallWithin.hpp"
#include "Platform/Shell/SessionBus.hpp"

namespace plumi::platform {

namespace {

// A desktop that does not answer quickly is treated as having no answer:
// the tick must not stall on it.
constexpr int callTimeoutMs = 250;
// Whether a service answers at all is asked once, at the start or when it
// comes on the bus: when the desktop is busiest (a login, a compositor
// starting), so it is given longer than a tick's read.
constexpr int firstAnswerTimeoutMs = 2000;

struct Call {
    const char* name;
    const char* path;
    const char* interface;
    const char* method;
    const char* reply;
};

Call callFor(IdleSourceKind kind) {
    if (kind == IdleSourceKind::mutter)
        return {"org.gnome.Mutter.IdleMonitor", "/org/gnome/Mutter/IdleMonitor/Core", "org.gnome.Mutter.IdleMonitor",
                "GetIdletime", "(t)"};
    return {"org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver", "org.freedesktop.ScreenSaver",
            "GetSessionIdleTime", "(u)"};
}

double secondsFrom(IdleSourceKind kind, GVariant* reply) {
    if (kind == IdleSourceKind::mutter) {
        guint64 ms = 0;
        g_variant_get(reply, "(t)", &ms);
        return static_cast<double>(ms) / 1000.0;
    }
    // The freedesktop interface answers in whole seconds.
    guint32 s = 0;
    g_variant_get(reply, "(u)", &s);
    return static_cast<double>(s);
}

}  // namespace

std::unique_ptr<BusIdleWatch> BusIdleWatch::open() {
    auto bus = sessionBus();
    if (!bus) return nullptr;
    return std::unique_ptr<BusIdleWatch>(new BusIdleWatch(std::move(bus)));
}

BusIdleWatch::BusIdleWatch(GObjectHandle<GDBusConnection> bus)
    : bus_(std::move(bus)),
      cancel_(g_cancellable_new()), services_{{IdleSourceKind::mutter, callFor(IdleSourceKind::mutter).name, this},
                                              {IdleSourceKind::screenSaver, callFor(IdleSourceKind::screenSaver).name,
                                               this}} {
    for (Service& service : services_) {
        service.subscription = g_dbus_connection_signal_subscribe(
            bus_.get(), "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
            service.name, G_DBUS_SIGNAL_FLAGS_NONE, &BusIdleWatch::ownerChanged, this, nullptr);
        // Some desktops own the screensaver name without answering for
        // the idle time (GNOME's answers "not supported"): only an answer counts.
        service.answered = ask(bus_.get(), service.kind, firstAnswerTimeoutMs).has_value();
    }
}

BusIdleWatch::~BusIdleWatch() {
    g_cancellable_cancel(cancel_.get());
    for (Service& service : services_) g_dbus_connection_signal_unsubscribe(bus_.get(), service.subscription);
}

std::set<IdleSourceKind> BusIdleWatch::offered() const {
    std::set<IdleSourceKind> kinds;
    for (const Service& service : services_)
        if (service.answered) kinds.insert(service.kind);
    return kinds;
}

void BusIdleWatch::set(Service& service, bool answered) {
    if (service.answered == answered) return;
    service.answered = answered;
    if (changed_) changed_();
}

void BusIdleWatch::ownerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                                GVariant* parameters, gpointer self) {
    auto* watch = static_cast<BusIdleWatch*>(self);
    const gchar* name = nullptr;
    const gchar* oldOwner = nullptr;
    const gchar* newOwner = nullptr;
    g_variant_get(parameters, "(&s&s&s)", &name, &oldOwner, &newOwner);
    for (Service& service : watch->services_) {
        if (std::strcmp(service.name, name) != 0) continue;
        // A new owner is a new service: it counts once it answers.
        watch->set(service, false);
        if (*newOwner == '\0') continue;
        const Call call = callFor(service.kind);
        g_dbus_connection_call(watch->bus_.get(), call.name, call.path, call.interface, call.method, nullptr,
                               G_VARIANT_TYPE(call.reply), G_DBUS_CALL_FLAGS_NO_AUTO_START, firstAnswerTimeoutMs,
                               watch->cancel_.get(), &BusIdleWatch::probed, new Probe{watch->alive_, &service});
    }
}

void BusIdleWatch::probed(GObject* bus, GAsyncResult* result, gpointer data) {
    const std::unique_ptr<Probe> probe(static_cast<Probe*>(data));
    GError* raw = nullptr;
    GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, &raw);
    GErrorHandle error(raw);
    const bool answered = reply != nullptr;
    if (reply != nullptr) g_variant_unref(reply);
    // An answer that arrives after the watch went (cancelled or already
    // queued) has nobody to tell.
    if (probe->alive.expired()) return;
    probe->service->watch->set(*probe->service, answered);
}

std::optional<double> BusIdleWatch::ask(GDBusConnection* bus, IdleSourceKind kind, int timeoutMs) {
    const Call call = callFor(kind);
    // Asked at the start too, where a quit signal must not wait on it.
    GVariant* reply = callWithin(bus, {call.name, call.path, call.interface, call.method}, nullptr,
                                 G_VARIANT_TYPE(call.reply), timeoutMs);
    if (reply == nullptr) return std::nullopt;
    const double seconds = secondsFrom(kind, reply);
    g_variant_unref(reply);
    return seconds;
}

ActivityReading BusIdleWatch::read(IdleSourceKind kind) {
    ActivityReading reading{0, noKeyPressSeen, {}, {}};
    // A failed call reads as present: the timer keeps counting.
    reading.idleSeconds = ask(bus_.get(), kind, callTimeoutMs).value_or(0);
    return reading;
}

}  // namespace plumi::platform
