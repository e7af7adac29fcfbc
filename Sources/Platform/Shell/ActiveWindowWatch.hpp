#pragma once

#include <functional>
#include <optional>

namespace plumi::platform {

// Tells each change of the window manager's active window (the root's
// _NET_ACTIVE_WINDOW), whether the user clicked another window or switched
// with the keyboard, with the process id the new window states, if any.
// Main thread only; reports arrive on the main loop.
class ActiveWindowWatch {
public:
    explicit ActiveWindowWatch(std::function<void(std::optional<long> pid)> changed);
    ~ActiveWindowWatch();
    ActiveWindowWatch(const ActiveWindowWatch&) = delete;
    ActiveWindowWatch& operator=(const ActiveWindowWatch&) = delete;

    // The process of the active window now; none without one or a pid.
    static std::optional<long> activePid();

    // Called for each change of the root's active window (from the event
    // filter).
    void activeChanged();

private:
    std::function<void(std::optional<long>)> changed_;
    bool watching_ = false;
};

}  // namespace plumi::platform
