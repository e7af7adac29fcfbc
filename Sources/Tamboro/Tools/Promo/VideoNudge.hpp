#pragma once

#include <optional>

#include "Platform/View/View.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
#include "Tamboro/Tools/Stage/SceneTime.hpp"

namespace plumi {

// One nudge card restaged on the video clock: the app's own card and its
// entrance, arriving at `at` and leaving at `leaving` (scene seconds).
struct VideoNudge {
    WellnessKind kind = WellnessKind::blink;
    PlumiDay day;
    SceneTime time;
    double at = 0;
    std::optional<double> leaving;
    // The posture card's hanging string fades out toward the card's top.
    bool stringFades = false;

    platform::View view() const;
};

}  // namespace plumi
