#pragma once

#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/Geometry.hpp"
#include "Tamboro/Plumi/ArtSurface.hpp"
#include "Tamboro/Plumi/PlumiPalette.hpp"
#include "Tamboro/Plumi/PlumiPaths.hpp"
#include "Tamboro/Plumi/PlumiPose.hpp"
#include "Tamboro/Plumi/SoftPlumiMotion.hpp"
#include "Tamboro/Plumi/SoftPlumiSoft.hpp"
#include "Tamboro/Plumi/SoftPlumiTweaks.hpp"

// The mascot as flat vector art. All geometry lives in the art box, a square
// of 270 by 270 units, y downwards, in which the body stands on y = 225 with
// its base point at (135, 225); positive rotations turn clockwise on screen.
namespace plumi::SoftPlumi {

class LayerCache;

// The art box centred in `size` and as large as fits.
platform::Transform fitTransform(platform::Size size);

// Paints one frame of one mascot: ground shadow, sticker cut outline, body
// with shading and texture, face, headset, accessory, keepsake, keyboard,
// paws, pointer and the floating props, in that order, as the day, the pose
// and the options ask. `base` maps the surface's space to where the size
// begins.
void draw(ArtSurface& surface, const platform::Transform& base, platform::Size size, const PlumiDay& day,
          const PlumiPose& pose, bool sticker, const Tweaks& tweaks);

// The same on a canvas, at the canvas's current transform; leaves the
// canvas with the fit to the art box applied.
void draw(platform::Canvas& canvas, platform::Size size, const PlumiDay& day, const PlumiPose& pose, bool sticker,
          const Tweaks& tweaks);

// The same, placing the parts that keep their shape in their own space
// (the sticker cut of paws and items, the texture, the items) as pictures
// kept in `cache` from earlier frames, and filling the body's sticker cut as
// a grown outline: for views that repaint a living mascot many times a
// second. Pictures are resampled when placed, so sharp stills and icons use
// draw.
void drawReusing(platform::Canvas& canvas, LayerCache& cache, platform::Size size, const PlumiDay& day,
                 const PlumiPose& pose, bool sticker, const Tweaks& tweaks);

// Only the floating props (the zzz, sparkles, the heart, the notes) of a
// pose, as draw paints them over everything else, at the canvas's current
// transform, which it leaves as it was.
void drawProps(platform::Canvas& canvas, platform::Size size, const PlumiDay& day, const PlumiPose& pose);

// The same on a surface, as draw paints them with the identity as base.
void drawProps(ArtSurface& surface, platform::Size size, const PlumiDay& day, const PlumiPose& pose);

// Where the top of the head is in a pose, measured from the resting base
// point (135, 225) in art units: (0, -150) for a still, full-height body.
platform::Point top(const PlumiPose& pose, const PlumiDay& day, const Tweaks& tweaks);

}  // namespace plumi::SoftPlumi
