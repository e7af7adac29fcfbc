#pragma once

#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Plumi/PlumiPose.hpp"

namespace plumi::promo {

// A giant tilted sticker card with the hero mascot on it that sweeps from
// right to left over a cut: off to the right at progress 0, covering the
// whole canvas at 0.5, off to the left at 1. Takes no pointer input.
struct StickerWipe {
    double progress = 0;
    platform::ViewColor color;
    PlumiDay hero;
    platform::Size canvas;

    static constexpr double cornerRadius = 140;
    static constexpr double tilt = -8;  // degrees, the card; the hero leans back upright
    static constexpr double shadowStep = 22;
    static constexpr double border = 8;
    static constexpr double heroSide = 300;

    // The card's size: 1.5 x 1.6 times the canvas.
    platform::Size cardSize() const { return {1.5 * canvas.width, 1.6 * canvas.height}; }
    // How far the card's centre lies right of the canvas's centre.
    double offset() const;
    // The hero's fixed pose on the card.
    static PlumiPose heroPose();

    platform::View view() const;
};

}  // namespace plumi::promo
