#pragma once

#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi {

// Filled circles 2.4 points across on a square grid, the first row and
// column half a spacing from the top and leading edges, repeated while the
// centre lies inside the view. Takes the whole proposal.
platform::View dotGrid(double spacing, platform::ViewColor color);

// The page background of windows: Role.page, with the dot grid (28 apart, in
// Role.grain) over it in dark mode.
platform::View pageGround();

}  // namespace plumi
