#pragma once

namespace plumi::app {

// Locks the screen now.
class ScreenLock {
public:
    virtual ~ScreenLock() = default;
    // Returns quickly; failures are silent.
    virtual void lockNow() = 0;
};

}  // namespace plumi::app
