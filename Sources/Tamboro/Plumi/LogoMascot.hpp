#pragma once

#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"
#include "Tamboro/Plumi/PlumiPose.hpp"
#include "Tamboro/Plumi/SoftPlumiTweaks.hpp"

// The logo mascot: one fixed playful ramune Plumi with a surprised face,
// drawn as a sticker and cropped to the part of the art box it fills.
namespace plumi::LogoArt {

// The crop of the 270-unit art box that holds the sticker mascot.
inline constexpr platform::Rect crop{17, 55, 237, 194};
// Width over height of the logo.
inline constexpr double aspectRatio = 237.0 / 194.0;

PlumiDay sampleDay();
PlumiPose pose();
SoftPlumi::Tweaks tweaks();

// Draws the logo centred in `rect`, as large as fits. The canvas's state is
// left as it was.
void draw(const platform::Rect& rect, platform::Canvas& canvas);

// The size the logo takes in a proposed size: the largest of its aspect
// ratio that fits.
platform::Size fittingSize(platform::Size proposal);

}  // namespace plumi::LogoArt

namespace plumi {

// The logo mascot as a view: it keeps the logo's aspect ratio, as large as
// fits its proposal. Screen readers skip it (the views around it name it).
struct LogoPlumi {
    platform::View view() const;
};

}  // namespace plumi
