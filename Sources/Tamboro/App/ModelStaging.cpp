/*
 * Steps the model's engine through simulated work: input is staged once, each tick moves the clock
 * one second and builds fresh signals, and a single sync follows the loop.
 */
#include "Tamboro/App/ModelStaging.hpp"

#include <limits>

namespace plumi {

void ModelStaging::runForward(std::int64_t seconds, const SimulatedWork& work) {
    AppModel& m = model_;
    m.dragging_.set(work.dragging);
    m.typingNow_.set(m.settings().holdOffWhileTyping && (work.typing || work.dragging));
    for (std::int64_t i = 0; i < seconds; ++i) {
        m.now_.set(m.now() + 1.0);
        Signals signals;
        signals.now = m.now();
        signals.idleSeconds = 0;
        // A drag counts as typing here, with the last key 0.2 seconds ago; infinity means no key
        // press at all.
        signals.secondsSinceKeyDown = work.typing || work.dragging ? 0.2 : std::numeric_limits<double>::infinity();
        signals.screenLocked = false;
        signals.smartActivity = work.smart;
        signals.liveShare = work.liveShare;
        signals.withinOfficeHours = work.withinOfficeHours;
        auto events = m.engine_->tick(signals);
        if (work.handled) m.handle(events);
    }
    m.sync();
}

}  // namespace plumi
