#pragma once

// What the developer modes and the tests set on the model by hand: states a
// scene needs that no user and no timer produced, and simulated work run
// forward without the timer, the detector or the system's input times. The
// running app never stages.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Sensing/DetectorStatus.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/App/Services/BreakScreenPhase.hpp"

namespace plumi {

// What the engine sees every simulated second of work.
struct SimulatedWork {
    std::optional<SmartActivity> smart;
    std::optional<SmartActivity> liveShare;
    bool typing = false;
    bool dragging = false;
    bool withinOfficeHours = true;
    // Whether the model acts on the engine's events (shows, plays,
    // records) or drops them.
    bool handled = false;
};

class ModelStaging {
public:
    explicit ModelStaging(AppModel& model) : model_(model) {}

    void setDragging(bool value) { model_.dragging_.set(value); }
    void setTypingNow(bool value) { model_.typingNow_.set(value); }
    void setBreakTitle(std::string value) { model_.breakTitle_.set(std::move(value)); }
    void setBreakSubtitle(std::string value) { model_.breakSubtitle_.set(std::move(value)); }
    void setBreakScreen(std::optional<BreakScreenPhase> value) { model_.breakScreen_.set(std::move(value)); }
    // What the detector saw, staged without polling it.
    void setDetectorStatus(DetectorStatus value) { model_.detectorStatus_.set(std::move(value)); }

    // Stages the input, then runs `seconds` ticks one simulated second
    // apart on the model's clock, then syncs.
    void runForward(std::int64_t seconds, const SimulatedWork& work = {});

private:
    AppModel& model_;
};

}  // namespace plumi
