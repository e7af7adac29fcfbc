/*
 * Checks the mascot's face, effects and items by the drawing operations they issue instead of by
 * pixels. The helpers run one drawer on a recording surface and return it, and the tests then look
 * at the number, order, path, color and stroke of the recorded operations. Since order is part of
 * the check, drawing the same shapes in another sequence can fail a test. Item placement is
 * checked through the transform of the frame an accessory is drawn in, with no drawing needed.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Tamboro/Plumi/PlumiPaths.hpp"
#include "Tamboro/Plumi/SoftPlumiDrawers.hpp"
#include "RecordingSurface.hpp"

namespace plumi {
namespace {

using platform::Color;
using platform::Rect;
using platform::Transform;
using SoftPlumi::ArtContext;
using SoftPlumi::ArtPath;
using SoftPlumi::artPath;
using testing::RecordingSurface;
using Face = PlumiPose::Face;
using Eyes = PlumiTraits::Eyes;

// Two different colors, so that a check can tell a catch-light from the eye beneath it.
const Color ink = Color::rgb(0x73585C);
const Color light = Color::rgb(0xFFFFFF);

PlumiTraits withEyes(Eyes eyes, PlumiTraits::Mouth mouth = PlumiTraits::Mouth::smile) {
    PlumiTraits t;
    t.eyes = eyes;
    t.mouth = mouth;
    return t;
}

// The identity transform leaves recorded coordinates in the art's own units, so tests can compare
// them with plain numbers. closed and peeking are separate flags because their combination has a
// result of its own.
RecordingSurface eyes(Eyes style, Face face, bool closed = false, bool peeking = false) {
    RecordingSurface s;
    SoftPlumi::drawEyes(ArtContext(s, Transform::identity()), withEyes(style), face, closed, peeking, ink, light);
    return s;
}

// The eye style is fixed to dots, as only the mouth is drawn here.
RecordingSurface mouth(PlumiTraits::Mouth m, Face face, double talk) {
    RecordingSurface s;
    SoftPlumi::drawMouth(ArtContext(s, Transform::identity()), withEyes(Eyes::dots, m), face, talk, ink);
    return s;
}

// Compares the recorded path with the shared art path by value, so edited artwork does not break
// these checks as long as the right shape is chosen.
bool isPath(const RecordingSurface::Op& op, ArtPath id) { return op.path == artPath(id); }

// The left eye as a dot, centred on (103, 153). The larger oval of the surprised face, 12 by 16
// from (97, 145), has the same centre.
const platform::Path dotLeft = platform::Path::ellipse({99, 147, 8, 12});

TEST(MascotFace, ClosedWinsOverEveryFace) {
    for (const Face face : {Face::of(PlumiExpression::surprised), Face::dizzy(), Face::of(PlumiExpression::happy)}) {
        // Closed eyes are two operations, the lids and then the lashes, whatever the face asks
        // for.
        const auto s = eyes(Eyes::round, face, true);
        ASSERT_EQ(s.ops.size(), 2u);
        EXPECT_TRUE(isPath(s.ops[0], ArtPath::sleepyEyes));
        EXPECT_TRUE(isPath(s.ops[1], ArtPath::sleepyLashes));
    }
    // Closed while peeking shows open dots.
    const auto peeking = eyes(Eyes::round, Face::of(PlumiExpression::content), true, true);
    ASSERT_EQ(peeking.ops.size(), 2u);
    EXPECT_TRUE(peeking.ops[0].path == dotLeft);
}

TEST(MascotFace, PeekingTurnsSomeStylesIntoDots) {
    // These three styles give way to dots while peeking. Round, bean and almond below keep their
    // own shapes; round has four operations because each eye also has a catch-light.
    for (const Eyes style : {Eyes::sleepy, Eyes::smiling, Eyes::droopy}) {
        const auto s = eyes(style, Face::of(PlumiExpression::content), false, true);
        ASSERT_EQ(s.ops.size(), 2u);
        EXPECT_TRUE(s.ops[0].path == dotLeft);
    }
    EXPECT_EQ(eyes(Eyes::round, Face::of(PlumiExpression::content), false, true).ops.size(), 4u);
    EXPECT_EQ(eyes(Eyes::bean, Face::of(PlumiExpression::content), false, true).ops.size(), 2u);
    EXPECT_TRUE(
        isPath(eyes(Eyes::almond, Face::of(PlumiExpression::content), false, true).ops[0], ArtPath::almondEyes));
}

TEST(MascotFace, FacesChooseTheirEyes) {
    // Surprised shows round eyes with catch-lights whatever the day's style.
    const auto surprised = eyes(Eyes::dots, Face::of(PlumiExpression::surprised));
    ASSERT_EQ(surprised.ops.size(), 4u);
    EXPECT_TRUE(surprised.ops[0].path == platform::Path::ellipse({97, 145, 12, 16}));
    // The two ovals are recorded first and the catch-lights after them, so index 2 is the first
    // light.
    EXPECT_EQ(surprised.ops[2].color, light);
    // Curious and focused add their brows after the day's eyes.
    EXPECT_TRUE(isPath(eyes(Eyes::dots, Face::of(PlumiExpression::curious)).ops.back(), ArtPath::curiousBrows));
    EXPECT_TRUE(isPath(eyes(Eyes::dots, Face::of(PlumiExpression::focused)).ops.back(), ArtPath::focusedBrows));
    // Wink: a dot on the left, a lid on the right.
    const auto wink = eyes(Eyes::almond, Face::of(PlumiExpression::wink));
    // The day's style is almond, yet neither eye uses it: a wink replaces both.
    ASSERT_EQ(wink.ops.size(), 2u);
    EXPECT_TRUE(wink.ops[0].path == dotLeft);
    EXPECT_TRUE(isPath(wink.ops[1], ArtPath::winkEye));
    // Dizzy: two spirals of 29 points, stroked 2.6 wide.
    const auto dizzy = eyes(Eyes::dots, Face::dizzy());
    ASSERT_EQ(dizzy.ops.size(), 1u);
    // Both spirals share one path and one stroke, hence 2 * 29 = 58 elements in a single
    // operation.
    EXPECT_EQ(dizzy.ops[0].path.elements().size(), 58u);
    EXPECT_EQ(dizzy.ops[0].width, 2.6);
    // Resting faces close the eyes.
    EXPECT_TRUE(isPath(eyes(Eyes::round, Face::calm()).ops[0], ArtPath::sleepyEyes));
    EXPECT_TRUE(isPath(eyes(Eyes::round, Face::of(PlumiExpression::bashful)).ops[0], ArtPath::sleepyEyes));
    // Strokes are 3.5 wide with round caps.
    EXPECT_EQ(eyes(Eyes::smiling, Face::of(PlumiExpression::content)).ops[0].width, 3.5);
    EXPECT_EQ(eyes(Eyes::smiling, Face::of(PlumiExpression::content)).ops[0].cap, platform::LineCap::round);
}

TEST(MascotFace, MouthTalksAboveAThreshold) {
    const platform::Path smallO = platform::Path::ellipse({129, 168, 8, 10});
    // 0.15 is still too quiet to open the mouth, so the day's cat mouth stays; at 0.5 an open oval
    // replaces it.
    const auto resting = mouth(PlumiTraits::Mouth::cat, Face::of(PlumiExpression::content), 0.15);
    ASSERT_EQ(resting.ops.size(), 1u);
    EXPECT_TRUE(isPath(resting.ops[0], ArtPath::catMouth));
    const auto half = mouth(PlumiTraits::Mouth::cat, Face::of(PlumiExpression::content), 0.5);
    ASSERT_EQ(half.ops.size(), 1u);
    // The oval is placed by its centre line: 11 wide, it starts 5.5 left of x = 133. The small O,
    // from 129 to 137, and the tongue, from 130 to 136, are centred on the same line.
    EXPECT_TRUE(half.ops[0].path == platform::Path::ellipse({133 - 5.5, 168, 11, 8.5}));
    const auto wide = mouth(PlumiTraits::Mouth::cat, Face::of(PlumiExpression::content), 1);
    // Fully open, the mouth gains a second operation on top, which the half-open one does not
    // have.
    ASSERT_EQ(wide.ops.size(), 2u);
    EXPECT_TRUE(wide.ops[1].path == platform::Path::ellipse({130, 177, 6, 3.4}));
    EXPECT_EQ(wide.ops[1].color, (Color{230.0 / 255, 173.0 / 255, 176.0 / 255, 1}));
    // The tiny O and the small mouths of some faces are one oval.
    EXPECT_TRUE(mouth(PlumiTraits::Mouth::tinyO, Face::of(PlumiExpression::content), 0).ops[0].path == smallO);
    for (const Face f :
         {Face::of(PlumiExpression::sleepy), Face::of(PlumiExpression::surprised), Face::resting(), Face::dizzy()})
        EXPECT_TRUE(mouth(PlumiTraits::Mouth::smile, f, 0).ops[0].path == smallO);
    // Happy opens the mouth; a blink keeps the day's mouth.
    const auto happy = mouth(PlumiTraits::Mouth::flat, Face::of(PlumiExpression::happy), 0);
    ASSERT_EQ(happy.ops.size(), 2u);
    EXPECT_TRUE(isPath(happy.ops[1], ArtPath::happyTongue));
    EXPECT_EQ(happy.ops[1].width, 3.0);
    // The tongue ends in flat caps, unlike the round ones of the eye strokes.
    EXPECT_EQ(happy.ops[1].cap, platform::LineCap::butt);
    EXPECT_TRUE(isPath(mouth(PlumiTraits::Mouth::flat, Face::blink(), 0).ops[0], ArtPath::flatMouth));
    // A calm face replaces the day's flat mouth with a smile, whereas the blink above leaves it
    // alone.
    EXPECT_TRUE(isPath(mouth(PlumiTraits::Mouth::flat, Face::calm(), 0).ops[0], ArtPath::smileMouth));
}

TEST(MascotFace, CheeksMoveInwardsWithTheInset) {
    RecordingSurface s;
    SoftPlumi::drawCheeks(ArtContext(s, Transform::identity()), true, ink, 10);
    // Two blush ovals come first, then four freckles. With this inset the ovals are centred on x =
    // 95 and x = 171, each 38 away from the middle line at 133.
    ASSERT_EQ(s.ops.size(), 6u);
    EXPECT_TRUE(s.ops[0].path == platform::Path::ellipse({85, 162, 20, 10}));
    EXPECT_TRUE(s.ops[1].path == platform::Path::ellipse({161, 162, 20, 10}));
    EXPECT_NEAR(s.ops[0].color.alpha, 0.55, 1e-12);
    EXPECT_TRUE(s.ops[2].path == platform::Path::ellipse({88.8, 164.8, 2.4, 2.4}));
    EXPECT_TRUE(s.ops[5].path == platform::Path::ellipse({173.8, 163.8, 2.4, 2.4}));
    EXPECT_EQ(s.ops[5].color, ink.withOpacity(0.45));
}

TEST(MascotProps, EffectsAtTheirEdges) {
    // Takes any drawer as a callable and returns the surface by value, so each sample starts from
    // an empty recording.
    const auto run = [](auto draw) {
        RecordingSurface s;
        draw(ArtContext(s, Transform::identity()));
        return s;
    };
    // Sparkles: none at the ends of a cycle, full size in the middle.
    const auto none = run([](const ArtContext& c) { SoftPlumi::drawSparkles(c, 0.0); });
    EXPECT_EQ(none.ops.size(), 4u);  // the first star is at 0 and stays hidden
    const auto middle = run([](const ArtContext& c) { SoftPlumi::drawSparkles(c, 0.5); });
    // The first star is centred on (42, 104), and its path starts at the top point, 12 above the
    // centre when full size.
    EXPECT_EQ(middle.ops.front().path.elements().front().points[0], (platform::Point{42, 104 - 12}));
    // Zzz: invisible at 0, fully there at 0.15; the same at 1.25 as at 0.25.
    const auto z = run([](const ArtContext& c) { SoftPlumi::drawZzz(c, 0, 0); });
    EXPECT_EQ(z.ops[0].color.alpha, 0);
    const auto full = run([](const ArtContext& c) { SoftPlumi::drawZzz(c, 0.15, 0); });
    EXPECT_NEAR(full.ops[0].color.alpha, 1, 1e-12);
    const auto later = run([](const ArtContext& c) { SoftPlumi::drawZzz(c, 1.25, 0); });
    const auto same = run([](const ArtContext& c) { SoftPlumi::drawZzz(c, 0.25, 0); });
    // A cycle is 1 long, so 1.25 wraps to 0.25. The wrap can leave a rounding error, which is why
    // points and alpha are compared within 1e-9 and not exactly.
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& a = later.ops[i].path.elements();
        const auto& b = same.ops[i].path.elements();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t j = 0; j < a.size(); ++j) {
            EXPECT_NEAR(a[j].points[0].x, b[j].points[0].x, 1e-9);
            EXPECT_NEAR(a[j].points[0].y, b[j].points[0].y, 1e-9);
        }
        EXPECT_NEAR(later.ops[i].color.alpha, same.ops[i].color.alpha, 1e-9);
    }
    // A lift raises the Zzz.
    const auto lifted = run([](const ArtContext& c) { SoftPlumi::drawZzz(c, 0.25, 10); });
    // y grows downwards, so a lift of 10 makes the coordinate 10 smaller.
    EXPECT_NEAR(lifted.ops[0].path.elements()[0].points[0].y, same.ops[0].path.elements()[0].points[0].y - 10, 1e-12);
    // The heart: opaque and 15 up half way; gone and 30 up at the end.
    const auto half = run([](const ArtContext& c) { SoftPlumi::drawFloatingHeart(c, 0.5, 0); });
    EXPECT_EQ(half.ops[0].color.alpha, 1);
    // The heart is moved by its transform, while the Zzz above carry their position in the path
    // points. It rises 30 per unit of progress: 92 - 15 = 77 half way.
    EXPECT_NEAR(half.ops[0].transform.ty, 92 - 15, 1e-12);
    // Progress is held at 1: a value of 2 still gives 92 - 30 = 62, not 92 - 60 = 32.
    const auto gone = run([](const ArtContext& c) { SoftPlumi::drawFloatingHeart(c, 2, 0); });
    EXPECT_EQ(gone.ops[0].color.alpha, 0);
    EXPECT_NEAR(gone.ops[0].transform.ty, 92 - 30, 1e-12);
}

TEST(MascotItems, OutlineListsByItem) {
    using A = PlumiTraits::Accessory;
    // An empty list is a valid answer and means that the item adds no outline, so callers must
    // cope with it.
    EXPECT_TRUE(SoftPlumi::accessoryOutline(A::glasses).empty());
    EXPECT_TRUE(SoftPlumi::accessoryOutline(A::halo).empty());
    EXPECT_TRUE(SoftPlumi::accessoryOutline(A::bandage).empty());
    EXPECT_EQ(SoftPlumi::accessoryOutline(A::flower).size(), 5u);
    // The flag adds one entry to the headset's outline, 3 against 2.
    EXPECT_EQ(SoftPlumi::headsetOutline(true).size(), 3u);
    EXPECT_EQ(SoftPlumi::headsetOutline(false).size(), 2u);
    EXPECT_EQ(SoftPlumi::keepsakeOutline(PlumiTraits::Keepsake::dango).size(), 4u);
    EXPECT_EQ(SoftPlumi::keepsakeOutline(PlumiTraits::Keepsake::dango)[0].lineWidth, 4);
}

TEST(MascotItems, AccessoriesRideTheBody) {
    using A = PlumiTraits::Accessory;
    // The lambda returns the transform by value, so it stays valid after the local surface is
    // gone.
    const auto frame = [](A a, SoftPlumi::Soft soft, bool showEyes = false) {
        RecordingSurface s;
        return SoftPlumi::accessoryFrame(ArtContext(s, Transform::identity()), a, 0, {1, 1}, showEyes, soft)
            .transform();
    };
    // At rest a hat sits at its anchor, turned -6 degrees.
    const Transform hat = frame(A::crown, {});
    EXPECT_NEAR(hat.tx, 133, 1e-12);
    EXPECT_NEAR(hat.ty, 93, 1e-12);
    // With a scale of 1 on both axes, atan2(b, a) gives back the rotation, converted here from
    // radians to degrees.
    EXPECT_NEAR(std::atan2(hat.b, hat.a) * 180 / M_PI, -6, 1e-9);
    // A sway of 30 tilts a hat by about 19.4 degrees more, a scarf by about 4.6.
    EXPECT_NEAR(std::atan2(frame(A::crown, {0, 30, 0}).b, frame(A::crown, {0, 30, 0}).a) * 180 / M_PI, -6 + 19.4, 0.05);
    EXPECT_NEAR(std::atan2(frame(A::scarf, {0, 30, 0}).b, frame(A::scarf, {0, 30, 0}).a) * 180 / M_PI, 4.6, 0.05);
    // A sleep mask goes up 32 units when the eyes must show.
    EXPECT_NEAR(frame(A::sleepMask, {}, true).ty - frame(A::sleepMask, {}).ty, -32, 1e-12);
}

}  // namespace
}  // namespace plumi
