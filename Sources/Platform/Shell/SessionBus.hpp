#pragma once

#include <gio/gio.h>

#include "Platform/Handles.hpp"

namespace plumi::platform {

// How long the first connection waits for the session bus to answer.
inline constexpr int sessionBusDeadlineMs = 3000;

// The session bus when this session has one, else nothing, without a word.
// Only an announced bus counts (DBUS_SESSION_BUS_ADDRESS or the runtime
// folder's "bus" socket): no bus daemon is ever started for the app. A bus
// that does not answer within the deadline is given up for the rest of the
// run, once, with a line on standard error: the app then runs without it.
GObjectHandle<GDBusConnection> sessionBus();

// Whether this session names a session bus (DBUS_SESSION_BUS_ADDRESS or
// the runtime folder's "bus" socket), answering or not.
bool sessionBusAnnounced();

// Whether an announced session bus was given up as silent. Anything else
// that would wait on it (a library's own connection) leaves it alone.
bool sessionBusSilent();

}  // namespace plumi::platform
