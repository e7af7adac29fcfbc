#include "Tamboro/System/Bus/GLibHandles.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>

namespace plumi {

namespace {
BusConnection connectTo(const std::string& address) {
    GError* raw = nullptr;
    GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &raw);
    ErrorPtr error(raw);
    if (bus) g_dbus_connection_set_exit_on_close(bus, FALSE);
    return BusConnection(bus);
}
}  // namespace

BusConnection connectSystemBus(const std::string& address) {
    if (!address.empty()) return connectTo(address);
    if (const char* env = std::getenv("DBUS_SYSTEM_BUS_ADDRESS"); env && *env) return connectTo(env);
    if (access("/run/dbus/system_bus_socket", F_OK) != 0) return nullptr;
    return connectTo("unix:path=/run/dbus/system_bus_socket");
}

BusConnection connectSessionBus() {
    if (const char* env = std::getenv("DBUS_SESSION_BUS_ADDRESS"); env && *env) return connectTo(env);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return nullptr;
    const std::string socket = std::string(runtime) + "/bus";
    if (access(socket.c_str(), F_OK) != 0) return nullptr;
    return connectTo("unix:path=" + socket);
}

VariantPtr callMethod(GDBusConnection* bus, const char* service, const char* path, const char* interface,
                      const char* method, GVariant* parameters, const char* replyType, int timeoutMs) {
    if (!bus) {
        if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    GError* raw = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, service, path, interface, method, parameters,
                                                  replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, &raw);
    ErrorPtr error(raw);
    return VariantPtr(reply);
}

}  // namespace plumi
