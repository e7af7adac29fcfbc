#pragma once

#include <functional>
#include <memory>

namespace plumi {

class FloatingPanel;

// Hands its owner the seconds since the previous display frame of a panel:
// 1/60 s for the first frame after a start, and at most 0.1 s however long
// the gap was.
class FrameTicker {
public:
    explicit FrameTicker(std::function<void(double)> tick) : tick_(std::move(tick)) {}
    ~FrameTicker() { stop(); }
    FrameTicker(const FrameTicker&) = delete;
    FrameTicker& operator=(const FrameTicker&) = delete;

    // Replaces a running start; the next frame counts as the first.
    void start(const std::shared_ptr<FloatingPanel>& panel);
    void stop();
    bool running() const { return !panel_.expired(); }

    // One display frame at the monotonic time stamp `timestamp` (seconds).
    void step(double timestamp);

private:
    std::function<void(double)> tick_;
    std::weak_ptr<FloatingPanel> panel_;
    double last_ = 0;
};

}  // namespace plumi
