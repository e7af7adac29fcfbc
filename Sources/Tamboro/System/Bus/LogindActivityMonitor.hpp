#pragma once

#include <memory>
#include <string>

#include "Tamboro/App/Services/ActivityMonitor.hpp"

namespace plumi {

class X11Desktop;

// logind on the system bus: the session's Lock and Unlock signals and its
// LockedHint (read at start, so a session that is locked already reads
// locked), the manager's PrepareForSleep; displays asleep from DPMS. Signals
// arrive through the main context that was current when it was made.
class LogindActivityMonitor final : public app::ActivityMonitor {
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
