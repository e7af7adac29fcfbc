#include <gtest/gtest.h>

#include "LivingMascotSupport.hpp"
#include "Tamboro/Plumi/MoodAnimator.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"

namespace plumi {
namespace {

using namespace plumi::testing;
using platform::Rect;

bool sameImage(const platform::Image& a, const platform::Image& b) {
    return a.width() == b.width() && a.height() == b.height() && a.premultipliedRGBA() == b.premultipliedRGBA();
}

TEST(PlumiStill, GeometryReachesBeyondTheSquare) {
    struct Case {
        platform::Size square;
        double side;
        Rect canvas;
        platform::Point origin;
    };
    const Case cases[] = {
        {{100, 100}, 100, {-25, -45, 150, 160}, {25, 45}},
        {{240, 240}, 240, {-60, -108, 360, 384}, {60, 108}},
        // Were it offered a non-square, the mascot would sit centred in it.
        {{200, 100}, 100, {-25, -45, 250, 160}, {75, 45}},
    };
    for (const Case& c : cases) {
        PlumiStillGeometry g = plumiStillGeometry(c.square);
        EXPECT_EQ(g.side, c.side);
        EXPECT_EQ(g.canvas, c.canvas);
        EXPECT_EQ(g.drawOrigin, c.origin);
    }
}

TEST(PlumiStill, TakesACentredSquareAndItsCanvasReachesOut) {
    platform::View still = PlumiStill(sampleDay(), PlumiPose{}).id("still");
    platform::ViewLayout layout(platform::View(still).frame(platform::FrameSpec{200, 100}), {200, 100}, Time{1000},
                                sharedResources());
    auto square = layout.find("still");
    ASSERT_TRUE(square);
    EXPECT_EQ(square->frame, (Rect{50, 0, 100, 100}));
    auto canvas = layout.find("plumi.still.canvas");
    ASSERT_TRUE(canvas);
    // 150 × 160: 25 beyond the square left and right, 45 above, 15 below.
    EXPECT_EQ(canvas->visualFrame, (Rect{25, -45, 150, 160}));
    // The canvas takes no hits.
    EXPECT_FALSE(layout.controlAt({100, 50}));
}

TEST(PlumiStill, DrawsAStickerUnlessTheEnvironmentSaysNo) {
    const PlumiDay day = sampleDay();
    const PlumiPose pose = PlumiAnimator::pose(PlumiMood::idle, day, 1000, 5, true, true, PlumiJelly::stiff);
    auto draw = [&](std::optional<bool> sticker) {
        platform::View v = PlumiStill(day, pose);
        if (sticker) v = v.environment(plumiStickerKey, *sticker);
        return platform::render(v, {120, 120}, 2, Time{1000}, {}, &sharedResources());
    };
    const platform::Image plain = draw(std::nullopt);
    EXPECT_TRUE(sameImage(plain, draw(true)));
    EXPECT_FALSE(sameImage(plain, draw(false)));
    EXPECT_TRUE(plain.writePNG(outputFolder() / "still-sticker.png"));
    EXPECT_TRUE(draw(false).writePNG(outputFolder() / "still-plain.png"));
}

}  // namespace
}  // namespace plumi
