/*
 * Turns a panel's display time stamps into capped time steps, holding the panel weakly so that a
 * running ticker does not keep it alive.
 */
#include "Tamboro/UI/Notes/FrameTicker.hpp"

#include <algorithm>

#include "Tamboro/UI/Notes/FloatingPanel.hpp"

namespace plumi {

void FrameTicker::start(const std::shared_ptr<FloatingPanel>& panel) {
    stop();
    if (!panel) return;
    panel_ = panel;
    // The callback holds a bare this; stop, which the destructor also calls, ends the frames
    // before it dangles.
    panel->window().startFrames([this](double timestamp) { step(timestamp); });
}

void FrameTicker::stop() {
    if (auto panel = panel_.lock()) panel->window().stopFrames();
    panel_.reset();
    last_ = 0;
}

void FrameTicker::step(double timestamp) {
    const double dt = last_ == 0 ? 1.0 / 60 : timestamp - last_;
    last_ = timestamp;
    tick_(std::min(dt, 0.1));
}

}  // namespace plumi
