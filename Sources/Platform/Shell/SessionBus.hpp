#pragma once

#include <gio/gio.h>

#include "Platform/Handles.hpp"

namespace plumi::platform {

// The session bus when this session has one, else nothing, without a word.
// Only an announced bus counts (DBUS_SESSION_BUS_ADDRESS or the runtime
// folder's "bus" socket): no bus daemon is ever started for the app.
GObjectHandle<GDBusConnection> sessionBus();

}  // namespace plumi::platform
