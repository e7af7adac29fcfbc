/*
 * Checks a mascot drawn as a still picture: the numbers that place it, the layout those numbers
 * lead to, the limits of its ink, and the pixels it renders. The geometry from plumiStillGeometry
 * ties these together, since the layout test expects the same overhang around the square and the
 * ink test derives its allowed area from it. Poses come from PlumiAnimator or are default ones,
 * with fixed times, so repeated runs ask for the same drawings. The last test also writes its two
 * pictures to the output folder.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include "LivingMascotSupport.hpp"
#include "Tamboro/Plumi/MoodAnimator.hpp"
#include "Tamboro/Plumi/PlumiStill.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Platform/Canvas.hpp"

namespace plumi {
namespace {

using namespace plumi::testing;
using platform::Rect;

bool sameImage(const platform::Image& a, const platform::Image& b) {
    // Width and height are compared as well as bytes, because a 2 × 8 and a 4 × 4 picture hold
    // equally many.
    return a.width() == b.width() && a.height() == b.height() && a.premultipliedRGBA() == b.premultipliedRGBA();
}

TEST(PlumiStill, GeometryReachesBeyondTheSquare) {
    struct Case {
        platform::Size square;
        double side;
        Rect canvas;
        platform::Point origin;
    };
    // The canvas reaches a quarter of the side out left and right and 0.45 of it above, and is 1.6
    // sides tall: for 240 that gives 60, 108 and 384. In the 200 × 100 case the spare 50 on each
    // side joins the origin, 25 + 50 = 75, and the canvas widens to 200 + 2 × 25 = 250.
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
        EXPECT_EQ(g.reach, c.side / 5);
    }
}

TEST(PlumiStill, TakesACentredSquareAndItsCanvasReachesOut) {
    platform::View still = PlumiStill(sampleDay(), PlumiPose{}).id("still");
    // A 200 × 100 frame leaves 100 points of spare width, so the square lands at x 50 and its
    // canvas at 50 - 25 = 25.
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

// Redrawing a living mascot covers its canvas and the reach around it, no
// more: whatever it draws outside would stay behind on the screen. Every
// mood through its cycle, every gesture with a heart, every accessory and
// keepsake swung by the widest gestures stay inside.
TEST(PlumiStill, DrawsWithinItsCanvasAndReach) {
    const PlumiStillGeometry g = plumiStillGeometry({220, 220});
    // A negative inset grows the rectangle. For side 220 the canvas is 330 × 352 and the reach 44,
    // so ink may run from -44 to 374 across and from -44 to 396 down.
    const Rect allowed = Rect{0, 0, g.canvas.width, g.canvas.height}.insetBy(-g.reach, -g.reach);
    int drawn = 0;
    const auto check = [&](const PlumiDay& day, const PlumiPose& pose) {
        // Without extents the recording surface is unbounded, so ink outside the canvas is
        // measured instead of being clipped away.
        cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
        {
            cairo_t* cr = cairo_create(recording);
            {
                // The inner scope ends the canvas before the context it draws through is
                // destroyed.
                platform::Canvas canvas(cr);
                canvas.translate(g.drawOrigin.x, g.drawOrigin.y);
                SoftPlumi::draw(canvas, {g.side, g.side}, day, pose, true, SoftPlumi::Tweaks{});
            }
            cairo_destroy(cr);
        }
        double x = 0, y = 0, w = 0, h = 0;
        cairo_recording_surface_ink_extents(recording, &x, &y, &w, &h);
        cairo_surface_destroy(recording);
        // A pose that leaves no ink has no extents to judge; it is not counted, so the total at
        // the end shows how many were really measured.
        if (!(w > 0 && h > 0)) return;
        ++drawn;
        EXPECT_TRUE(x >= allowed.minX() && y >= allowed.minY() && x + w <= allowed.maxX() && y + h <= allowed.maxY())
            << "gesture " << int(pose.gesture) << " drew at " << x << ", " << y << " " << w << " x " << h;
    };
    const auto posed = [](const PlumiDay& day, PlumiMood mood, double t, std::optional<PlumiGesture> gesture) {
        PlumiPose pose = PlumiAnimator::pose(mood, day, 1000 + t, t, false, false, PlumiJelly::plumi);
        if (gesture) {
            // The gesture is laid over the mood's own pose, with progress and heart both following
            // t and held at 1.
            pose.gesture = *gesture;
            pose.progress = std::min(t, 1.0);
            pose.heart = std::min(t, 1.0);
        }
        return pose;
    };
    const PlumiDay day = sampleDay();
    for (int m = 0; m < plumiMoodCount; ++m)
        for (double t = 0; t < 14; t += 0.25) check(day, posed(day, PlumiMood(m), t, std::nullopt));
    for (PlumiMood mood : {PlumiMood::idle, PlumiMood::humming, PlumiMood::celebrate})
        for (int gesture = 1; gesture <= int(PlumiGesture::nod); ++gesture)
            for (double t = 0; t <= 1.0; t += 0.1) check(day, posed(day, mood, t, PlumiGesture(gesture)));
    // Both loops run by number up to a named last value; an accessory or keepsake added after
    // bandage or balloon would not be reached.
    for (int a = 0; a <= int(PlumiTraits::Accessory::bandage); ++a)
        for (int k = 0; k <= int(PlumiTraits::Keepsake::balloon); ++k) {
            PlumiDay dressed = sampleDay();
            dressed.traits.accessory = PlumiTraits::Accessory(a);
            dressed.traits.keepsake = PlumiTraits::Keepsake(k);
            for (PlumiGesture gesture : {PlumiGesture::spin, PlumiGesture::hop, PlumiGesture::wave, PlumiGesture::stretch})
                for (double t : {0.3, 0.5, 0.7}) check(dressed, posed(dressed, PlumiMood::humming, t, gesture));
        }
    // Keeps the test from passing on drawings that came out empty.
    EXPECT_GT(drawn, 2000);
}

TEST(PlumiStill, DrawsAStickerUnlessTheEnvironmentSaysNo) {
    const PlumiDay day = sampleDay();
    const PlumiPose pose = PlumiAnimator::pose(PlumiMood::idle, day, 1000, 5, true, true, PlumiJelly::stiff);
    auto draw = [&](std::optional<bool> sticker) {
        platform::View v = PlumiStill(day, pose);
        // Left unset for nullopt, so the first picture shows the default, which must equal an
        // explicit true.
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
