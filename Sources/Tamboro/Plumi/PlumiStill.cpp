/*
 * Turns a day and a pose into a view that paints the mascot on a canvas larger than its layout
 * square. The constructors read the offered size, plumiStillGeometry derives the canvas from it,
 * and stillContent builds the drawing. Given a frame cache, both the painting and its ink bounds
 * come from that cache; otherwise they come from the direct functions.
 */
#include "Tamboro/Plumi/PlumiStill.hpp"

#include <algorithm>

#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/PlumiInk.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/SoftPlumiLayerCache.hpp"

namespace plumi {

PlumiStillGeometry plumiStillGeometry(platform::Size square) {
    const double w = square.width;
    const double h = square.height;
    const double s = std::min(w, h);
    // For a 100 by 140 square, s is 100, the canvas is (-25, -45) sized 150 by 200, and drawOrigin
    // is (25, 65). Adding the two origins gives (0, 20), which centres the mascot.
    return {s, {-0.25 * s, -0.45 * s, w + 0.5 * s, h + 0.6 * s}, {(w - s) / 2 + s / 4, (h - s) / 2 + 0.45 * s}};
}

namespace {

platform::View stillContent(const PlumiDay& day, const PlumiPose& pose, platform::Size square,
                            const std::shared_ptr<SoftPlumi::FrameCache>& frames) {
    const PlumiStillGeometry g = plumiStillGeometry(square);
    return platform::EnvironmentReader([day, pose, g, frames](const platform::Environment& env) {
               const bool sticker = env[plumiStickerKey];
               // Captures by value, so the drawing does not depend on these locals still existing.
               auto draw = [day, pose, g, sticker, frames](platform::Canvas& canvas, platform::Size) {
                   auto saved = canvas.saved();
                   canvas.translate(g.drawOrigin.x, g.drawOrigin.y);
                   if (frames) frames->draw(canvas, SoftPlumi::sharedLayerCache(), g.side, day, pose, sticker);
                   else
                       SoftPlumi::drawReusing(canvas, SoftPlumi::sharedLayerCache(), {g.side, g.side}, day, pose,
                                              sticker, SoftPlumi::Tweaks{});
               };
               // A living mascot redraws only where this pose and the last
               // one paint, not its whole canvas and more.
               const auto ink = frames ? frames->ink(day, pose, g.side, sticker) : plumiInk(day, pose, g.side, sticker);
               // The ink is measured from the mascot's own origin, so it needs the same shift as
               // the translate above; otherwise the bounds would miss the painting.
               platform::View canvas = ink ? platform::CanvasView(draw, ink->offsetBy(g.drawOrigin.x, g.drawOrigin.y))
                                           : platform::CanvasView(draw);
               return canvas.frame(platform::FrameSpec{g.canvas.width, g.canvas.height}).id("plumi.still.canvas");
           })
        .offset(g.canvas.x, g.canvas.y)
        .allowsHitTesting(false);
}

}  // namespace

// A null cache selects the direct drawing path.
PlumiStill::PlumiStill(PlumiDay day, PlumiPose pose) : PlumiStill(std::move(day), pose, nullptr) {}

PlumiStill::PlumiStill(PlumiDay day, PlumiPose pose, std::shared_ptr<SoftPlumi::FrameCache> frames)
    : View(platform::GeometryReader([day = std::move(day), pose, frames = std::move(frames)](platform::Size square) {
               return stillContent(day, pose, square, frames);
           }).aspectRatio(1.0, platform::ContentMode::fit)) {}

}  // namespace plumi
