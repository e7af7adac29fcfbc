#pragma once

#include <functional>

#include "Platform/Shell/MainLoopSource.hpp"

namespace plumi::platform {

// The app's repeating tick on the default main context, so it also fires
// while a menu is open or a dialog runs its own loop.
class TickTimer {
public:
    explicit TickTimer(std::function<void()> tick, double interval = 1.0);
    TickTimer(const TickTimer&) = delete;
    TickTimer& operator=(const TickTimer&) = delete;

    // Starts ticking every interval. With `fireNow` the first tick runs at
    // once, inside this call. Restarting replaces the running cadence.
    void start(bool fireNow = true);
    void stop();
    bool running() const { return running_; }
    double interval() const { return interval_; }

    // Moves the next fire to `seconds` from now; the cadence then goes on
    // every interval from that fire. May be called from inside the tick.
    void fireNextAfter(double seconds);

private:
    static gboolean fired(gpointer self);
    void arm(double seconds);

    std::function<void()> tick_;
    double interval_;
    bool running_ = false;
    bool armedAtInterval_ = false;
    MainLoopSource source_;
};

}  // namespace plumi::platform
