#pragma once

#include "Platform/Color.hpp"
#include "Platform/View/ViewColor.hpp"
#include "Tamboro/Plumi/PlumiPalette.hpp"

// The fixed colours of the design: the same in every appearance, for artwork
// that must look alike everywhere (the mascot, the logo, videos, exports).
namespace plumi::Theme {

using platform::Color;

// The mascot's artwork owns the ink, so the two never drift apart.
inline Color ink() { return SoftPlumi::artInk(); }
inline Color paper() { return Color::rgb(0xF2F2EC); }
inline Color card() { return Color::white(); }
inline Color night() { return Color::rgb(0x1C1E2B); }
inline Color nightText() { return Color::white(); }
inline Color nightMuted() { return Color::rgb(0xB9BBCB); }
inline Color nightRaised() { return Color::rgb(0x2B2E40); }
inline Color nightLine() { return Color::rgb(0xDCDDE6); }
// The veil that dims the screen behind a nudge card.
inline Color nudgeDim() { return night().withOpacity(0.4); }
inline Color lime() { return Color::rgb(0xC9F25C); }
inline Color soda() { return Color::rgb(0x7FD8EA); }
inline Color mango() { return Color::rgb(0xFFC94A); }
inline Color grape() { return Color::rgb(0xB8A3FF); }
inline Color tangerine() { return Color::rgb(0xFF9466); }
inline Color wordmarkPlumi() { return Color::rgb(0x0E8B94); }

// Greys that follow the contrast setting but not light and dark.
Color muted(bool increaseContrast);
Color faint(bool increaseContrast);
// The same, for the system's contrast setting.
Color muted();
Color faint();

// Whether a colour is too close in hue to the soda blue: a hue within 40
// degrees of soda's (40 itself clashes). Greys (saturation 0.1 or less) and
// colours that are not plain numbers never clash.
bool clashesWithSoda(const Color& color);
// The colour as it resolves in `appearance`.
bool clashesWithSoda(const platform::ViewColor& color, const platform::Appearance& appearance);

}  // namespace plumi::Theme
