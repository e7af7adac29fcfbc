#include "Tamboro/System/Sensing/CameraWatch.hpp"

#include <dirent.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace plumi {

CameraWatch::CameraWatch(const ProcFs& proc, std::filesystem::path devRoot)
    : proc_(proc), devRoot_(std::move(devRoot)) {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ >= 0)
        dirWatch_ = inotify_add_watch(inotify_, devRoot_.c_str(), IN_CREATE | IN_DELETE | IN_MOVED_TO | IN_MOVED_FROM);
    watchDevices();
}

CameraWatch::~CameraWatch() {
    if (inotify_ >= 0) close(inotify_);
}

void CameraWatch::watchDevices() {
    for (const auto& [wd, path] : deviceWatches_) inotify_rm_watch(inotify_, wd);
    deviceWatches_.clear();
    haveDevices_ = false;
    everyDeviceWatched_ = inotify_ >= 0 && dirWatch_ >= 0;
    DIR* dir = opendir(devRoot_.c_str());
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        if (!std::string_view(entry->d_name).starts_with("video")) continue;
        haveDevices_ = true;
        const std::string path = (devRoot_ / entry->d_name).string();
        const int wd = inotify_ >= 0 ? inotify_add_watch(inotify_, path.c_str(), IN_OPEN | IN_CLOSE) : -1;
        if (wd < 0) {
            everyDeviceWatched_ = false;  // no access: read the processes every time
            continue;
        }
        deviceWatches_[wd] = path;
    }
    closedir(dir);
}

void CameraWatch::drainEvents() {
    if (inotify_ < 0) return;
    alignas(inotify_event) char buffer[8192];
    bool devicesChanged = false;
    while (true) {
        const ssize_t n = read(inotify_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            dirty_ = true;
            if (event->wd == dirWatch_) {
                if (event->len && std::string_view(event->name).starts_with("video")) devicesChanged = true;
            } else if (event->mask & IN_IGNORED) {
                devicesChanged = true;  // a watched device went away
            }
        }
    }
    if (devicesChanged) watchDevices();
}

bool CameraWatch::inUse() {
    drainEvents();
    if (!haveDevices_) {
        holder_.reset();
        return false;
    }
    const std::string prefix = (devRoot_ / "video").string();
    // Events on the device say only that someone opened or closed it; while
    // the known holder still has it open, the camera runs whatever they were.
    if (holder_ && proc_.stillOpen(*holder_, prefix)) {
        dirty_ = false;
        cached_ = true;
        return true;
    }
    if (holder_ || dirty_ || !everyDeviceWatched_ || !nextScan_ || nextScan_->passed()) {
        // Events from now on mark the next reading; those that came before are
        // covered by this scan.
        dirty_ = false;
        holder_ = proc_.findOpenFile(prefix);
        cached_ = holder_.has_value();
        nextScan_ = platform::Deadline(std::chrono::duration<double>(rescanInterval).count());
        ++scans_;
    }
    return cached_;
}

}  // namespace plumi
