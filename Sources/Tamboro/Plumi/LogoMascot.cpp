/*
 * Draws one fixed mascot portrait, scaled to the rectangle it is given. Each draw builds the day,
 * pose and tweaks afresh and hands them to SoftPlumi::draw under a transform that centres the
 * crop; the view runs the same drawing in a canvas held to the logo's aspect ratio.
 */
#include "Tamboro/Plumi/LogoMascot.hpp"

#include <algorithm>

#include "Platform/View/Leaves.hpp"
#include "Tamboro/Plumi/PlumiPalette.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"

namespace plumi::LogoArt {

PlumiDay sampleDay() {
    const PlumiTraits traits{PlumiPersonality::playful,        PlumiTraits::Eyes::round,
                             PlumiTraits::Mouth::cat,          PlumiTraits::Cheeks::blush,
                             PlumiTraits::Accessory::starClip, PlumiTraits::Keepsake::crane};
    return PlumiDay("sample-ramune-playful", PlumiBase::ramune, traits, 4, 0, 3);
}

PlumiPose pose() {
    PlumiPose p;
    p.face = PlumiPose::Face::of(PlumiExpression::surprised);
    p.lids = 1;
    return p;
}

SoftPlumi::Tweaks tweaks() {
    SoftPlumi::Tweaks t;
    t.stickerWhite = 14;
    t.stickerInk = 6;
    t.faceScale = 1.35;
    t.faceInk = SoftPlumi::artInk();
    t.groundShadow = false;
    t.parts = SoftPlumi::Tweaks::Parts::all;
    t.bodyHeight = 1.0;
    t.cheekInset = 0;
    t.cheeksWithBody = false;
    return t;
}

void draw(const platform::Rect& rect, platform::Canvas& canvas) {
    // The smaller ratio wins so that the whole crop fits: a 474 by 194 rectangle gives 2 and 1, so
    // k is 1 and the spare width is split between the sides.
    const double k = std::min(rect.width / crop.width, rect.height / crop.height);
    auto saved = canvas.saved();
    // Puts the crop's middle, (135.5, 152) in art units, on the middle of the rectangle. The shift
    // comes before the scale and so needs the factor k itself.
    canvas.translate(rect.midX() - k * crop.midX(), rect.midY() - k * crop.midY());
    canvas.scale(k, k);
    SoftPlumi::draw(canvas, {270, 270}, sampleDay(), pose(), true, tweaks());
}

platform::Size fittingSize(platform::Size proposal) {
    const double width = std::min(proposal.width, proposal.height * aspectRatio);
    return {width, width / aspectRatio};
}

}  // namespace plumi::LogoArt

namespace plumi {

platform::View LogoPlumi::view() const {
    return platform::CanvasView(
               [](platform::Canvas& canvas, platform::Size size) { LogoArt::draw(platform::Rect::of(size), canvas); })
        .aspectRatio(LogoArt::aspectRatio, platform::ContentMode::fit);
}

}  // namespace plumi
