#pragma once

#include <functional>
#include <set>

#include "Platform/Shell/ActivitySource.hpp"
#include "Platform/Shell/IdleSourceChoice.hpp"

namespace plumi::platform {

// One way of learning the idle time (the X server, the session bus, a
// Wayland connection), whose sources may come and go while the app runs.
class IdleProvider {
public:
    virtual ~IdleProvider() = default;
    // The sources it can answer from now.
    virtual std::set<IdleSourceKind> offered() const = 0;
    // The source the app reads from now on, or none of this provider's:
    // a provider that must subscribe to be told (the Wayland protocols) does
    // it here.
    virtual void use(IdleSourceKind kind) = 0;
    virtual ActivityReading read(IdleSourceKind kind) = 0;
    // Whether that source hears key presses.
    virtual bool seesKeys(IdleSourceKind kind) const {
        (void)kind;
        return false;
    }
    // Called on the main loop whenever `offered` changed.
    virtual void setChangeHandler(std::function<void()> changed) = 0;
};

}  // namespace plumi::platform
