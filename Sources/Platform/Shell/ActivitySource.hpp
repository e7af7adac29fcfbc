#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>

namespace plumi::platform {

// What the tick reads of the user's input each second.
struct ActivityReading {
    double idleSeconds = 0;          // since the last input of any kind
    double secondsSinceKeyDown = 0;  // since the last key press
    // While the left or right mouse button is down: seconds since it was pressed.
    std::optional<double> leftButtonHeldFor;
    std::optional<double> rightButtonHeldFor;
};

// Reported as the time since a key press while none has been seen (or the
// session cannot tell): long ago, so it never reads as typing.
inline constexpr double noKeyPressSeen = std::numeric_limits<double>::infinity();

// The seconds of a steady clock; tests pass their own.
using MonotonicClock = std::function<double()>;
MonotonicClock systemMonotonicClock();

class ActivitySource {
public:
    virtual ~ActivitySource() = default;
    virtual ActivityReading read() = 0;
    // "x11", "mutter", "screensaver" or "none", for the diagnosis report.
    virtual const char* sourceName() const = 0;
    // Whether it hears key presses (else its key-down time never changes).
    virtual bool seesKeys() const { return false; }
};

// The best source this session offers: X11 (idle time, raw key and button
// events), else the desktop's idle time over the session bus, else a source
// that sees no input at all (the user always reads as present).
std::unique_ptr<ActivitySource> openActivitySource();

// The last resort: no idle time, no keys, no buttons.
class NoActivitySource final : public ActivitySource {
public:
    ActivityReading read() override { return {0, noKeyPressSeen, {}, {}}; }
    const char* sourceName() const override { return "none"; }
};

}  // namespace plumi::platform
