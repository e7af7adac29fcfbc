/*
 * Turns the arrival of one directory entry into a single callback, from a thread that sleeps in
 * poll. The constructor opens the inotify watch and the eventfd before starting that thread. The
 * destructor signals the eventfd, joins, and only then closes both, so run() never polls a closed
 * descriptor.
 */
#include "Tamboro/System/Capture/SocketWatch.hpp"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string_view>

namespace plumi {

SocketWatch::SocketWatch(std::filesystem::path path, std::function<void()> appeared)
    : path_(std::move(path)), appeared_(std::move(appeared)) {
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    wake_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (inotify_ < 0 || wake_ < 0) return;
    const std::filesystem::path folder = path_.parent_path();
    // A bare file name has an empty parent and is refused. IN_MOVED_TO catches an entry renamed
    // into place, which raises no IN_CREATE.
    if (folder.empty() || inotify_add_watch(inotify_, folder.c_str(), IN_CREATE | IN_MOVED_TO) < 0) return;
    watching_ = true;
    thread_ = std::thread([this] { run(); });
}

SocketWatch::~SocketWatch() {
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        // A write lost to a signal would leave the thread in its endless poll and the join below
        // waiting forever.
        while (write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    if (inotify_ >= 0) close(inotify_);
    if (wake_ >= 0) close(wake_);
}

void SocketWatch::run() {
    const std::string name = path_.filename().string();
    // The watch was set before this first look: an entry made in between is
    // either seen here or reported below.
    std::error_code error;
    bool found = std::filesystem::exists(path_, error);
    alignas(inotify_event) char buffer[4096];
    while (!found) {
        pollfd fds[2] = {{.fd = inotify_, .events = POLLIN, .revents = 0},
                         {.fd = wake_, .events = POLLIN, .revents = 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        // Tested before the inotify events, so an end request wins over an entry that arrives
        // together with it.
        if (fds[1].revents != 0) return;  // asked to end
        const ssize_t n = read(inotify_, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) return;
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
            // Records vary in length: a 16-byte header with len 16 moves on by 32. len counts the
            // padding NULs, so the name is compared only up to its first NUL.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            if (event->mask & IN_IGNORED) return;  // the folder itself went away
            if (event->len && std::string_view(event->name) == name) found = true;
        }
    }
    appeared_();
}

}  // namespace plumi
