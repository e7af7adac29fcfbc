#include "Platform/Shell/TickTimer.hpp"

namespace plumi::platform {

TickTimer::TickTimer(std::function<void()> tick, double interval) : tick_(std::move(tick)), interval_(interval) {}

void TickTimer::start(bool fireNow) {
    running_ = true;
    arm(interval_);
    if (fireNow) tick_();
}

void TickTimer::stop() {
    running_ = false;
    source_.reset();
}

void TickTimer::fireNextAfter(double seconds) {
    if (!running_) return;
    arm(seconds);
    armedAtInterval_ = false;
}

void TickTimer::arm(double seconds) {
    GSource* source = g_timeout_source_new(timeoutMilliseconds(seconds));
    g_source_set_callback(source, &TickTimer::fired, this, nullptr);
    g_source_attach(source, nullptr);
    source_ = MainLoopSource(source);
    armedAtInterval_ = true;
}

gboolean TickTimer::fired(gpointer data) {
    auto* self = static_cast<TickTimer*>(data);
    GSource* firing = self->source_.get();
    const bool regular = self->armedAtInterval_;
    // A moved fire is a one-off: from here on the cadence is the interval
    // again. Re-arm before the tick so that the tick may move it once more.
    if (!regular) self->arm(self->interval_);
    self->tick_();
    // Keep this source only while it is still the one armed at the interval.
    return self->source_.get() == firing && regular ? G_SOURCE_CONTINUE : G_SOURCE_REMOVE;
}

}  // namespace plumi::platform
