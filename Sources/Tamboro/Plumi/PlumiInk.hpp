#pragma once

#include <optional>

#include "Platform/Geometry.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Plumi/ArtSurface.hpp"
#include "Tamboro/Plumi/PlumiPose.hpp"

namespace plumi {

// Where a mascot drawn in a square of `side` points (its top left at the
// origin) paints in one pose: every fill and stroke of the frame, strokes
// grown by how far their joins and caps may reach, cut by the clips they lie
// in. A picture of the pose never has a pixel outside it, but for
// antialiasing. Empty when the pose paints nothing; nothing when it cannot
// be told (numbers that are not finite).
std::optional<platform::Rect> plumiInk(const PlumiDay& day, const PlumiPose& pose, double side, bool sticker);

// The same, handing every operation of the drawing on to `alongside` as the
// drawing makes it (onto an identity base).
std::optional<platform::Rect> plumiInk(const PlumiDay& day, const PlumiPose& pose, double side, bool sticker,
                                       SoftPlumi::ArtSurface& alongside);

// Where the pose's floating props alone paint, as plumiInk counts them: a
// pose's ink is its ink without props united with this.
std::optional<platform::Rect> plumiPropsInk(const PlumiDay& day, const PlumiPose& pose, double side);

// Two inks together: unknown when either is, the other when one is empty.
std::optional<platform::Rect> unitedInk(const std::optional<platform::Rect>& a, const std::optional<platform::Rect>& b);

}  // namespace plumi
