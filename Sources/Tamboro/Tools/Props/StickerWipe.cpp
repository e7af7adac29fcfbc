/*
 * Draws a single moment of a card's sweep across a canvas. The progress value feeds offset(),
 * which gives the sideways shift, and view() stacks ink shadow, coloured face, border and mascot
 * from back to front before it tilts and shifts them as one. Nothing is kept between moments, so
 * the same fields give the same picture.
 */
#include "Tamboro/Tools/Props/StickerWipe.hpp"

#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/Tools/Props/PromoCurves.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi::promo {

using platform::View;

// As smoothstep goes from 0 to 1, the factor goes from 1 to -1: on a canvas 1000 wide the card's
// centre moves from 1600 through 0 to -1600.
double StickerWipe::offset() const { return (1 - 2 * smoothstep(progress)) * 1.6 * canvas.width; }

PlumiPose StickerWipe::heroPose() {
    return PlumiPose{
        .face = PlumiPose::Face::of(PlumiExpression::happy),
        .lids = 1.0,
        .showEyes = false,
        .gesture = PlumiGesture::hop,
        .progress = 0.45,
    };
}

View StickerWipe::view() const {
    const platform::Size card = cardSize();
    const platform::ViewShape shape = platform::ViewShape::roundedRectangle(cornerRadius);
    const platform::FrameSpec cardFrame{.width = card.width, .height = card.height};
    View block = platform::ShapeView(shape, Theme::ink()).frame(cardFrame).offset(shadowStep, shadowStep);
    View face = platform::ShapeView(shape, color).frame(cardFrame);
    View edge = platform::StrokeView(shape, Theme::ink(),
                                     platform::StrokeStyle{.width = border,
                                                           .cap = platform::LineCap::butt,
                                                           .join = platform::LineJoin::miter,
                                                           .miterLimit = 10},
                                     /*inside=*/true)
                    .frame(cardFrame);
    View mascot = View(PlumiStill(hero, heroPose()))
                      .frame(platform::FrameSpec{.width = heroSide, .height = heroSide})
                      .rotationEffect(-tilt);
    // The tilt comes before the offset, so the card turns about its own centre and still travels
    // level.
    return platform::ZStack({block, face, edge, mascot})
        .rotationEffect(tilt)
        .offset(offset(), 0)
        .frame(platform::FrameSpec{.width = canvas.width, .height = canvas.height})
        .allowsHitTesting(false);
}

}  // namespace plumi::promo
