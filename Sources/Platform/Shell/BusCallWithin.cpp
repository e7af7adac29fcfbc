/*
 * Makes an asynchronous D-Bus call look synchronous, with a deadline. callWithin starts the call
 * on a private main context and iterates it until `answered` marks the shared Call done, time runs
 * out or a quit signal arrives. In the last two cases it cancels the call and waits briefly for
 * the callback. A failed call comes back as null.
 */
#include "Platform/Shell/BusCallWithin.hpp"

#include <memory>
#include <utility>

#include "Platform/Handles.hpp"
#include "Platform/Shell/QuitSignals.hpp"
#include "Platform/Shell/SystemClock.hpp"

namespace plumi::platform {

namespace {

// One call, shared with its callback, which may come after the caller
// stopped waiting.
struct Call {
    GVariant* reply = nullptr;
    bool done = false;
    ~Call() {
        if (reply) g_variant_unref(reply);
    }
};

void answered(GObject* source, GAsyncResult* result, gpointer data) {
    auto* call = static_cast<std::shared_ptr<Call>*>(data);
    GError* raw = nullptr;
    (*call)->reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &raw);
    GErrorHandle error(raw);
    (*call)->done = true;
    delete call;
}

}  // namespace

GVariant* callWithin(GDBusConnection* bus, const BusMethod& method, GVariant* parameters, const GVariantType* replyType,
                     int timeoutMs) {
    if (bus == nullptr || quitSignalArrived()) {
        if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    GMainContext* context = g_main_context_new();
    // GIO delivers the callback to the context that is thread-default when the call starts, so
    // this push comes first.
    g_main_context_push_thread_default(context);
    GCancellable* cancellable = g_cancellable_new();
    auto call = std::make_shared<Call>();
    g_dbus_connection_call(bus, method.service, method.path, method.interface, method.name, parameters, replyType,
                           G_DBUS_CALL_FLAGS_NO_AUTO_START, timeoutMs, cancellable, &answered,
                           new std::shared_ptr<Call>(call));
    const auto waitUntil = [&](const Deadline& deadline) {
        while (!call->done && !deadline.passed() && !quitSignalArrived())
            if (!g_main_context_iteration(context, FALSE)) g_usleep(1000);
    };
    waitUntil(Deadline(timeoutMs / 1000.0));
    if (!call->done) {
        // Called off: the callback comes at once with the cancellation and
        // frees what it holds.
        g_cancellable_cancel(cancellable);
        const Deadline shortly(0.5);
        // Quit signals are not checked here, as one may be why the first wait ended and the
        // callback still needs its turn.
        while (!call->done && !shortly.passed())
            if (!g_main_context_iteration(context, FALSE)) g_usleep(1000);
    }
    g_object_unref(cancellable);
    g_main_context_pop_thread_default(context);
    g_main_context_unref(context);
    // Emptying the field hands the reference to the caller, so ~Call does not release it.
    return std::exchange(call->reply, nullptr);
}

}  // namespace plumi::platform
