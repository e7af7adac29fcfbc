#pragma once

#include "Tamboro/Tools/Props/PromoCurves.hpp"

namespace plumi::promo {

// A scene's own timed ramp, whose ends come from the timeline's cues: one of
// no length (or a reversed one) is a step at its start instead of nothing
// or a ramp that runs backwards.
inline double sceneRamp(double t, double a, double b) {
    if (!(b > a)) return t >= a ? 1.0 : 0.0;
    return ramp(t, a, b);
}

}  // namespace plumi::promo
