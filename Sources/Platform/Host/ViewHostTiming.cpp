// When the host draws: the display's frame clock for frames at its rate, a
// timer for slower ones, and bringing a timed frame forward.

#include "Platform/Host/ViewHost.hpp"

#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "Platform/View/ViewResources.hpp"

namespace plumi::platform {

namespace {

// Whether a frame is due, `frameInterval` seconds after the last one began
// at `lastStartMicros` (monotonic). Counted from its start, not its end: a
// frame that took a few milliseconds to draw would otherwise make the next
// display frame look early, and a motion at the display's rate would run at
// half of it.
bool frameDue(std::int64_t nowMicros, std::int64_t lastStartMicros, double frameInterval) {
    std::int64_t elapsed = nowMicros - lastStartMicros;
    return static_cast<double>(elapsed) >= frameInterval * 1e6 - 2000;
}

}  // namespace

// The display's frame clock and the timer, with access to the host's private parts.
struct ViewHostClock {
    static ViewHost& of(gpointer self) { return *static_cast<ViewHost*>(self); }

    static gboolean tick(GtkWidget*, GdkFrameClock*, gpointer self) {
        ViewHost& host = of(self);
        if (!frameDue(host.monotonicMicros(), host.frameStartMicros_, host.frameInterval_)) return G_SOURCE_CONTINUE;
        host.drawTimedFrame();
        if (host.tickId_ != 0) return G_SOURCE_CONTINUE;
        return G_SOURCE_REMOVE;  // the motion stopped, or the timer took over
    }
    static gboolean timer(gpointer self) {
        ViewHost& host = of(self);
        host.timerId_ = 0;
        host.timerLateMicros_ = std::max<std::int64_t>(host.monotonicMicros() - host.timerDueMicros_, 0);
        host.drawTimedFrame();
        return G_SOURCE_REMOVE;  // the frame drawn asks for the next one
    }
};

void ViewHost::frameWithin(double seconds) {
    // Only a timer's frame can come sooner: the display's clock brings one
    // every display frame, and a still window asks for none.
    if (timerId_ == 0) return;
    const std::int64_t now = monotonicMicros();
    const double delay = std::ceil(std::clamp(seconds * 1000, 0.0, 24.0 * 3600 * 1000));
    const std::int64_t due = now + static_cast<std::int64_t>(delay) * 1000;
    if (due >= timerDueMicros_) return;
    g_source_remove(std::exchange(timerId_, 0u));
    timerDueMicros_ = due;
    timerId_ = g_timeout_add(static_cast<guint>(delay), ViewHostClock::timer, this);
}

std::int64_t ViewHost::monotonicMicros() const {
    return static_cast<std::int64_t>(std::llround(resources_.clock().seconds() * 1e6));
}

void ViewHost::updateFrameClock(std::optional<double> interval) {
    if (!interval || !gtk_widget_get_mapped(area_)) {
        stopFrameClock();
        return;
    }
    frameInterval_ = *interval;
    // Only frames at the display's own rate come from its frame clock; any
    // slower (a mascot's thirtieth of a second, the wait for a stepped
    // timeline's next step) from a timer: the clock would wake for every
    // display frame only to let most of them pass, and keep the window's
    // toolkit busy at each. The timer counts from when this frame began, and
    // rounds up: a frame a fraction of a millisecond before the step it was
    // for would show nothing new and ask for one more frame at once.
    // A wait shorter than a display frame is what is left of a step (the
    // frame came between steps, or its timer fired late): a timer ends it
    // exactly, where the display's clock would start for one frame and wake
    // the toolkit at every display frame until it stops again. While the
    // clock runs, though, its next frame comes within that display frame
    // and shows the step then: a timer of its own would put a second frame
    // into the display frame and restart the clock out of step, so motion
    // at the display's rate would come in pairs at half of it.
    constexpr double displayFrame = 1.0 / 60;
    constexpr double timedFrames = displayFrame + 0.002;
    const double late = double(std::exchange(timerLateMicros_, 0)) / 1e6;
    const bool restOfStep = *interval < displayFrame - 0.001;
    if (*interval + late >= timedFrames || (restOfStep && tickId_ == 0)) {
        stopFrameClock();
        const std::int64_t now = monotonicMicros();
        const double elapsed = double(now - frameStartMicros_) / 1000;
        const double delay = std::ceil(std::clamp(*interval * 1000 - elapsed, 1.0, 24.0 * 3600 * 1000));
        timerDueMicros_ = now + static_cast<std::int64_t>(delay) * 1000;
        timerId_ = g_timeout_add(static_cast<guint>(delay), ViewHostClock::timer, this);
        return;
    }
    if (timerId_ != 0) g_source_remove(std::exchange(timerId_, 0u));
    if (tickId_ == 0) tickId_ = gtk_widget_add_tick_callback(area_, ViewHostClock::tick, this, nullptr);
}

void ViewHost::stopFrameClock() {
    // Within its own callback the clock ends by what the callback returns.
    if (tickId_ != 0 && !inTick_) gtk_widget_remove_tick_callback(area_, tickId_);
    tickId_ = 0;
    if (timerId_ != 0) g_source_remove(std::exchange(timerId_, 0u));
}

}  // namespace plumi::platform
