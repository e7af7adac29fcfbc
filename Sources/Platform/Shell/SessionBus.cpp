#include "Platform/Shell/SessionBus.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Platform/Shell/BusConnectWithin.hpp"
#include "Platform/Shell/QuitSignals.hpp"

namespace plumi::platform {

bool sessionBusAnnounced() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address != nullptr && *address != '\0') return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr || *runtime == '\0') return false;
    struct stat info {};
    const std::string socket = std::string(runtime) + "/bus";
    return ::stat(socket.c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

namespace {

// Whether the bus was given up; the app talks to the bus from its main
// thread only. The connection itself is GIO's shared one, which lives as
// long as someone holds it.
struct Reach {
    bool silent = false;
};

Reach& reach() {
    static Reach state;
    return state;
}

// Asks for the bus and waits at most the deadline.
GObjectHandle<GDBusConnection> connect(Reach& state) {
    const BoundedConnection got = connectWithin(
        sessionBusDeadlineMs,
        [](GCancellable* cancellable, GAsyncReadyCallback done, gpointer data) {
            g_bus_get(G_BUS_TYPE_SESSION, cancellable, done, data);
        },
        &g_bus_get_finish);
    if (got.late) {
        if (got.bus) g_object_unref(got.bus);
        state.silent = true;
        // Asked to quit meanwhile: the bus was not waited for, so nothing to tell.
        if (quitSignalArrived()) return nullptr;
        std::fprintf(stderr,
                     "The session bus didn't answer within %d seconds, so Tamboro runs without it: no status "
                     "item on the bus, no accessibility bridge, and a second copy can't reach this one.\n",
                     sessionBusDeadlineMs / 1000);
        return nullptr;
    }
    return GObjectHandle<GDBusConnection>(got.bus);
}

}  // namespace

GObjectHandle<GDBusConnection> sessionBus() {
    Reach& state = reach();
    if (state.silent || !sessionBusAnnounced()) return nullptr;
    return connect(state);
}

bool sessionBusSilent() { return reach().silent; }

}  // namespace plumi::platform
