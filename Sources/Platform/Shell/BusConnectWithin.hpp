#pragma once

#include <gio/gio.h>

#include <functional>

namespace plumi::platform {

// What a bounded connection attempt gave: the connection (owned by the
// caller, set not to end the app when the bus goes away), or nothing; and
// whether the deadline passed before the bus answered.
struct BoundedConnection {
    GDBusConnection* bus = nullptr;
    bool late = false;
};

// Starts a GIO connection in the background and waits at most `timeoutMs`
// for it, on a private main context, so neither a bus that accepts and never
// answers nor the app's own loop is waited on. `begin` starts the
// asynchronous call with the cancellable, callback and data it is given;
// `finish` is that call's finishing function.
BoundedConnection connectWithin(int timeoutMs,
                                const std::function<void(GCancellable*, GAsyncReadyCallback, gpointer)>& begin,
                                GDBusConnection* (*finish)(GAsyncResult*, GError**));

}  // namespace plumi::platform
