#pragma once

// Tells the app model when the user cannot be working: the screen is locked,
// the displays sleep, or the system sleeps. The monitor never calls anyone; it
// only keeps flags that the tick reads.

#include <memory>
#include <string>

namespace plumi {

class X11Desktop;

class ActivityMonitor {
public:
    virtual ~ActivityMonitor() = default;
    virtual bool screenLocked() const = 0;
    virtual bool displaysAsleep() const = 0;
    virtual bool systemAsleep() const = 0;
    // What the engine gets as its one locked input.
    bool locked() const { return screenLocked() || displaysAsleep() || systemAsleep(); }
};

// Flags set by hand: for tests and for staged app models.
class FakeActivityMonitor final : public ActivityMonitor {
public:
    bool locked_ = false, asleepDisplays = false, asleepSystem = false;
    bool screenLocked() const override { return locked_; }
    bool displaysAsleep() const override { return asleepDisplays; }
    bool systemAsleep() const override { return asleepSystem; }
};

// logind on the system bus: the session's Lock and Unlock signals and its
// LockedHint (read at start, so a session that is locked already reads
// locked), the manager's PrepareForSleep; displays asleep from DPMS. Signals
// arrive through the main context that was current when it was made.
class LogindActivityMonitor final : public ActivityMonitor {
public:
    // `busAddress` empty: the system bus. `displays` may be null.
    explicit LogindActivityMonitor(const std::string& busAddress = "", std::shared_ptr<X11Desktop> displays = nullptr);
    ~LogindActivityMonitor() override;
    LogindActivityMonitor(const LogindActivityMonitor&) = delete;
    LogindActivityMonitor& operator=(const LogindActivityMonitor&) = delete;

    bool screenLocked() const override;
    bool displaysAsleep() const override;
    bool systemAsleep() const override;
    // The logind session followed, empty when none was found.
    const std::string& sessionPath() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plumi
