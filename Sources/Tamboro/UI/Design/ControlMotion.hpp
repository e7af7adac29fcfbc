#pragma once

#include "Platform/View/Input.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"

namespace plumi {

// The motion of the sticker controls, drawn from the control's change times.
namespace ControlMotion {

// Hover eases with the cubic (0.2, 0) (0, 1) over 0.14 s.
inline constexpr Motion::Curve hover{0.14, 0.2, 0, 0, 1};
// A released button springs back.
inline constexpr Motion::Spring release{0.24, 0.6};

// How far hovered the control looks, 0 ... 1, easing after each change.
inline double hoverProgress(bool hovering, Time changed, Time now) {
    double eased = hover.value(now - changed);
    return hovering ? eased : 1 - eased;
}

// How far pressed the control looks: 1 at once when pressed; after the
// release it springs back to 0 (and a little past), or jumps there with
// Reduce Motion.
inline double pressProgress(bool pressed, Time changed, Time now, bool reduceMotion) {
    if (pressed) return 1;
    if (reduceMotion) return 0;
    return 1 - release.value(now - changed);
}

// Until when a control's hover and release still move.
inline Time movingUntil(const platform::ControlState& state) {
    Time hoverEnd = state.hoverChanged + hover.duration;
    Time releaseEnd = state.pressChanged + release.settleTime();
    return hoverEnd < releaseEnd ? releaseEnd : hoverEnd;
}

}  // namespace ControlMotion
}  // namespace plumi
