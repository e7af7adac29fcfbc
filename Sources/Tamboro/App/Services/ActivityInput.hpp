#pragma once

#include <optional>

namespace plumi::app {

// The user's input as the session sees it, read once per tick and when the
// countdown pill looks for typing between ticks.
class ActivityInput {
public:
    struct Reading {
        // Seconds since the last input event of any kind.
        double secondsSinceAnyInput = 0;
        // Seconds since the last key press.
        double secondsSinceKeyDown = 0;
        // While a mouse button is down: seconds since it was pressed.
        std::optional<double> leftButtonHeldFor;
        std::optional<double> rightButtonHeldFor;
    };

    virtual ~ActivityInput() = default;
    virtual Reading read() = 0;
    // False while the session offers no idle time: time away goes unnoticed.
    virtual bool seesTimeAway() const { return true; }
    // False where the session tells no app of key presses (Wayland): typing
    // holds no break there.
    virtual bool seesKeyPresses() const { return true; }
};

}  // namespace plumi::app
