#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "RecordingSurface.hpp"

namespace plumi {
namespace {

using platform::Color;
using platform::Point;
using platform::Size;
using platform::Transform;
using SoftPlumi::PaintStep;
using testing::RecordingSurface;
using Kind = RecordingSurface::Kind;
using Step = PaintStep;

PlumiTraits traitsWith(PlumiTraits::Accessory accessory = PlumiTraits::Accessory::bow,
                       PlumiTraits::Keepsake keepsake = PlumiTraits::Keepsake::book) {
    return {PlumiPersonality::caring,
            PlumiTraits::Eyes::round,
            PlumiTraits::Mouth::cat,
            PlumiTraits::Cheeks::freckles,
            accessory,
            keepsake};
}

PlumiDay dayOf(std::int64_t rests, PlumiTraits traits = traitsWith(), PlumiBase base = PlumiBase::kinako) {
    return PlumiDay("2025-03-04", base, traits, rests, 0, 3);
}

// Draws into a 270 by 270 box, where art units are points.
RecordingSurface record(const PlumiDay& day, const PlumiPose& pose = {}, bool sticker = true,
                        const SoftPlumi::Tweaks& tweaks = {}, Size size = {270, 270}) {
    RecordingSurface surface;
    SoftPlumi::draw(surface, Transform::identity(), size, day, pose, sticker, tweaks);
    return surface;
}

bool near(Point a, Point b, double tolerance = 1e-6) {
    return std::abs(a.x - b.x) < tolerance && std::abs(a.y - b.y) < tolerance;
}

TEST(MascotPipeline, FacelessClumpPaintsOnlyTheBody) {
    const PlumiDay day = dayOf(0);
    const auto s = record(day);
    EXPECT_EQ(s.steps, (std::vector<Step>{Step::groundShadow, Step::cutOutline, Step::body, Step::bodyLayer}));
    const auto shadow = s.in(Step::groundShadow);
    ASSERT_EQ(shadow.size(), 1u);
    EXPECT_EQ(shadow[0].color, Color::rgb(0xC9B9A2, 0.2));
    // The body fill: the flavor's colour, its outline, 0.82 as tall before the paws show.
    const auto body = s.in(Step::body);
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].color, SoftPlumi::palette(PlumiBase::kinako).body);
    EXPECT_TRUE(body[0].path == SoftPlumi::shapes().at(PlumiBase::kinako));
    EXPECT_TRUE(near(body[0].transform.apply({135, 225}), {135, 225}));
    EXPECT_TRUE(near(body[0].transform.apply({135, 75}), {135, 225 - 150 * 0.82}));
    // The layer: clipped to the body, shading, glint and no texture strokes outside the clip.
    const auto layer = s.in(Step::bodyLayer);
    ASSERT_GE(layer.size(), 4u);
    EXPECT_EQ(layer.front().kind, Kind::beginClip);
    EXPECT_EQ(layer.back().kind, Kind::endClip);
    EXPECT_EQ(layer[1].color, SoftPlumi::palette(PlumiBase::kinako).shade.withOpacity(0.34));
    EXPECT_EQ(layer[2].kind, Kind::stroke);
    EXPECT_EQ(layer[2].width, 8);
    // Kinako's twelve speckles.
    EXPECT_EQ(layer.size(), 4u + 12u);
}

TEST(MascotPipeline, FullyRevealedPaintsEveryTraitInOrder) {
    const auto s = record(dayOf(6));
    EXPECT_EQ(s.steps, (std::vector<Step>{Step::groundShadow, Step::cutOutline, Step::body, Step::bodyLayer, Step::eyes,
                                          Step::mouth, Step::cheeks, Step::accessory, Step::keepsake, Step::paws}));
    // Cut outline: body, two paws, the bow's two pieces and the book's cover;
    // every dark stroke comes before every white one.
    const auto cut = s.in(Step::cutOutline);
    ASSERT_EQ(cut.size(), 2u * 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(cut[i].color, SoftPlumi::artInk());
        EXPECT_EQ(cut[i + 6].color, Color::white());
        EXPECT_EQ(cut[i].cap, platform::LineCap::round);
    }
    // The paws keep the body's border width: their widths are divided by 0.85.
    const double white = std::clamp(0.028 * 270, 1.5, 5.0), ink = 2.0;
    EXPECT_NEAR(cut[0].width, 2 * (white + ink), 1e-9);
    EXPECT_NEAR(cut[1].width, 2 * (white + ink) / 0.85, 1e-9);
    EXPECT_NEAR(cut[6].width, 2 * white, 1e-9);
    // Round eyes with catch-lights, freckled cheeks.
    EXPECT_EQ(s.in(Step::eyes).size(), 4u);
    EXPECT_EQ(s.in(Step::cheeks).size(), 2u + 4u);
    // Each paw: the bean in body colour, its sheen and its shade.
    const auto paws = s.in(Step::paws);
    ASSERT_EQ(paws.size(), 6u);
    EXPECT_EQ(paws[0].color, SoftPlumi::palette(PlumiBase::kinako).body);
    EXPECT_EQ(paws[1].color, SoftPlumi::palette(PlumiBase::kinako).light.withOpacity(0.22));
    // The left paw at its resting anchor, mirrored.
    EXPECT_TRUE(near(paws[0].transform.apply({0, 0}), {70, 181}));
    EXPECT_LT(paws[0].transform.determinant(), 0);
    EXPECT_TRUE(near(paws[3].transform.apply({0, 0}), {198, 181}));
}

TEST(MascotPipeline, GesturesMovePawsOnlyOnceTheyShow) {
    PlumiPose wave;
    wave.gesture = PlumiGesture::wave;
    wave.progress = 0.5;
    const auto withPaws = record(dayOf(3), wave);
    const auto paws = withPaws.in(Step::paws);
    ASSERT_EQ(paws.size(), 6u);
    // The right paw goes out (18 across, 5 up) and turns up to wave.
    EXPECT_TRUE(near(paws[3].transform.apply({0, 0}), {216, 176}, 1e-6));
    const auto without = record(dayOf(2), wave);
    EXPECT_TRUE(without.in(Step::paws).empty());
    EXPECT_EQ(without.steps, (std::vector<Step>{Step::groundShadow, Step::cutOutline, Step::body, Step::bodyLayer,
                                                Step::eyes, Step::mouth}));
    // Before the paws a wave is the still squash: the body is 5 % wider at most.
    const auto still = record(dayOf(2), PlumiPose{.gesture = PlumiGesture::still, .progress = 0.5});
    EXPECT_TRUE(without.in(Step::body)[0].transform == still.in(Step::body)[0].transform);
}

TEST(MascotPipeline, HeadsetWithHeadphonesLeavesOutTheEarCup) {
    PlumiPose pose;
    pose.headset = true;
    const auto s = record(dayOf(6, traitsWith(PlumiTraits::Accessory::headphones)), pose);
    EXPECT_EQ(s.steps, (std::vector<Step>{Step::groundShadow, Step::cutOutline, Step::body, Step::bodyLayer, Step::eyes,
                                          Step::mouth, Step::cheeks, Step::headset, Step::accessory, Step::keepsake,
                                          Step::paws}));
    // Rim of the arm and the microphone, the arm, the microphone: no cup.
    const auto headset = s.in(Step::headset);
    ASSERT_EQ(headset.size(), 4u);
    EXPECT_EQ(headset[0].kind, Kind::stroke);
    EXPECT_EQ(headset[0].width, 3 + 3.5);  // the arm's outline, 3 wide, rimmed 3.5
    EXPECT_EQ(headset[3].color, Color::rgb(0xE5B86A));
    // Without headphones the cup is there: one more rim stroke and two fills.
    const auto cupped = record(dayOf(6), pose).in(Step::headset);
    EXPECT_EQ(cupped.size(), 7u);
    // Before anything is revealed the headset still shows.
    const auto bare = record(dayOf(0), pose);
    EXPECT_EQ(bare.steps.back(), Step::headset);
}

TEST(MascotPipeline, KeyboardHidesTheKeepsakeAndGetsAnOutline) {
    PlumiPose pose;
    pose.keyboard = true;
    pose.hug = true;
    const auto s = record(dayOf(6), pose);
    EXPECT_EQ(std::count(s.steps.begin(), s.steps.end(), Step::keepsake), 0);
    EXPECT_EQ(std::count(s.steps.begin(), s.steps.end(), Step::keyboard), 1);
    const auto cut = s.in(Step::cutOutline);
    // body, paws, bow (2), keyboard: six pieces, the keyboard's in the art context.
    ASSERT_EQ(cut.size(), 12u);
    EXPECT_TRUE(cut[5].path == SoftPlumi::artPath(SoftPlumi::ArtPath::keyboard));
    EXPECT_TRUE(cut[5].transform == Transform::identity());
}

TEST(MascotPipeline, HugFoldsThePawsExceptForABalloon) {
    PlumiPose pose;
    pose.hug = true;
    const auto held = record(dayOf(6, traitsWith(PlumiTraits::Accessory::bow, PlumiTraits::Keepsake::plant)), pose);
    const auto keepsake = held.in(Step::keepsake);
    ASSERT_FALSE(keepsake.empty());
    EXPECT_TRUE(near(keepsake.back().transform.apply({0, 0}), {133, 217}));
    const auto paws = held.in(Step::paws);
    EXPECT_TRUE(near(paws[0].transform.apply({0, 0}), {70 + 30 * 0.85, 181 + 27 * 0.85}));

    const auto balloon = record(dayOf(6, traitsWith(PlumiTraits::Accessory::bow, PlumiTraits::Keepsake::balloon)),
                                pose);
    EXPECT_TRUE(near(balloon.in(Step::keepsake).back().transform.apply({0, 0}), {176, 204}));
    EXPECT_TRUE(near(balloon.in(Step::paws)[0].transform.apply({0, 0}), {70, 181}));
}

TEST(MascotPipeline, PartsChooseWhatIsPainted) {
    SoftPlumi::Tweaks face;
    face.parts = SoftPlumi::Tweaks::Parts::face;
    PlumiPose pose;
    pose.headset = true;
    pose.zzz = 0.3;
    EXPECT_EQ(record(dayOf(6), pose, true, face).steps, (std::vector<Step>{Step::eyes, Step::mouth, Step::cheeks}));
    face.cheeksWithBody = true;
    EXPECT_EQ(record(dayOf(6), pose, true, face).steps, (std::vector<Step>{Step::eyes, Step::mouth}));

    SoftPlumi::Tweaks body;
    body.parts = SoftPlumi::Tweaks::Parts::body;
    EXPECT_EQ(record(dayOf(6), pose, false, body).steps,
              (std::vector<Step>{Step::groundShadow, Step::body, Step::bodyLayer, Step::headset, Step::accessory,
                                 Step::keepsake, Step::paws, Step::props}));
    body.cheeksWithBody = true;
    body.groundShadow = false;
    EXPECT_EQ(record(dayOf(6), pose, false, body).steps,
              (std::vector<Step>{Step::body, Step::bodyLayer, Step::cheeks, Step::headset, Step::accessory,
                                 Step::keepsake, Step::paws, Step::props}));
}

TEST(MascotPipeline, PointerFollowsTheReach) {
    PlumiPose pose;
    pose.pointer = true;
    const auto early = record(dayOf(2), pose);
    EXPECT_EQ(early.steps.back(), Step::pointer);
    EXPECT_TRUE(early.in(Step::paws).empty());
    EXPECT_TRUE(near(early.in(Step::pointer).back().transform.apply({0, 0}), {228, 225 - 43 * 0.82}));

    pose.pull = 1;
    const auto reaching = record(dayOf(6), pose);
    // Full height, the body tilted 3 degrees and squashed by 6 %: the tip is
    // the body point (300, 182) carried through the body's transform.
    const auto body = reaching.in(Step::body)[0].transform;
    const Point tip = reaching.in(Step::pointer).back().transform.apply({0, 0});
    EXPECT_TRUE(near(tip, body.apply({228 + 72, 182}), 1e-9));
    // The pointing paw is out and level.
    const auto paws = reaching.in(Step::paws);
    const Transform right = paws[3].transform;
    EXPECT_NEAR(std::atan2(right.b, right.a), std::atan2(body.b, body.a), 1e-9);
}

TEST(MascotPipeline, PropsComeLastInTheArtContext) {
    PlumiPose pose;
    pose.zzz = 0.5;
    pose.sparkles = 0.5;
    pose.heart = 0.5;
    pose.hum = 0.5;
    pose.gesture = PlumiGesture::hop;
    pose.progress = 0.5;
    const auto s = record(dayOf(0), pose);
    EXPECT_EQ(s.steps.back(), Step::props);
    const auto props = s.in(Step::props);
    // Three Z strokes, five sparkles at full size, a heart, two notes (2 + 4 ops).
    ASSERT_EQ(props.size(), 3u + 5u + 1u + 6u);
    EXPECT_EQ(props[0].color.red, Color::rgb(0xA3ADCB).red);
    EXPECT_EQ(props[3].color, Color::rgb(0xEBC36B));
    EXPECT_EQ(props[8].color, Color::rgb(0xD995A1));
}

TEST(MascotPipeline, DefaultStickerWidthsFollowTheSize) {
    // 60 points: 1.68 points of white, 1.5 of dark line.
    const double k60 = 60.0 / 270;
    const auto small = record(dayOf(0), {}, true, {}, {60, 60}).in(Step::cutOutline);
    EXPECT_NEAR(small[0].width, 2 * (1.68 + 1.5) / k60, 1e-9);
    EXPECT_NEAR(small[1].width, 2 * 1.68 / k60, 1e-9);
    // 300 points: the white border is capped at 5, the dark line is 2.
    const double k300 = 300.0 / 270;
    const auto large = record(dayOf(0), {}, true, {}, {300, 400});
    EXPECT_NEAR(large.in(Step::cutOutline)[0].width, 2 * (5 + 2) / k300, 1e-9);
    // The art box is centred: 300 wide, 50 points down.
    EXPECT_TRUE(near(large.in(Step::groundShadow)[0].transform.apply({0, 0}), {0, 50}));
    SoftPlumi::Tweaks given;
    given.stickerWhite = 14;
    given.stickerInk = 6;
    EXPECT_NEAR(record(dayOf(0), {}, true, given).in(Step::cutOutline)[0].width, 40, 1e-9);
}

TEST(MascotPipeline, TinyJellyIsNoJelly) {
    PlumiPose pose;
    pose.sway = 0.019;
    pose.sag = -0.019;
    EXPECT_TRUE(record(dayOf(6), pose).in(Step::body)[0].path == SoftPlumi::shapes().at(PlumiBase::kinako));
    pose.sway = 0.02;
    EXPECT_FALSE(record(dayOf(6), pose).in(Step::body)[0].path == SoftPlumi::shapes().at(PlumiBase::kinako));
}

TEST(MascotPipeline, FaceFollowsLidsAndLooks) {
    // Lids below 0.2 draw the blink lines; the mouth keeps the pose's face.
    PlumiPose pose;
    pose.face = PlumiPose::Face::of(PlumiExpression::happy);
    pose.lids = 0.19;
    const auto s = record(dayOf(6), pose);
    ASSERT_EQ(s.in(Step::eyes).size(), 1u);
    EXPECT_TRUE(s.in(Step::eyes)[0].path == SoftPlumi::artPath(SoftPlumi::ArtPath::blinkEyes));
    EXPECT_TRUE(s.in(Step::mouth)[0].path == SoftPlumi::artPath(SoftPlumi::ArtPath::happyMouth));
    // Lids of 0.2 squash the eyes to a fifth about the eye line.
    pose.lids = 0.2;
    pose.face = PlumiPose::Face::of(PlumiExpression::content);
    const auto squashed = record(dayOf(6), pose).in(Step::eyes)[0].transform;
    EXPECT_NEAR(squashed.d, 0.2, 1e-12);
    EXPECT_NEAR(squashed.apply({103, 153}).y, 153, 1e-9);
    // Looking right moves the eyes 8 units per 1.
    pose.lids = 1;
    pose.look = 1;
    EXPECT_TRUE(near(record(dayOf(6), pose).in(Step::eyes)[0].transform.apply({0, 0}), {8, 0}));
}

TEST(MascotPipeline, AnEmptySizeDrawsNothing) {
    EXPECT_TRUE(record(dayOf(6), {}, true, {}, {0, 120}).ops.empty());
    EXPECT_TRUE(record(dayOf(6), {}, true, {}, {std::nan(""), 120}).ops.empty());
}

TEST(MascotPipeline, CanvasKeepsTheFitApplied) {
    platform::Image image(120, 100);
    platform::Canvas canvas(image);
    canvas.translate(5, 7);
    SoftPlumi::draw(canvas, {100, 80}, dayOf(6), {}, true, {});
    const double k = 80.0 / 270;
    EXPECT_TRUE(canvas.transform() == Transform::scaling(k, k).then(Transform::translation(5 + 10, 7)));
    // Something was painted at the body's middle.
    EXPECT_GT(image.pixel(65, 55).alpha, 0);
}

}  // namespace
}  // namespace plumi
