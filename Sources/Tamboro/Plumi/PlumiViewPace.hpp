#pragma once

#include <functional>

#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/Plumi/PlumiPose.hpp"

// How often a living mascot needs drawing: a frame is worth drawing only
// when the pose has visibly moved since the last one.
namespace plumi {

// How far apart two poses look, in units of the 270-unit art box: the
// largest move of any part; infinite when something changes at once (a
// face, a gesture, a prop, an effect showing or hiding).
double poseDistance(const PlumiPose& a, const PlumiPose& b);

// The pose with each part that moves smoothly (not the floating effects,
// which run on their own clocks) rounded to a grid on which one step moves
// the drawing by `visible` art units at most: what is drawn then lies within
// an eighth of a pixel of the pose when `visible` is a quarter pixel's move,
// and poses that look alike (a breath's way in and its way out) come out
// equal, so a frame drawn for one serves the other.
PlumiPose plumiSnappedPose(const PlumiPose& pose, double visible);

// What moves less than a quarter pixel is not worth a frame.
inline constexpr double plumiVisiblePixels = 0.25;

// The least visible move in art units for a mascot drawn in a square of
// `side` points on a display of `scale` pixels per point.
double plumiVisibleMove(double side, double scale);

// How many steps of `interval` (counted from `from`) after `step` the pose
// stays within `visible` art units of the pose at `step`, from 1 to `most`:
// the first later step that looks different, or `most` when none does.
// `poseAt` is asked for `step` and then for later steps in order.
int plumiStepsUnchanged(const std::function<PlumiPose(Time)>& poseAt, Time from, Time step, double interval, int most,
                        double visible);

}  // namespace plumi
