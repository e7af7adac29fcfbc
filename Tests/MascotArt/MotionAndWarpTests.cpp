#include <gtest/gtest.h>

#include <cmath>

#include "PlumiCore/Mascot/EnumCases.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/SoftPlumiDrawers.hpp"

namespace plumi {
namespace {

using platform::Path;
using platform::PathVerb;
using platform::Point;
using SoftPlumi::Motion;
using SoftPlumi::motion;
using SoftPlumi::Soft;

const PlumiTraits traits{};

TEST(MascotMotion, EveryGestureRestsAtBothEnds) {
    for (PlumiGesture g : allCases<PlumiGesture>()) {
        for (const double p : {0.0, 1.0}) {
            const Motion m = motion(g, p, traits, 6);
            if (g == PlumiGesture::tap) {
                // Typing keeps both paws tucked on the keys.
                EXPECT_EQ(m.leftIn, 1);
                EXPECT_EQ(m.rightIn, 1);
                EXPECT_EQ(m.leftAngle, 156);
                EXPECT_EQ(m.rightAngle, 156);
                EXPECT_EQ(m.leftDrop, 0);
                continue;
            }
            EXPECT_EQ(m, Motion{}) << rawValue(g) << " at " << p;
        }
    }
}

TEST(MascotMotion, OutOfRangeProgressIsClamped) {
    EXPECT_EQ(motion(PlumiGesture::hop, -3, traits, 6), motion(PlumiGesture::hop, 0, traits, 6));
    EXPECT_EQ(motion(PlumiGesture::hop, std::nan(""), traits, 6), motion(PlumiGesture::hop, 0, traits, 6));
    EXPECT_EQ(motion(PlumiGesture::hop, 7, traits, 6), motion(PlumiGesture::hop, 1, traits, 6));
}

TEST(MascotMotion, PawGesturesWaitForThePaws) {
    const Motion early = motion(PlumiGesture::wave, 0.5, traits, 2);
    EXPECT_EQ(early, motion(PlumiGesture::still, 0.5, traits, 2));
    EXPECT_NEAR(early.scaleX, 1.05, 1e-12);
    // A boop without paws still squashes and lowers the face.
    const Motion boop = motion(PlumiGesture::boop, 0.25, traits, 2);
    EXPECT_EQ(boop.leftAngle, 110);
    EXPECT_EQ(boop.rightOut, 0);
    EXPECT_GT(boop.faceDrop, 3.9);
    EXPECT_LT(boop.scaleY, 0.87);
    EXPECT_LT(motion(PlumiGesture::boop, 0.25, traits, 3).leftAngle, 0);
}

TEST(MascotMotion, KeyValues) {
    // Wave at 0.42: the wiggle is at +18, the envelope full.
    const Motion wave = motion(PlumiGesture::wave, 0.42, traits, 3);
    EXPECT_NEAR(wave.rightAngle, 110 + (18 - 165), 1e-9);
    EXPECT_EQ(wave.rightOut, 1);
    EXPECT_EQ(wave.faceDrop, -2);
    // Hop at 0.42 is at its highest.
    EXPECT_NEAR(motion(PlumiGesture::hop, 0.42, traits, 3).bodyY, -37, 1e-9);
    // Tidy tilts the accessory only when it shows.
    EXPECT_NEAR(motion(PlumiGesture::tidy, 0.25, traits, 5).accessoryTilt, -13, 1e-9);
    EXPECT_EQ(motion(PlumiGesture::tidy, 0.25, traits, 4).accessoryTilt, 0);
    // Spin: closed eyes while turned, open once the turn is done.
    EXPECT_TRUE(motion(PlumiGesture::spin, 0.5, traits, 6).eyesClosed);
    const Motion done = motion(PlumiGesture::spin, 0.72, traits, 6);
    EXPECT_FALSE(done.eyesClosed);
    EXPECT_EQ(done.tilt, 0);
    EXPECT_NEAR(done.bodyX, 0, 1e-9);
    // Tap: in the first quarter the left paw dips while the right lifts.
    const Motion tap = motion(PlumiGesture::tap, 0.125, traits, 6);
    EXPECT_NEAR(tap.leftAngle, 166, 1e-9);
    EXPECT_NEAR(tap.rightAngle, 146, 1e-9);
    EXPECT_NEAR(tap.leftDrop, 3, 1e-9);
    EXPECT_NEAR(tap.rightDrop, -4, 1e-9);
    const Motion swapped = motion(PlumiGesture::tap, 0.375, traits, 6);
    EXPECT_NEAR(swapped.leftDrop, -4, 1e-9);
    EXPECT_NEAR(swapped.rightAngle, 166, 1e-9);
    // Flop falls to the right about a point 80 units away.
    const Motion flop = motion(PlumiGesture::flop, 0.36, traits, 6);
    EXPECT_NEAR(flop.tilt, 62, 1e-9);
    EXPECT_NEAR(flop.bodyX, 80 * (1 - std::cos(62 * M_PI / 180)) - 28, 1e-9);
    EXPECT_TRUE(flop.eyesClosed);
    // Peek: eyes look aside at the peak.
    EXPECT_NEAR(motion(PlumiGesture::peek, 0.6, traits, 3).eyeShift, 9, 1e-9);
}

TEST(MascotWarp, MoveShiftAndBend) {
    const Soft reach{72, 0, 0};
    // Nothing left of x = 140; fully drawn out from x = 230 at the height y = 182.
    EXPECT_EQ(reach.move({100, 182}), (Point{100, 182}));
    EXPECT_NEAR(reach.move({230, 182}).x, 302, 1e-9);
    EXPECT_NEAR(reach.move({230, 154}).y, 154 + 28 * 0.6 * std::exp(-1.0), 1e-9);
    // The base line is not swayed or lowered, but a sag widens it.
    const Soft jelly{0, 10, 15};
    EXPECT_NEAR(jelly.move({200, 225}).x, 200 + 65 * 0.4 * 15 / 150, 1e-9);
    EXPECT_NEAR(jelly.move({200, 225}).y, 225, 1e-9);
    EXPECT_EQ(jelly.shift({135, 75}), (Point{10, 15}));
    EXPECT_EQ(jelly.shift({135, 10}), (Point{10, 15}));
    EXPECT_EQ((Soft{30, 0, 0}).shift({200, 100}), (Point{0, 0}));
    EXPECT_EQ((Soft{0, std::nan(""), 0}).move({135, 150}).y, 150);

    // The same path when nothing warps.
    const Path& outline = SoftPlumi::shapes().at(PlumiBase::vanilla);
    EXPECT_TRUE(Soft{}.bend(outline) == outline);
    // Each segment in six pieces; a close back to an other point gets six lines.
    Path p;
    p.moveTo({0, 0});
    p.lineTo({10, 0});
    p.cubicTo({10, 10}, {20, 10}, {20, 0});
    p.close();
    const Path bent = jelly.bend(p);
    std::vector<PathVerb> verbs;
    for (const auto& e : bent.elements()) verbs.push_back(e.verb);
    std::vector<PathVerb> expected{PathVerb::move};
    for (int i = 0; i < 6; ++i) expected.push_back(PathVerb::line);
    for (int i = 0; i < 6; ++i) expected.push_back(PathVerb::cubic);
    for (int i = 0; i < 6; ++i) expected.push_back(PathVerb::line);
    expected.push_back(PathVerb::close);
    EXPECT_EQ(verbs, expected);
    // An outline that already ends at its start closes without lines: 7 curves become 42.
    EXPECT_EQ(jelly.bend(outline).elements().size(), 1u + 42u + 1u);
}

TEST(MascotWarp, WarpedSplitsCurvesExactly) {
    // With the identity, six pieces trace the same cubic.
    Path p;
    p.moveTo({0, 0});
    p.cubicTo({0, 60}, {60, 60}, {60, 0});
    const Path pieces = SoftPlumi::warped(p, [](Point q) { return q; });
    ASSERT_EQ(pieces.elements().size(), 7u);
    EXPECT_NEAR(pieces.elements()[3].points[2].x, 30, 1e-9);
    EXPECT_NEAR(pieces.elements()[3].points[2].y, 45, 1e-9);
    EXPECT_EQ(pieces.elements().back().points[2], (Point{60, 0}));
    // Quadratics are raised to cubics first.
    Path q;
    q.moveTo({0, 0});
    q.quadTo({30, 30}, {60, 0});
    const Path raised = SoftPlumi::warped(q, [](Point x) { return x; });
    EXPECT_EQ(raised.elements()[1].verb, PathVerb::cubic);
    // The raised cubic's first control is (20, 20); the first sixth starts a sixth of the way to it.
    EXPECT_NEAR(raised.elements()[1].points[0].x, 20.0 / 6, 1e-9);
    EXPECT_NEAR(raised.elements()[1].points[0].y, 20.0 / 6, 1e-9);
}

TEST(MascotTopOfHead, FollowsTheBody) {
    const PlumiDay full("d", PlumiBase::plain, traits, 3, 0, 3);
    const PlumiDay early("d", PlumiBase::plain, traits, 2, 0, 3);
    const auto near = [](Point a, Point b) { return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9; };
    EXPECT_TRUE(near(SoftPlumi::top({}, full, {}), {0, -150}));
    EXPECT_TRUE(near(SoftPlumi::top({}, early, {}), {0, -123}));
    SoftPlumi::Tweaks half;
    half.bodyHeight = 0.5;
    EXPECT_TRUE(near(SoftPlumi::top({}, early, half), {0, -75}));
    PlumiPose pull;
    pull.pull = -1;
    EXPECT_TRUE(near(SoftPlumi::top(pull, full, {}),
                     {150 * 1.12 * std::sin(-3 * M_PI / 180), -150 * 1.12 * std::cos(-3 * M_PI / 180)}));
}

TEST(MascotProps, PhasesWrapAndFade) {
    EXPECT_NEAR(SoftPlumi::wrapPhase(1.25), 0.25, 1e-12);
    EXPECT_NEAR(SoftPlumi::wrapPhase(-0.25), -0.25, 1e-12);
    EXPECT_EQ(SoftPlumi::wrapPhase(3), 0);
}

}  // namespace
}  // namespace plumi
