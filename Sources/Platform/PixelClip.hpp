#pragma once

#include "Platform/Canvas.hpp"
#include "Platform/Geometry.hpp"

namespace plumi::platform {

// Narrows the canvas's drawable area to the whole device pixels that `area`
// (in user space) touches. Pixels inside stay exactly as they would be; a
// group pushed afterwards (an opacity layer, a mask) covers only those
// pixels instead of the whole clip, which matters for small things drawn on
// a large canvas. The caller's save and restore undo it.
void clipToPixels(Canvas& canvas, const Rect& area);

}  // namespace plumi::platform
