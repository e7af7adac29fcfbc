#include "Platform/Shell/SessionBus.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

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

// One connection attempt, shared with its callback, which may come long
// after the caller stopped waiting (or never).
struct Attempt {
    GDBusConnection* bus = nullptr;
    bool done = false;
};

void connected(GObject*, GAsyncResult* result, gpointer data) {
    auto* attempt = static_cast<std::shared_ptr<Attempt>*>(data);
    GError* raw = nullptr;
    (*attempt)->bus = g_bus_get_finish(result, &raw);
    GErrorHandle error(raw);
    (*attempt)->done = true;
    delete attempt;
}

// Asks for the bus in the background and waits at most the deadline, on a
// private main context: neither a bus that accepts and never answers nor the
// app's own loop is waited on.
GObjectHandle<GDBusConnection> connect(Reach& state) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    auto attempt = std::make_shared<Attempt>();
    g_bus_get(G_BUS_TYPE_SESSION, cancellable, &connected, new std::shared_ptr<Attempt>(attempt));
    const auto waitUntil = [&](gint64 deadline) {
        while (!attempt->done && g_get_monotonic_time() < deadline)
            if (!g_main_context_iteration(context, FALSE)) g_usleep(2000);
    };
    waitUntil(g_get_monotonic_time() + gint64{sessionBusDeadlineMs} * 1000);
    const bool late = !attempt->done;
    if (late) {
        // Called off, which ends the handshake; the short wait lets it hand back what it holds.
        g_cancellable_cancel(cancellable);
        waitUntil(g_get_monotonic_time() + 500 * 1000);
    }
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    GDBusConnection* bus = std::exchange(attempt->bus, nullptr);
    if (late) {
        if (bus) g_object_unref(bus);
        state.silent = true;
        std::fprintf(stderr,
                     "The session bus didn't answer within %d seconds, so Tamboro runs without it: no status "
                     "item on the bus, no accessibility bridge, and a second copy can't reach this one.\n",
                     sessionBusDeadlineMs / 1000);
        return nullptr;
    }
    // A bus that goes away must not end the app.
    if (bus) g_dbus_connection_set_exit_on_close(bus, FALSE);
    return GObjectHandle<GDBusConnection>(bus);
}

}  // namespace

GObjectHandle<GDBusConnection> sessionBus() {
    Reach& state = reach();
    if (state.silent || !busAnnounced()) return nullptr;
    return connect(state);
}

bool sessionBusSilent() { return reach().silent; }

}  // namespace plumi::platform
