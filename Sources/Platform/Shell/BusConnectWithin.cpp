#include "Platform/Shell/BusConnectWithin.hpp"

#include <memory>
#include <utility>

#include "Platform/Handles.hpp"
#include "Platform/Shell/QuitSignals.hpp"
#include "Platform/Shell/SystemClock.hpp"

namespace plumi::platform {

namespace {

// One connection attempt, shared with its callback, which may come long
// after the caller stopped waiting (or never, if it is not iterated).
struct Attempt {
    GDBusConnection* (*finish)(GAsyncResult*, GError**) = nullptr;
    GDBusConnection* bus = nullptr;
    bool done = false;
};

void connected(GObject*, GAsyncResult* result, gpointer data) {
    auto* attempt = static_cast<std::shared_ptr<Attempt>*>(data);
    GError* raw = nullptr;
    (*attempt)->bus = (*attempt)->finish(result, &raw);
    GErrorHandle error(raw);
    (*attempt)->done = true;
    delete attempt;
}

}  // namespace

BoundedConnection connectWithin(int timeoutMs,
                                const std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>& begin,
                                GDBusConnection* (*finish)(GAsyncResult*, GError**)) {
    GMainContext* context = g_main_context_new();
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    auto attempt = std::make_shared<Attempt>();
    attempt->finish = finish;
    begin(cancellable, &connected, new std::shared_ptr<Attempt>(attempt));
    // A quit signal ends the wait at once: the start then goes on to the
    // loop, which quits, instead of holding the signal for the deadline.
    const auto waitUntil = [&](const Deadline& deadline) {
        while (!attempt->done && !deadline.passed() && !quitSignalArrived())
            if (!g_main_context_iteration(context, FALSE)) g_usleep(2000);
    };
    waitUntil(Deadline(timeoutMs / 1000.0));
    const bool late = !attempt->done;
    if (late) {
        // Called off, which ends the handshake at once; the short wait lets
        // it hand back what it holds.
        g_cancellable_cancel(cancellable);
        waitUntil(Deadline(0.5));
    }
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    GDBusConnection* bus = std::exchange(attempt->bus, nullptr);
    // A bus that goes away must not end the app.
    if (bus) g_dbus_connection_set_exit_on_close(bus, FALSE);
    return {.bus = bus, .late = late};
}

}  // namespace plumi::platform
