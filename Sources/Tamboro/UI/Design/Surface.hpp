#pragma once

#include <array>
#include <optional>

#include "Platform/View/ViewColor.hpp"

namespace plumi {

// The sticker fills.
enum class Surface { card, raised, paper, go, time, plumi, plumiTile, plumiTileWarm, personality, live, selected };

inline constexpr std::array allSurfaces{
    Surface::card,      Surface::raised,        Surface::paper,       Surface::go,   Surface::time,     Surface::plumi,
    Surface::plumiTile, Surface::plumiTileWarm, Surface::personality, Surface::live, Surface::selected,
};

// How a sticker treats its surface: outline, content colour, keyline.
enum class SurfaceKind { neutral, pop, selected };

SurfaceKind kind(Surface surface);
bool isPop(Surface surface);
// The surface's colour; the two tiles are their pop colour mixed 0.3 toward
// white (perceptually, of the resolved values).
platform::ViewColor fill(Surface surface);

// Corner radii, points.
enum class Radius { small, control, card, large };
// Shadow offsets, points.
enum class Lift { flat, raised, float_, hover, hero };
// Symbol point sizes.
enum class IconSize { small, regular, large, huge };

double rawValue(Radius radius);
double rawValue(Lift lift);
double rawValue(IconSize size);
// Only the exact raw values make a case.
std::optional<Radius> radiusFromRawValue(double value);
std::optional<Lift> liftFromRawValue(double value);
std::optional<IconSize> iconSizeFromRawValue(double value);

}  // namespace plumi
