/*
 * Locks the session with one call to logind and falls back to the loginctl program when there is
 * no bus or no reply.
 */
#include "Tamboro/System/Bus/LogindScreenLock.hpp"

#include <unistd.h>

#include <cstdlib>

#include "Tamboro/System/Bus/GLibHandles.hpp"
#include "Tamboro/System/Process/Spawn.hpp"

namespace plumi {

LogindScreenLock::LogindScreenLock(std::string busAddress, std::string loginctl)
    : busAddress_(std::move(busAddress)), loginctl_(std::move(loginctl)) {}

void LogindScreenLock::lockNow() {
    if (auto bus = connectSystemBus(busAddress_)) {
        // May be null when unset, which "(s)" does not accept, so it is replaced by an empty
        // string below.
        const char* sessionId = std::getenv("XDG_SESSION_ID");
        // An empty id asks logind for the caller's own session.
        auto reply = callMethod(bus.get(), "org.freedesktop.login1", "/org/freedesktop/login1",
                                "org.freedesktop.login1.Manager", "LockSession",
                                g_variant_new("(s)", sessionId ? sessionId : ""), "()", 1000);
        if (reply) return;
    }
    // Without an executable at that path the request ends silently.
    if (access(loginctl_.c_str(), X_OK) == 0) spawnDetached({loginctl_, "lock-session"});
}

}  // namespace plumi
