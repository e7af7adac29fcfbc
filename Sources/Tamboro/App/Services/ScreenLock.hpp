#pragma once

namespace plumi {

// Locks the screen at once; failures are ignored.
class ScreenLock {
public:
    virtual ~ScreenLock() = default;
    virtual void lockNow() = 0;
};

}  // namespace plumi
