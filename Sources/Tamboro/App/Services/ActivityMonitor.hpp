#pragma once

namespace plumi {

// Whether the user can see the screen at all: locked, displays asleep, or the
// whole system asleep. The platform layer follows the session and power
// signals; all three read false until it hears otherwise.
class ActivityMonitor {
public:
    virtual ~ActivityMonitor() = default;

    virtual bool screenLocked() const = 0;
    virtual bool displaysAsleep() const = 0;
    virtual bool systemAsleep() const = 0;

    // Any of the three: the break timer treats them alike.
    bool screenAway() const { return screenLocked() || displaysAsleep() || systemAsleep(); }
};

}  // namespace plumi
