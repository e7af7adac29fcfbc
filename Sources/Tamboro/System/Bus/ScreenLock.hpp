#pragma once

// Locks the screen now.

#include <string>

namespace plumi {

class ScreenLock {
public:
    virtual ~ScreenLock() = default;
    // Returns quickly; failures are silent.
    virtual void lockNow() = 0;
};

// logind locks the session (the desktop's screen locker answers); when that
// call fails, `loginctl lock-session` is started and not waited for.
class LogindScreenLock final : public ScreenLock {
public:
    explicit LogindScreenLock(std::string busAddress = "", std::string loginctl = "/usr/bin/loginctl");
    void lockNow() override;

private:
    std::string busAddress_;
    std::string loginctl_;
};

}  // namespace plumi
