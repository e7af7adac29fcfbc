/*
 * Draws the vanilla outline as a dark shape with an offset ink shadow and border, then lays a
 * question mark over it, all sized from the frame's shorter side.
 */
#include "Tamboro/Tools/Promo/MysteryPlumi.hpp"

#include <algorithm>

#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/PlumiPaths.hpp"
#include "Tamboro/Tools/Social/SocialText.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {

using namespace platform;

namespace {

void drawSilhouette(Canvas& canvas, Size size) {
    const auto& shapes = SoftPlumi::shapes();
    const auto found = shapes.find(PlumiBase::vanilla);
    // Without a usable outline nothing is drawn here; the bounds check below also keeps the
    // divisions from dividing by zero.
    if (found == shapes.end() || found->second.isEmpty()) return;
    const Path& outline = found->second;
    const Rect b = outline.controlBounds();
    if (!(b.width > 0 && b.height > 0)) return;
    const double s = std::min(size.width, size.height);
    // The tighter side decides, leaving a tenth of it free.
    const double k = 0.9 * std::min(size.width / b.width, size.height / b.height);
    canvas.save();
    canvas.translate((size.width - b.width * k) / 2 - b.x * k, (size.height - b.height * k) / 2 - b.y * k);
    canvas.scale(k, k);
    // Dividing by `k` undoes the canvas scale: at a shorter side of 120 the shadow is 8 points
    // off, and the border 5 points wide.
    const double step = 4 / k * s / 60;
    canvas.save();
    canvas.translate(step, step);
    canvas.fill(outline, Theme::ink());
    canvas.restore();
    canvas.fill(outline, Color::rgb(0x4A4D5E));
    canvas.stroke(outline, Theme::ink(), StrokeStyle{.width = 2.5 / k * s / 60});
    canvas.restore();
}

}  // namespace

View MysteryPlumi::view() const {
    return GeometryReader([](Size size) -> View {
        const double s = std::min(size.width, size.height);
        return ZStack(
                   {CanvasView(drawSilhouette),
                    socialText("?", Theme::display(0.46 * s, 100)).foregroundColor(Theme::card()).offset(0, 0.06 * s)})
            .frame(FrameSpec{size.width, size.height});
    });
}

}  // namespace plumi
