#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>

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

// The seconds of a steady clock: the owner's (tests pass their own).
using MonotonicClock = std::function<double()>;

class ActivitySource {
public:
    virtual ~ActivitySource() = default;
    virtual ActivityReading read() = 0;
    // Where the idle time comes from now ("x11", "mutter", "screensaver",
    // "ext-idle-notify-v1", "org_kde_kwin_idle") or "none".
    virtual const char* sourceName() const = 0;
    // Whether it hears key presses (else its key-down time never changes).
    virtual bool seesKeys() const { return false; }
    // Why no idle time can be seen, when it cannot; empty otherwise.
    virtual std::string whyNone() const { return {}; }
};

// The best source the session offers, followed while the app runs. An X11
// session: the X server (idle time, raw key and button events), else the
// desktop's idle time over the session bus. A Wayland session never asks
// XWayland, which sees only X clients: Mutter's idle monitor, the Wayland
// idle protocols, the freedesktop screensaver interface. Without any, the
// user always reads as present. Idle times are measured on `clock`.
std::unique_ptr<ActivitySource> openActivitySource(const MonotonicClock& clock);

// The last resort: no idle time, no keys, no buttons.
class NoActivitySource final : public ActivitySource {
public:
    ActivityReading read() override { return {0, noKeyPressSeen, {}, {}}; }
    const char* sourceName() const override { return "none"; }
};

}  // namespace plumi::platform
