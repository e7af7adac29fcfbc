// Where a living mascot says it paints: a window redraws only there when it
// moves, so no pose may paint a pixel outside it.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "LivingMascotSupport.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Tamboro/Plumi/MoodAnimator.hpp"
#include "Tamboro/Plumi/PlumiInk.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/SoftPlumiLayerCache.hpp"

namespace plumi {
namespace {

using namespace plumi::testing;
using platform::Rect;

struct Posed {
    std::string name;
    PlumiDay day;
    PlumiPose pose;
};

PlumiDay withKeepsake(PlumiTraits::Keepsake keepsake) {
    PlumiDay day = sampleDay();
    PlumiTraits traits = day.traits;
    traits.keepsake = keepsake;
    return PlumiDay("2026-03-04", day.base, traits, 6, 0, 3);
}

// Every mood at a few instants, every gesture along its course, and the
// poses that reach out most: a pull, a puff, a hop with props around it.
std::vector<Posed> poses() {
    std::vector<Posed> out;
    const PlumiDay day = sampleDay();
    for (int m = 0; m < plumiMoodCount; ++m) {
        for (double t : {0.3, 1.1, 2.6, 4.31, 7.9}) {
            const auto mood = static_cast<PlumiMood>(m);
            out.push_back({"mood " + std::to_string(m) + " at " + std::to_string(t), day,
                           PlumiAnimator::pose(mood, day, 1000 + t, t, false, false, PlumiJelly::stiff)});
        }
    }
    for (PlumiGesture g : EnumCases<PlumiGesture>::all) {
        for (double u : {0.2, 0.5, 0.8}) {
            PlumiPose pose;
            pose.gesture = g;
            pose.progress = u;
            out.push_back({"gesture " + std::to_string(int(g)) + " at " + std::to_string(u), day, pose});
        }
    }
    PlumiPose reach;
    reach.pull = 1;
    reach.pointer = true;
    reach.puff = 1;
    reach.hug = true;
    reach.sway = 0.8;
    reach.sag = -0.6;
    reach.sparkles = 0.7;
    reach.heart = 0.4;
    reach.hum = 0.3;
    reach.zzz = 0.6;
    out.push_back({"reaching with props", day, reach});
    for (PlumiTraits::Keepsake k : EnumCases<PlumiTraits::Keepsake>::all) {
        PlumiPose hop;
        hop.gesture = PlumiGesture::hop;
        hop.progress = 0.5;
        hop.keyboard = true;
        hop.headset = true;
        out.push_back({"keepsake " + std::to_string(int(k)), withKeepsake(k), hop});
    }
    return out;
}

TEST(PlumiInk, NoPosePaintsOutsideItsInk) {
    constexpr double side = 100;
    constexpr double scale = 2;
    // Antialiasing and resampled pictures spill less than this; a window
    // redraws further out than that.
    constexpr double spill = 1.5;
    SoftPlumi::LayerCache cache(64, 64 << 20);
    for (const Posed& p : poses()) {
        for (bool sticker : {true, false}) {
            SCOPED_TRACE(p.name + (sticker ? " with sticker" : ""));
            const auto ink = plumiInk(p.day, p.pose, side, sticker);
            ASSERT_TRUE(ink);
            ASSERT_FALSE(ink->isEmpty());
            // Far less than the canvas a still keeps around the mascot.
            EXPECT_LT(ink->width * ink->height, 1.5 * side * 1.6 * side);
            // The mascot as a living view draws it, with a side of room around.
            platform::Image image = platform::Image::ofPoints({3 * side, 3 * side}, scale);
            {
                platform::Canvas canvas(image);
                canvas.translate(side, side);
                SoftPlumi::drawReusing(canvas, cache, {side, side}, p.day, p.pose, sticker, {});
            }
            const Rect allowed = ink->offsetBy(side, side).insetBy(-spill, -spill);
            const std::vector<std::uint8_t> pixels = image.premultipliedRGBA();
            int outside = 0;
            Rect painted{};
            bool any = false;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    if (pixels[4 * (std::size_t(y) * image.width() + x) + 3] == 0) continue;
                    const Rect px{x / scale, y / scale, 1 / scale, 1 / scale};
                    painted = any ? platform::united(painted, px) : px;
                    any = true;
                    if (px.minX() < allowed.minX() || px.maxX() > allowed.maxX() || px.minY() < allowed.minY() ||
                        px.maxY() > allowed.maxY())
                        ++outside;
                }
            }
            ASSERT_TRUE(any);
            EXPECT_EQ(outside, 0) << "painted " << painted.x << "," << painted.y << " " << painted.width << "x"
                                  << painted.height << " ink " << allowed.x << "," << allowed.y << " " << allowed.width
                                  << "x" << allowed.height;
        }
    }
}

}  // namespace
}  // namespace plumi
