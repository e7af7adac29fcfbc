#pragma once

// Whether a camera runs: some process holds a video device open. Reading
// every process's open files costs milliseconds, so the answer is kept and
// read again only when the kernel reports that a video device was opened or
// closed (inotify), when devices come or go, and at least every 30 seconds.
// While a camera runs, the descriptor that showed it is read first: as long
// as it still names a video device the answer stands without a full read.

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "Platform/Shell/SystemClock.hpp"
#include "Tamboro/System/Processes/ProcFs.hpp"

namespace plumi {

class CameraWatch {
public:
    CameraWatch(const ProcFs& proc, std::filesystem::path devRoot);
    ~CameraWatch();
    CameraWatch(const CameraWatch&) = delete;
    CameraWatch& operator=(const CameraWatch&) = delete;

    bool inUse();
    // How many times the processes were read (for tests).
    int scans() const { return scans_; }

    static constexpr std::chrono::seconds rescanInterval{30};

private:
    void watchDevices();
    void drainEvents();

    const ProcFs& proc_;
    std::filesystem::path devRoot_;
    int inotify_ = -1;
    int dirWatch_ = -1;
    std::map<int, std::string> deviceWatches_;  // watch descriptor -> device path
    bool everyDeviceWatched_ = false;
    bool haveDevices_ = false;
    bool dirty_ = true;
    bool cached_ = false;
    std::optional<ProcFs::OpenFile> holder_;  // what showed the camera running
    std::optional<platform::Deadline> nextScan_;
    int scans_ = 0;
};

}  // namespace plumi
