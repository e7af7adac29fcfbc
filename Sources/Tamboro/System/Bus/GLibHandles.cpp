#include "Tamboro/System/Bus/GLibHandles.hpp"

#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

#include "Platform/Shell/SessionBus.hpp"

namespace plumi {

namespace {

// One connection attempt. Shared with the attempt's callback, which may come
// long after the caller stopped waiting (or never, if it is not iterated).
struct Attempt {
    GDBusConnection* bus = nullptr;
    bool done = false;
};

void connected(GObject*, GAsyncResult* result, gpointer data) {
    auto* attempt = static_cast<std::shared_ptr<Attempt>*>(data);
    GError* raw = nullptr;
    (*attempt)->bus = g_dbus_connection_new_for_address_finish(result, &raw);
    ErrorPtr error(raw);
    (*attempt)->done = true;
    delete attempt;
}

// Connects in the background and waits at most `timeoutMs` for the bus to
// answer the handshake, on a private main context, so neither a hung bus nor
// the app's own loop is waited on. A bus that accepts and never answers
// gives nothing, and the app runs without the service.
BusConnection connectTo(const std::string& address, int timeoutMs) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    auto attempt = std::make_shared<Attempt>();
    g_dbus_connection_new_for_address(address.c_str(),
                                      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
                                      nullptr, cancellable, &connected, new std::shared_ptr<Attempt>(attempt));
    const auto waitUntil = [&](gint64 deadline) {
        while (!attempt->done && g_get_monotonic_time() < deadline)
            if (!g_main_context_iteration(context, FALSE)) g_usleep(2000);
    };
    waitUntil(g_get_monotonic_time() + gint64{timeoutMs} * 1000);
    if (!attempt->done) {
        // Too late: the handshake is called off, which ends it at once; the
        // short wait lets it hand back what it holds.
        g_cancellable_cancel(cancellable);
        waitUntil(g_get_monotonic_time() + 500 * 1000);
    }
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    GDBusConnection* bus = std::exchange(attempt->bus, nullptr);
    if (bus) g_dbus_connection_set_exit_on_close(bus, FALSE);
    return BusConnection(bus);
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
    GError* raw = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, service, path, interface, method, parameters,
                                                  replyType ? G_VARIANT_TYPE(replyType) : nullptr,
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, nullptr, &raw);
    ErrorPtr error(raw);
    return VariantPtr(reply);
}

}  // namespace plumi
