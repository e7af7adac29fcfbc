#pragma once

#include "Platform/View/Environment.hpp"
#include "Platform/View/View.hpp"

namespace plumi {

// The backdrop materials the app asks for.
enum class VisualMaterial { fullScreenUI };
enum class VisualBlending { behindWindow, withinWindow };

// Whether the window the view shows in lets what lies behind it show
// through its clear pixels (a compositor blends it over the desktop). Set
// by such a window; a picture drawn off screen has nothing behind it.
inline const platform::EnvironmentKey<bool> behindWindowShowsKey{false};

// Names the backdrop while it lets the desktop show, so the window can ask
// the compositor to blur behind it just then.
inline constexpr const char* behindWindowBackdropId = "visualEffect.behindWindow";

// The see-through backdrop of the break screen. Blended behind a window
// that lets the desktop show, it leaves the window clear there: the break
// screen's veil and dot grid lie over the desktop, which a compositor that
// can blurs. Elsewhere, and within a window, it draws the material's
// stand-in: the page colour, opaque. It takes the whole proposal.
platform::View visualEffect(VisualMaterial material = VisualMaterial::fullScreenUI,
                            VisualBlending blending = VisualBlending::behindWindow);

}  // namespace plumi
