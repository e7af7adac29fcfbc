#pragma once

#include <cstdint>

#include "PlumiCore/Mascot/PlumiGesture.hpp"
#include "PlumiCore/Mascot/PlumiTraits.hpp"

namespace plumi::SoftPlumi {

// A gesture's effect on the body, paws and face at one progress. Angles in
// degrees, lengths in art units.
struct Motion {
    double bodyX = 0;   // body offset across
    double bodyY = 0;   // body offset down (negative lifts it)
    double scaleX = 1;  // body width factor about the base point
    double scaleY = 1;  // body height factor about the base point
    double tilt = 0;    // body rotation about the base point
    double leftAngle = 110;
    double rightAngle = 110;
    double leftOut = 0;  // 0...1: the paw moves out and up
    double rightOut = 0;
    double leftIn = 0;  // 0...1: the paw tucks in front
    double rightIn = 0;
    double leftDrop = 0;  // extra downward offset of the paw
    double rightDrop = 0;
    double faceDrop = 0;
    bool eyesClosed = false;
    double eyeShift = 0;  // the eyes look aside (positive to the right)
    double accessoryTilt = 0;

    friend bool operator==(const Motion&, const Motion&) = default;
};

// The gesture at `progress` (clamped to 0...1; NaN counts as 0) for a day
// with these traits and `revealed` traits shown. Gestures that need paws
// play as `still` before the paws show.
Motion motion(PlumiGesture gesture, double progress, const PlumiTraits& traits, std::int64_t revealed);

}  // namespace plumi::SoftPlumi
