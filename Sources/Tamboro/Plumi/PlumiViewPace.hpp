#pragma once

#include <cstdint>
#include <functional>
#include <vector>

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

// The steps (counted on one grid) that live mascots will be drawn at next.
// A mascot that has moved half a visible move by a step another one is
// drawn at is drawn then too: mascots side by side share their frames
// instead of each asking the window for frames of its own. Main thread only.
class PlumiFramePlans {
public:
    bool has(std::int64_t step) const;
    // A mascot is drawn next at `step`, asked at `now`; plans outside
    // `now` and `horizon` steps after it are forgotten.
    void add(std::int64_t step, std::int64_t now, std::int64_t horizon);

private:
    std::vector<std::int64_t> steps_;
};

// How many steps of `interval` (counted from `from`) after `step` the pose
// stays within `visible` art units of the pose at `step`, from 1 to `most`:
// the first later step that looks different, or `most` when none does. A
// tenth of a second on, half of `visible` is enough: a pose that creeps (a
// breath at its turn) keeps moving instead of holding still.
// With `plans`, an earlier step another mascot is drawn at when the pose
// has moved half a visible move by then; the step chosen joins them.
// `poseAt` is asked for `step` and then for later steps in order.
int plumiStepsUnchanged(const std::function<PlumiPose(Time)>& poseAt, Time from, Time step, double interval, int most,
                        double visible, PlumiFramePlans* plans = nullptr);

}  // namespace plumi
