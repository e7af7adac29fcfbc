#pragma once

#include <gio/gio.h>

namespace plumi::platform {

// One method of a service on the bus.
struct BusMethod {
    const char* service = nullptr;
    const char* path = nullptr;
    const char* interface = nullptr;
    const char* name = nullptr;
};

// Calls `method` with `parameters` (floating references are taken) and waits
// at most `timeoutMs` for the reply, on a private main context, and no
// longer once a quit signal has arrived: a bus that accepted the call and
// never answers holds nobody. The reply (owned by the caller), or nothing
// on an error, a reply of another type, the deadline or a quit signal.
GVariant* callWithin(GDBusConnection* bus, const BusMethod& method, GVariant* parameters, const GVariantType* replyType,
                     int timeoutMs);

}  // namespace plumi::platform
