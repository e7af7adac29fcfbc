#pragma once

// Waits, on a thread of its own, for a file (a server's socket) to appear in
// its folder, and calls back once when it does. A stream tool that needs a
// server is started only then: no child is started, nor fails, every few
// seconds on a machine without that server. The kernel tells of the new
// entry (inotify), so waiting costs no wake-ups.

#include <filesystem>
#include <functional>
#include <thread>

namespace plumi {

class SocketWatch {
public:
    // Calls `appeared` once, on the watch's thread, when `path` exists (at
    // once when it already does). When the folder cannot be watched the
    // watch calls nothing: there is no server to wait for there.
    SocketWatch(std::filesystem::path path, std::function<void()> appeared);
    // Ends the wait and joins the thread; never call it from `appeared`.
    ~SocketWatch();
    SocketWatch(const SocketWatch&) = delete;
    SocketWatch& operator=(const SocketWatch&) = delete;

    // Whether the folder is watched (false: nothing will ever be called).
    bool watching() const { return watching_; }

private:
    void run();

    std::filesystem::path path_;
    std::function<void()> appeared_;
    int inotify_ = -1;
    int wake_ = -1;  // an eventfd: written once to end the wait
    bool watching_ = false;
    std::thread thread_;
};

}  // namespace plumi
