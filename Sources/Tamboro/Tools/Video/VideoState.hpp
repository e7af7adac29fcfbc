#pragma once

#include <functional>

namespace plumi {

// The clock of a filmed view: seconds since the start of the video. Views
// read it when they are built. The video renderer draws frames on several
// threads at once, so it does not set the clock: each drawing thread shows
// its own frame's time through a Showing. Observers hear of a real change
// made with setTime only.
class VideoState {
    struct Shown {
        const VideoState* state = nullptr;
        double time = 0;
    };
    static Shown& shownHere() {
        thread_local Shown shown;
        return shown;
    }

public:
    // The time of the frame this thread is drawing, if it shows one of this
    // clock; else the time last set.
    double time() const {
        const Shown& shown = shownHere();
        return shown.state == this ? shown.time : time_;
    }
    void setTime(double value) {
        if (value == time_) return;
        time_ = value;
        if (onChange) onChange();
    }
    std::function<void()> onChange;

    // While it lives, `state.time()` answers `seconds` on the thread that
    // made it, and other threads are not affected.
    class Showing {
    public:
        Showing(const VideoState& state, double seconds) : before_(shownHere()) {
            shownHere() = {.state = &state, .time = seconds};
        }
        ~Showing() { shownHere() = before_; }
        Showing(const Showing&) = delete;
        Showing& operator=(const Showing&) = delete;

    private:
        Shown before_;
    };

private:
    double time_ = 0;
};

}  // namespace plumi
