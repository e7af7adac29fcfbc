#include "Platform/Shell/SessionBus.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace plumi::platform {

namespace {

bool busAnnounced() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat info {};
    const std::string socket = std::string(runtime) + "/bus";
    return ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

}  // namespace

GObjectHandle<GDBusConnection> sessionBus() {
    if (!busAnnounced()) return nullptr;
    GError* raw = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw);
    GErrorHandle error(raw);
    if (bus != nullptr) {
        // A bus that goes away must not end the app.
        g_dbus_connection_set_exit_on_close(bus, FALSE);
    }
    return GObjectHandle<GDBusConnection>(bus);
}

}  // namespace plumi::platform
