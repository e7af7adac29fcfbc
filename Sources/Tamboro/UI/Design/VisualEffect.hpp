#pragma once

#include "Platform/View/View.hpp"

namespace plumi {

// The backdrop materials the app asks for.
enum class VisualMaterial { fullScreenUI };
enum class VisualBlending { behindWindow, withinWindow };

// The see-through backdrop of the break screen. X11 has no general way to
// blur what lies behind a window, so this draws the material's stand-in:
// the page colour, opaque, which the break screen's own veil and dot grid
// then sit on. It takes the whole proposal.
platform::View visualEffect(VisualMaterial material = VisualMaterial::fullScreenUI,
                            VisualBlending blending = VisualBlending::behindWindow);

}  // namespace plumi
