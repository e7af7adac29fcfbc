#pragma once

#include <string>

#include "Tamboro/App/Services/ScreenLock.hpp"

namespace plumi {

// logind locks the session (the desktop's screen locker answers); when that
// call fails, `loginctl lock-session` is started and not waited for.
class LogindScreenLock final : public app::ScreenLock {
public:
    explicit LogindScreenLock(std::string busAddress = "", std::string loginctl = "/usr/bin/loginctl");
    void lockNow() override;

private:
    std::string busAddress_;
    std::string loginctl_;
};

}  // namespace plumi
