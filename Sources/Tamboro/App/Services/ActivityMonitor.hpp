#pragma once

namespace plumi::app {

// Whether the user can see the screen at all: locked, displays asleep, or the
// whole system asleep. The monitor never calls anyone; it only keeps flags
// that the tick reads.
class ActivityMonitor {
public:
    virtual ~ActivityMonitor() = default;
    virtual bool screenLocked() const = 0;
    virtual bool displaysAsleep() const = 0;
    virtual bool systemAsleep() const = 0;
    // What the engine gets as its one locked input.
    bool locked() const { return screenLocked() || displaysAsleep() || systemAsleep(); }
};

}  // namespace plumi::app
