#pragma once

#include <vector>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// The clock a scene view is drawn from: seconds since the scene began (not
// clamped), its nominal length, its start on the demo clock and its cues.
struct SceneTime {
    double t = 0;
    double duration = 0;
    Time origin;
    std::vector<double> cues;
};

}  // namespace plumi
