#include "Platform/Shell/SessionIdleInput.hpp"

#include "Platform/Shell/SessionBus.hpp"

namespace plumi::platform {

namespace {

// A desktop that does not answer quickly is treated as having no answer:
// the tick must not stall on it.
constexpr int callTimeoutMs = 250;

}  // namespace

std::unique_ptr<SessionIdleInput> SessionIdleInput::open() {
    auto bus = sessionBus();
    if (!bus) return nullptr;
    for (Service service : {Service::mutter, Service::screenSaver}) {
        if (ask(bus.get(), service))
            return std::unique_ptr<SessionIdleInput>(new SessionIdleInput(std::move(bus), service));
    }
    return nullptr;
}

std::optional<double> SessionIdleInput::ask(GDBusConnection* bus, Service service) {
    const bool mutter = service == Service::mutter;
    GError* raw = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, mutter ? "org.gnome.Mutter.IdleMonitor" : "org.freedesktop.ScreenSaver",
        mutter ? "/org/gnome/Mutter/IdleMonitor/Core" : "/org/freedesktop/ScreenSaver",
        mutter ? "org.gnome.Mutter.IdleMonitor" : "org.freedesktop.ScreenSaver",
        mutter ? "GetIdletime" : "GetSessionIdleTime", nullptr, mutter ? G_VARIANT_TYPE("(t)") : G_VARIANT_TYPE("(u)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, callTimeoutMs, nullptr, &raw);
    GErrorHandle error(raw);
    if (reply == nullptr) return std::nullopt;
    double seconds = 0;
    if (mutter) {
        guint64 ms = 0;
        g_variant_get(reply, "(t)", &ms);
        seconds = static_cast<double>(ms) / 1000.0;
    } else {
        // The freedesktop interface answers in whole seconds.
        guint32 s = 0;
        g_variant_get(reply, "(u)", &s);
        seconds = static_cast<double>(s);
    }
    g_variant_unref(reply);
    return seconds;
}

ActivityReading SessionIdleInput::read() {
    ActivityReading reading{0, noKeyPressSeen, {}, {}};
    // A failed call reads as present: the timer keeps counting.
    reading.idleSeconds = ask(bus_.get(), service_).value_or(0);
    return reading;
}

}  // namespace plumi::platform
