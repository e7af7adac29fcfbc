// Clipping to the pixels around a small drawing: the drawing is unchanged to
// the last bit under any transform, and what lies outside is cut.

#include <gtest/gtest.h>

#include <numbers>

#include "Platform/Canvas.hpp"
#include "Platform/PixelClip.hpp"

using namespace plumi::platform;

namespace {

// A faded, outlined star about the origin, as a confetti piece is drawn.
void piece(Canvas& canvas) {
    Path star;
    star.moveTo({0, -14});
    star.quadTo({4, -4}, {14, 0});
    star.quadTo({4, 4}, {0, 14});
    star.quadTo({-4, 4}, {-14, 0});
    star.quadTo({-4, -4}, {0, -14});
    star.close();
    canvas.layer(0.55, [&](Canvas& c) {
        c.fill(star, Color{1, 0.8, 0.3, 1});
        c.stroke(star, Color{0.1, 0.1, 0.2, 1}, StrokeStyle{.width = 1.6});
    });
}

std::vector<std::uint8_t> drawn(const Transform& place, bool clipped) {
    Image image(120, 90, 1);
    Canvas canvas(image);
    canvas.paint(Color{0.9, 0.95, 1, 1});
    canvas.concat(place);
    if (clipped) clipToPixels(canvas, {-20, -20, 40, 40});
    piece(canvas);
    return image.premultipliedRGBA();
}

}  // namespace

TEST(PixelClip, LeavesWhatIsDrawnInsideBitForBit) {
    const struct {
        const char* what;
        Transform place;
    } cases[] = {
        {"whole pixels", Transform::translation(40, 30)},
        {"part pixels", Transform::translation(40.37, 29.81)},
        {"a slow push-in", Transform::scaling(1.0175, 1.0175).then(Transform::translation(55.2, 41.6))},
        {"turned and grown",
         Transform::rotation(0.7).then(Transform::scaling(1.6, 1.6)).then(Transform::translation(61.5, 44.25))},
    };
    for (const auto& c : cases) EXPECT_EQ(drawn(c.place, true), drawn(c.place, false)) << c.what;
}

TEST(PixelClip, CutsWhatLiesOutside) {
    Image image(60, 60, 1);
    Canvas canvas(image);
    canvas.translate(10.5, 10.5);
    clipToPixels(canvas, {0, 0, 20, 20});
    canvas.fill(Path::rect({-10, -10, 60, 60}), Color{1, 0, 0, 1});
    // The area's pixels, rounded out to whole ones, and nothing past them.
    EXPECT_EQ(image.pixel(10, 10), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(image.pixel(30, 30), (Pixel{255, 0, 0, 255}));
    EXPECT_EQ(image.pixel(9, 20), (Pixel{}));
    EXPECT_EQ(image.pixel(31, 20), (Pixel{}));
}
