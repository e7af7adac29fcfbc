#pragma once

#include <vector>

#include "PlumiCore/Mascot/PlumiBase.hpp"
#include "PlumiCore/Mascot/PlumiTraits.hpp"
#include "Platform/Color.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/Path.hpp"
#include "Tamboro/Plumi/ArtSurface.hpp"
#include "Tamboro/Plumi/PlumiPalette.hpp"
#include "Tamboro/Plumi/PlumiPose.hpp"
#include "Tamboro/Plumi/SoftPlumiSoft.hpp"

// The drawers the mascot pipeline calls, each painting one part in the art
// box with fixed shapes and colours.
namespace plumi::SoftPlumi {

// One piece of an item's silhouette: a filled shape, or (with a width) the
// outline of a line stroked that wide with round caps and joins. Stroking a
// line piece `w` wide means stroking its line `w + width` wide.
struct OutlinePiece {
    platform::Path path;
    double lineWidth = 0;
};

// Strokes every piece `width` wide with round caps and joins.
void strokeOutline(const ArtContext& context, const std::vector<OutlinePiece>& pieces, const platform::Color& color,
                   double width);

// Face (eyes, mouth, cheeks).
void drawEyes(const ArtContext& context, const PlumiTraits& traits, const PlumiPose::Face& face, bool closed,
              bool peeking, const platform::Color& ink, const platform::Color& light);
void drawMouth(const ArtContext& context, const PlumiTraits& traits, const PlumiPose::Face& face, double talk,
               const platform::Color& ink);
void drawCheeks(const ArtContext& context, bool freckles, const platform::Color& ink, double inset);

// Items. Their outlines are made once and kept.
const std::vector<OutlinePiece>& accessoryOutline(PlumiTraits::Accessory accessory);
const std::vector<OutlinePiece>& keepsakeOutline(PlumiTraits::Keepsake keepsake);
const std::vector<OutlinePiece>& headsetOutline(bool cup);
// The frame an accessory is drawn in, from the body context.
ArtContext accessoryFrame(const ArtContext& body, PlumiTraits::Accessory accessory, double angle,
                          platform::Size stretch, bool showEyes, const Soft& soft);
// The frame of the headset, from the body context.
ArtContext headsetFrame(const ArtContext& body, platform::Size stretch, const Soft& soft);
void drawHeadset(const ArtContext& body, platform::Size stretch, bool cup, const Soft& soft);
void drawAccessory(const ArtContext& body, PlumiTraits::Accessory accessory, double angle, platform::Size stretch,
                   const ArtContext& face, bool showEyes, const Soft& soft);
void drawKeepsake(const ArtContext& frame, PlumiTraits::Keepsake keepsake);

// Props and effects, in the plain art context.
void drawKeyboard(const ArtContext& art);
void drawPointer(const ArtContext& art, platform::Point tip);
void drawZzz(const ArtContext& art, double phase, double lift);
void drawSparkles(const ArtContext& art, double phase);
void drawFloatingHeart(const ArtContext& art, double t, double lift);
void drawNotes(const ArtContext& art, double phase, double lift);

// The flavor's surface pattern, in the body layer (already clipped).
void drawTexture(const ArtContext& context, PlumiBase base, const Palette& palette);

// A cyclic phase reduced to its fractional part (sign kept).
double wrapPhase(double x);

}  // namespace plumi::SoftPlumi
