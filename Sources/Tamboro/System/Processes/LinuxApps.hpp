#pragma once

// Describes running processes as apps: which desktop entry a process belongs
// to (by the scope the desktop started it in, else by its executable), and the
// `AppRef` every sensor speaks in.

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Shell/SystemClock.hpp"
#include "PlumiCore/Sensing/AppRef.hpp"
#include "PlumiCore/Sensing/SmartPauseSensors.hpp"
#include "Tamboro/System/Processes/DesktopEntries.hpp"
#include "Tamboro/System/Processes/ProcFs.hpp"

namespace plumi {

class LinuxApps {
public:
    // A known process's program is trusted for `recheckInterval` before it
    // is read again (a process can run another program in place).
    LinuxApps(const ProcFs& proc, const DesktopEntries& entries,
              std::chrono::duration<double> recheckInterval = std::chrono::seconds(30))
        : proc_(proc), entries_(entries), recheckInterval_(recheckInterval) {}

    // The desktop entry of a process, or none.
    const DesktopEntry* entryFor(std::int32_t pid) const;
    // The process described: an app's id and name when it has an entry, else
    // its process name ("an app" as the last resort), cleaned for display.
    AppRef describe(std::int32_t pid) const;
    // The same for a process known only by what it told a server about itself.
    AppRef describe(std::int32_t pid, const std::optional<std::string>& claimedName) const;

    ApplicationFacts applicationFacts(std::int32_t pid) const;
    // The ids of the running apps, by process id, each once.
    std::vector<std::string> runningApplicationIDs() const;
    // The name of a running app with that id (or that executable's file name).
    std::optional<std::string> runningApplicationName(const std::string& id) const;
    std::optional<std::string> installedApplicationName(const std::string& id) const;
    std::vector<std::string> runningProcessNames() const;

    const ProcFs& proc() const { return proc_; }
    const DesktopEntries& entries() const { return entries_; }

private:
    const ProcFs& proc_;
    const DesktopEntries& entries_;
    // Each running process's app id ("" for none), worked out once per
    // process and executable and kept while it runs: a poll while a camera or
    // microphone is on looks for a call app among all of them.
    struct KnownProcess {
        std::uint64_t inode = 0;
        std::optional<std::string> executable;  // an exec makes it another app
        std::string appId;
    };
    mutable std::map<std::int32_t, KnownProcess> known_;
    mutable std::uint64_t knownGeneration_ = 0;
    std::chrono::duration<double> recheckInterval_;
    mutable std::optional<platform::Deadline> nextRecheck_;
};

}  // namespace plumi
