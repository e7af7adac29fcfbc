#pragma once

// Owning handles for the GLib and GIO objects the system services use.

#include <gio/gio.h>

#include <memory>
#include <string>

namespace plumi {

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object) g_object_unref(object);
    }
};
struct GVariantUnref {
    void operator()(GVariant* value) const {
        if (value) g_variant_unref(value);
    }
};
struct GErrorFree {
    void operator()(GError* error) const {
        if (error) g_error_free(error);
    }
};

using BusConnection = std::unique_ptr<GDBusConnection, GObjectUnref>;
using VariantPtr = std::unique_ptr<GVariant, GVariantUnref>;
using ErrorPtr = std::unique_ptr<GError, GErrorFree>;

// How long a connection waits for the bus to answer its handshake.
inline constexpr int busConnectTimeoutMs = 1000;

// The system bus, or the bus at `address` when one is given (tests run a
// private bus). Nothing when it cannot be reached or does not answer within
// `timeoutMs`.
BusConnection connectSystemBus(const std::string& address = "", int timeoutMs = busConnectTimeoutMs);
// The session bus when the session has one; never starts a bus.
BusConnection connectSessionBus(int timeoutMs = busConnectTimeoutMs);

// Whether some connection owns the bus name.
bool nameHasOwner(GDBusConnection* bus, const char* name, int timeoutMs = 500);

// A method call that waits at most `timeoutMs`; nothing on any error.
VariantPtr callMethod(GDBusConnection* bus, const char* service, const char* path, const char* interface,
                      const char* method, GVariant* parameters, const char* replyType, int timeoutMs = 500);

}  // namespace plumi
