#pragma once

// The connection a stand-in service (a portal, an idle monitor) or a panel
// of the test's own makes to the test's bus, and the well-known name it
// answers under.

#include <gio/gio.h>

#include <string>

namespace testsupport {

// A connection of its own to the bus at `address`, as a client of that
// message bus; nullptr when the bus does not answer.
inline GDBusConnection* connectToBus(const std::string& address) {
    return g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

// Asks the bus for `name` outright (no queue, no replacing); whether the
// connection now owns it.
inline bool ownName(GDBusConnection* connection, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", name, 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (!reply) return false;
    guint32 result = 0;
    g_variant_get(reply, "(u)", &result);
    g_variant_unref(reply);
    return result == 1;  // the primary owner
}

}  // namespace testsupport
