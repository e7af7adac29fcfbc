#pragma once

#include "PlumiCore/Foundation/Geometry.hpp"

// Drawing's geometry is the core's: image coordinates, origin at the top-left,
// y down.
namespace plumi::platform {

using geometry::boundsOf;
using geometry::intersection;
using geometry::Point;
using geometry::Rect;
using geometry::Size;
using geometry::Transform;
using geometry::united;

}  // namespace plumi::platform
