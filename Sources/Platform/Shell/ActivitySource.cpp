#include "Platform/Shell/ActivitySource.hpp"

#include <glib.h>

#include "Platform/Shell/SessionIdleInput.hpp"
#include "Platform/Shell/X11ActivityInput.hpp"

namespace plumi::platform {

MonotonicClock systemMonotonicClock() {
    return [] { return static_cast<double>(g_get_monotonic_time()) / 1.0e6; };
}

std::unique_ptr<ActivitySource> openActivitySource() {
    if (auto x11 = X11ActivityInput::open(nullptr, systemMonotonicClock())) return x11;
    if (auto session = SessionIdleInput::open()) return session;
    return std::make_unique<NoActivitySource>();
}

}  // namespace plumi::platform
