#pragma once

// "Don't wait this time" and its Undo, as the settings and the menu-bar
// popover offer them: whether a break still waits for the smart pause that
// holds it, and the two commands that change it.

#include <optional>

#include "PlumiCore/Engine/EngineTypes.hpp"

namespace plumi {

class SmartPauseWaiting {
public:
    virtual bool ignoringSmartPause() const = 0;
    // What holds the break, before the user's choice is applied.
    virtual const std::optional<SmartActivity>& rawSmartActivity() const = 0;
    // The break stops waiting for the smart pause until the next break.
    virtual void ignoreSmartPause() = 0;
    // Undoes "Don't wait this time".
    virtual void waitAgain() = 0;

protected:
    ~SmartPauseWaiting() = default;
};

}  // namespace plumi
