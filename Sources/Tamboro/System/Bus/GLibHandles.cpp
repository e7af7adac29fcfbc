#include "Tamboro/System/Bus/GLibHandles.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "Platform/Shell/BusCallWithin.hpp"
#include "Platform/Shell/BusConnectWithin.hpp"
#include "Platform/Shell/SessionBus.hpp"

namespace plumi {

namespace {

// Connects and waits at most `timeoutMs` for the bus to answer the
// handshake: a bus that accepts and never answers gives nothing, and the app
// runs without the service.
BusConnection connectTo(const std::string& address, int timeoutMs) {
    const platform::BoundedConnection got = platform::connectWithin(
        timeoutMs,
        [&address](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            g_dbus_connection_new_for_address(
                address.c_str(),
                static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                  G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                nullptr, cancellable, done, data);
        },
        &g_dbus_connection_new_for_address_finish);
    return BusConnection(got.bus);
}

}  // namespace

BusConnection connectSystemBus(const std::string& address, int timeoutMs) {
    if (!address.empty()) return connectTo(address, timeoutMs);
    if (const char* env = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); env && *env) return connectTo(env, timeoutMs);
    if (access("/run/dbus/system_bus_socket", F_OK) != 0) return nullptr;
    return connectTo("unix:path=/run/dbus/system_bus_socket", timeoutMs);
}

BusConnection connectSessionBus(int timeoutMs) {
    // A session bus the app already found silent is not waited on again.
    if (platform::sessionBusSilent()) return nullptr;
    if (const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS"); env && *env) return connectTo(env, timeoutMs);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return nullptr;
    const std::string socket = std::string(runtime) + "/bus";
    if (access(socket.c_str(), F_OK) != 0) return nullptr;
    return connectTo("unix:path=" + socket, timeoutMs);
}

bool nameHasOwner(GDBusConnection* bus, const char* name, int timeoutMs) {
    auto reply = callMethod(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                            "NameHasOwner", g_variant_new("(s)", name), "(b)", timeoutMs);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply.get(), "(b)", &owned);
    return owned != FALSE;
}

VariantPtr callMethod(GDBusConnection* bus, const char* service, const char* path, const char* interface,
                      const char* method, GVariant* parameters, const char* replyType, int timeoutMs) {
    if (!bus) {
        if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    // Some are asked at the start, where a quit signal must not wait on them.
    return VariantPtr(platform::callWithin(bus, {service, path, interface, method}, parameters,
                                           replyType ? G_VARIANT_TYPE(replyType) : nullptr, timeoutMs));
}

}  // namespace plumi
