#pragma once

#include <memory>

#include "Platform/Geometry.hpp"
#include "Platform/View/Environment.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Plumi/PlumiPose.hpp"
#include "Tamboro/Plumi/SoftPlumiFrameCache.hpp"

namespace plumi {

// Whether mascots are drawn with the sticker cut outline; true unless a
// surface says otherwise.
inline const platform::EnvironmentKey<bool> plumiStickerKey{true};

// Where a still mascot draws inside the square it takes: the canvas reaches
// a quarter of the side beyond the square left and right, 0.45 of it above
// and 0.15 below, so hops, reaches, props and the outline are not cut off.
struct PlumiStillGeometry {
    // The mascot's own side: the smaller of the square's width and height.
    double side = 0;
    // The canvas, in the square's coordinates.
    platform::Rect canvas;
    // Where the mascot's own square begins, in the canvas's coordinates.
    platform::Point drawOrigin;
};

PlumiStillGeometry plumiStillGeometry(platform::Size square);

// The mascot in one fixed pose, in the largest square the offered space
// holds. The same day and pose always give the same picture. Its canvas is
// named "plumi.still.canvas" for inspection and takes no hits.
class PlumiStill : public platform::View {
public:
    PlumiStill(PlumiDay day, PlumiPose pose);
    // A living mascot's frame: drawn from `frames` when its pose was drawn
    // before (within rounding of the same pixels, see FrameCache).
    PlumiStill(PlumiDay day, PlumiPose pose, std::shared_ptr<SoftPlumi::FrameCache> frames);
};

}  // namespace plumi
