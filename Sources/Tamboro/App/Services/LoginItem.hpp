#pragma once

#include <optional>
#include <string>

namespace plumi::app {

// Open at login: whether this copy starts when the user logs in.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    // Whether this copy may register at all.
    virtual bool canRegister() const = 0;
    // Registers (true) or unregisters (false); nothing when that went through,
    // else one sentence to show.
    virtual std::optional<std::string> set(bool enabled) = 0;
    virtual bool isEnabled() const = 0;
};

}  // namespace plumi::app
