#pragma once

#include <optional>
#include <string>

namespace plumi {

// Opening the app at login.
class LoginItem {
public:
    virtual ~LoginItem() = default;
    // Whether the app is registered to open at login now.
    virtual bool isEnabled() const = 0;
    // Whether registering is possible at all here.
    virtual bool canRegister() const = 0;
    // Registers or unregisters; nothing on success, else the message to show.
    virtual std::optional<std::string> set(bool enabled) = 0;
};

}  // namespace plumi
