// A living mascot's frame, once the frames before it made its room, builds
// its paths and lists without asking the heap for more; and the room it
// reuses carries nothing of one frame into the next.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LivingMascotSupport.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Support/NewCounting.hpp"
#include "Support/Sanitizers.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/SoftPlumiLayerCache.hpp"

using testsupport::countingNews;
using testsupport::newsCounted;

namespace plumi {
namespace {
// Named apart from the other tests its unity batch holds.
namespace steadyframe {

using namespace plumi::testing;
using platform::Canvas;
using platform::Image;
using platform::Transform;
using SoftPlumi::LayerCache;

constexpr double side = 160;

// Frames of a mascot that breathes, sways, sags and talks, and now and then
// blinks, holds its keepsake, types or points (its cut outline gains and
// loses pieces), with its floating props.
std::vector<PlumiPose> poses() {
    std::vector<PlumiPose> out;
    for (int i = 0; i < 12; ++i) {
        PlumiPose p;
        p.breathe = 0.1 * (i % 5);
        p.sway = 0.8 * ((i % 3) - 1);
        p.sag = 0.5 * (i % 4);
        p.lean = 0.05 * (i % 2);
        p.hug = i == 4 || i == 5;
        p.keyboard = i == 7;
        p.pointer = i == 9;
        p.headset = i >= 8;
        p.talk = 0.1 * (i % 3);
        p.lids = i == 3 ? 0.5 : 1;
        if (i == 2) p.hum = 0.3;
        if (i == 6) p.zzz = 0.4;
        if (i == 10) p.sparkles = 0.3;
        if (i == 11) p.heart = 0.5;
        out.push_back(p);
    }
    return out;
}

// Draws the frame onto `canvas` as a living mascot does, over what was there.
void drawFrame(Canvas& canvas, LayerCache& cache, const PlumiDay& day, const PlumiPose& pose) {
    cairo_t* cr = canvas.cairo();
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
    canvas.setTransform(Transform::translation(side / 4, side * 0.45));
    SoftPlumi::drawReusing(canvas, cache, {side, side}, day, pose, true, {});
}

// The frame drawn alone, on a thread whose room is new.
std::vector<std::uint8_t> drawnAlone(const PlumiDay& day, const PlumiPose& pose) {
    std::vector<std::uint8_t> pixels;
    std::thread([&] {
        LayerCache cache(64, 16u << 20);
        Image image = Image::ofPoints({side * 1.5, side * 1.6}, 1);
        Canvas canvas(image);
        drawFrame(canvas, cache, day, pose);
        pixels = image.premultipliedRGBA();
    }).join();
    return pixels;
}

TEST(SteadyFrame, DrawsWithoutAllocatingAndCarriesNothingOver) {
    const PlumiDay day = sampleDay();
    const std::vector<PlumiPose> frames = poses();
    LayerCache cache(64, 16u << 20);
    Image image = Image::ofPoints({side * 1.5, side * 1.6}, 1);
    Canvas canvas(image);
    // The first round makes the room and the layers' pictures.
    for (const PlumiPose& pose : frames) drawFrame(canvas, cache, day, pose);

    for (std::size_t i = 0; i < frames.size(); ++i) {
        newsCounted = 0;
        countingNews = true;
        drawFrame(canvas, cache, day, frames[i]);
        countingNews = false;
        if (!TAMBORO_TESTS_SANITIZED) {
            EXPECT_EQ(newsCounted, 0u) << "frame " << i;
        }
        EXPECT_EQ(image.premultipliedRGBA(), drawnAlone(day, frames[i])) << "frame " << i;
    }
}

}  // namespace steadyframe
}  // namespace
}  // namespace plumi
