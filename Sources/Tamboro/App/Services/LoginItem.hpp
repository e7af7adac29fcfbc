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
    // One short sentence saying why this copy may not register.
    virtual std::string unavailableReason() const { return notInstalled; }

    static constexpr const char* refusal = "Open at login only works for an installed copy of Tamboro.";
    static constexpr const char* notInstalled = "Only an installed copy can open at login.";
    static constexpr const char* ownFolder = "Not for a copy on its own data folder.";
};

}  // namespace plumi::app
