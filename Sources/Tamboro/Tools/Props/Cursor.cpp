/*
 * Draws the pointer from a fixed outline and reports where its tip lands. Both methods use the
 * same outline and pressed scale, so the reported tip matches the drawing.
 */
#include "Tamboro/Tools/Props/Cursor.hpp"

#include "Platform/Canvas.hpp"
#include "Platform/Path.hpp"
#include "Platform/View/Leaves.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi::promo {

using platform::View;

// Pressed, the tip moves from (4, 2) to (3.4, 1.7). Plain multiplication is enough because the
// view scales about the box's top-left corner; changing that anchor means changing this too.
platform::Point Cursor::tip() const {
    const double s = pressed ? pressedScale : 1;
    return {outline[0].x * s, outline[0].y * s};
}

View Cursor::view() const {
    View arrow = platform::CanvasView([](platform::Canvas& canvas, platform::Size) {
        platform::Path path;
        path.moveTo(outline[0]);
        for (std::size_t i = 1; i < outline.size(); ++i) path.lineTo(outline[i]);
        path.close();
        canvas.fill(path, platform::Paint{platform::Color::white()});
        canvas.stroke(
            path, platform::Paint{Theme::ink()},
            platform::StrokeStyle{
                .width = 2.5, .cap = platform::LineCap::butt, .join = platform::LineJoin::round, .miterLimit = 10});
    });
    return arrow.frame(platform::FrameSpec{.width = box.width, .height = box.height})
        .scaleEffect(pressed ? pressedScale : 1, platform::UnitPoint::topLeading())
        .allowsHitTesting(false);
}

}  // namespace plumi::promo
