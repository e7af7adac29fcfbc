#pragma once

#include <functional>

namespace plumi {

// The clock of a filmed view: seconds since the start of the video. The
// frame renderer sets it before each frame; views read it when they are
// built. Observers hear of a real change only.
class VideoState {
public:
    double time() const { return time_; }
    void setTime(double value) {
        if (value == time_) return;
        time_ = value;
        if (onChange) onChange();
    }
    std::function<void()> onChange;

private:
    double time_ = 0;
};

}  // namespace plumi
