#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "LivingMascotSupport.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "PlumiCore/Jelly/PlumiJelly.hpp"
#include "Tamboro/Plumi/ArtRecording.hpp"
#include "Tamboro/Plumi/MoodAnimator.hpp"
#include "Tamboro/Plumi/PlumiInk.hpp"
#include "Tamboro/Plumi/PlumiViewPace.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/SoftPlumiFrameCache.hpp"
#include "Tamboro/Plumi/SoftPlumiLayerCache.hpp"

namespace plumi {
namespace {

using namespace plumi::testing;
using platform::Canvas;
using platform::Image;
using SoftPlumi::FrameCache;
using SoftPlumi::LayerCache;

// An instant on the absolute clock as late as a real one, where a frame
// grid's instants carry rounding.
constexpr double late = 8.2e8;

PlumiPose live(PlumiMood mood, double t) {
    return PlumiAnimator::pose(mood, sampleDay(), t, 4, false, false, PlumiJelly::plumi);
}

// Where and how large a mascot lands on a window's pixels.
struct Placement {
    double side = 160;
    double scale = 1;
    double x = 40;
    double y = 70;
};

// A window's page under the mascot: opaque, with see-through dots as the
// break's page has, so what lies under a picture's soft edges matters.
Image page(const Placement& at) {
    Image image(static_cast<int>(at.side * 1.6 * at.scale), static_cast<int>(at.side * 1.8 * at.scale));
    Canvas canvas(image);
    canvas.fill(platform::Path::rect({0, 0, 1e4, 1e4}), platform::Color::rgb(0x2A2530));
    for (int i = 0; i < 40; ++i)
        canvas.fill(platform::Path::ellipse({7.0 * i, 5.0 * i, 6, 6}), platform::Color::rgb(0xFFFFFF, 0.3));
    return image;
}

Image drawnDirectly(const Placement& at, const PlumiPose& pose) {
    Image image = page(at);
    Canvas canvas(image);
    canvas.scale(at.scale, at.scale);
    canvas.translate(at.x, at.y);
    LayerCache layers(64, 64u << 20);
    SoftPlumi::drawReusing(canvas, layers, {at.side, at.side}, sampleDay(), pose, true, {});
    return image;
}

Image drawnFrom(FrameCache& frames, const Placement& at, const PlumiPose& pose) {
    Image image = page(at);
    Canvas canvas(image);
    canvas.scale(at.scale, at.scale);
    canvas.translate(at.x, at.y);
    LayerCache layers(64, 64u << 20);
    frames.draw(canvas, layers, at.side, sampleDay(), pose, true);
    return image;
}

// The largest difference of any channel of any pixel.
int largestDifference(const Image& a, const Image& b) {
    const auto x = a.premultipliedRGBA(), y = b.premultipliedRGBA();
    if (x.size() != y.size()) return 256;
    int most = 0;
    for (std::size_t i = 0; i < x.size(); ++i) most = std::max(most, std::abs(int(x[i]) - int(y[i])));
    return most;
}

TEST(PlumiFrameCache, KeptFramesLookAsDrawnDirectly) {
    // The mascot is painted onto a clear picture, then the picture onto the
    // page: each of its soft edges and see-through parts is rounded to 8 bits
    // once more than when painted onto the page itself, which moves a
    // channel by at most a level or two. Anything drawn in the wrong place,
    // size or pose differs by far more.
    constexpr int rounding = 2;
    struct Case {
        const char* name;
        PlumiMood mood;
        double t;
        Placement at;
    };
    const Case cases[] = {
        {"gazing, breathing in", PlumiMood::gazing, late + 0.4, {}},
        {"gazing, breathing out", PlumiMood::gazing, late + 3.1, {}},
        {"gazing, blinking", PlumiMood::gazing, late + 5.55, {}},
        {"idle, its gesture", PlumiMood::idle, late + 1.2, {}},
        {"celebrating, sparkles and a heart", PlumiMood::celebrate, late + 0.7, {}},
        {"stretching", PlumiMood::stretching, late + 2.2, {}},
        {"part of a pixel over", PlumiMood::gazing, late + 1, {.x = 40.37, .y = 70.81}},
        {"a doubled display", PlumiMood::gazing, late + 1, {.side = 110, .scale = 2, .x = 30.25, .y = 50.5}},
        {"the break's size", PlumiMood::gazing, late + 2, {.side = 220, .x = 60, .y = 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlumiPose pose = live(c.mood, c.t);
        const Image expected = drawnDirectly(c.at, pose);
        FrameCache frames;
        const Image first = drawnFrom(frames, c.at, pose);
        const Image again = drawnFrom(frames, c.at, pose);
        EXPECT_EQ(frames.count(), 1u);
        EXPECT_EQ(frames.painted(), 1u);
        EXPECT_LE(largestDifference(first, expected), rounding);
        EXPECT_EQ(again.premultipliedRGBA(), first.premultipliedRGBA());
        // The mascot is there: the page alone differs a lot.
        EXPECT_GT(largestDifference(page(c.at), expected), 100);
    }
}

TEST(PlumiFrameCache, ABreathLaterThePosesComeBackFromTheCache) {
    // The break's mascot gazes with a 5.2-second breath; frames on the 30 a
    // second grid a breath apart carry the same pose but for rounding.
    const Placement at{.side = 220, .x = 60, .y = 100};
    FrameCache frames;
    std::vector<Image> first;
    for (int k = 0; k < 156; k += 13) first.push_back(drawnFrom(frames, at, live(PlumiMood::gazing, late + k / 30.0)));
    const std::size_t painted = frames.painted();
    EXPECT_EQ(painted, first.size());
    for (int k = 0; k < 156; k += 13) {
        const Image again = drawnFrom(frames, at, live(PlumiMood::gazing, late + (k + 156) / 30.0));
        EXPECT_EQ(again.premultipliedRGBA(), first[k / 13].premultipliedRGBA()) << k;
    }
    EXPECT_EQ(frames.painted(), painted);
    // A pose between them is not mistaken for one of them.
    const Image between = drawnFrom(frames, at, live(PlumiMood::gazing, late + 6.5 / 30.0));
    EXPECT_EQ(frames.painted(), painted + 1);
    EXPECT_LE(largestDifference(between, drawnDirectly(at, live(PlumiMood::gazing, late + 6.5 / 30.0))), 2);
}

TEST(PlumiFrameCache, AFullCacheKeepsWhatItHasAndServesAPoseThatStaysFromOnePicture) {
    const Placement at;
    FrameCache frames(3, 64u << 20);
    // The breath's trough: three poses, then the same three mirrored.
    for (int k = 0; k < 4; ++k) drawnFrom(frames, at, live(PlumiMood::gazing, late + k / 10.0));
    EXPECT_EQ(frames.count(), 3u);
    EXPECT_EQ(frames.painted(), 4u);
    // Seen once, a new pose takes no kept frame's place: the first ones are
    // still served.
    drawnFrom(frames, at, live(PlumiMood::gazing, late));
    EXPECT_EQ(frames.painted(), 4u);
    // A new pose that stays on screen while the window draws for something
    // else is painted once, and looks as drawn directly every time.
    const PlumiPose later = live(PlumiMood::gazing, late + 1.5);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LE(largestDifference(drawnFrom(frames, at, later), drawnDirectly(at, later)), 2);
        EXPECT_EQ(frames.painted(), 5u);
        EXPECT_EQ(frames.count(), 3u);
    }

    // The bytes bound the cache too: a budget below one frame keeps none.
    FrameCache tiny(100, 1000);
    drawnFrom(tiny, at, later);
    EXPECT_EQ(tiny.count(), 0u);
    EXPECT_EQ(tiny.bytes(), 0u);
}

TEST(PlumiFrameCache, ALongRunOfAnIdleMascotServesItsBreathFromPictures) {
    // An idle mascot at 30 frames a second, its poses on the grid of what
    // can be seen as a window draws them, from the instant its gesture
    // starts: the gesture, its blinks and the gesture again a breath phase
    // later are poses that hardly come back, and they come first. A cache
    // that keeps the first poses it meets fills with them and then paints
    // every breath afresh, for as long as the window stays open.
    const Placement at{.side = 60, .x = 20, .y = 30};
    const PlumiDay day = sampleDay();
    const double start = std::ceil(late / 12) * 12 - PlumiAnimator::idleOffset(day);
    const double visible = plumiVisibleMove(at.side, at.scale);
    const auto poseAt = [&](int frame) {
        const PlumiPose pose = PlumiAnimator::pose(PlumiMood::idle, day, start + frame / 30.0, 4, false, false,
                                                   PlumiJelly::plumi);
        return plumiSnappedPose(pose, visible);
    };
    ASSERT_NE(poseAt(0).gesture, PlumiGesture::still);
    FrameCache frames(60, 64u << 20);
    LayerCache layers(64, 64u << 20);
    Image image = page(at);
    const auto draw = [&](const PlumiPose& pose) {
        Canvas canvas(image);
        canvas.scale(at.scale, at.scale);
        canvas.translate(at.x, at.y);
        frames.draw(canvas, layers, at.side, sampleDay(), pose, true);
    };
    // Two minutes; the last breaths are counted.
    constexpr int frameCount = 120 * 30;
    constexpr int counted = 108 * 3;
    std::size_t breaths = 0, breathsPainted = 0;
    for (int k = 0; k < frameCount; ++k) {
        const PlumiPose pose = poseAt(k);
        const std::size_t before = frames.painted();
        draw(pose);
        if (k % 90 == 0)
            printf("DBG %d count=%zu painted=%zu g=%d\n", k, frames.count(), frames.painted(), int(pose.gesture));
        const bool onlyBreathing = pose.gesture == PlumiGesture::still &&
                                   pose.face == PlumiPose::Face::of(PlumiExpression::content);
        if (k >= frameCount - counted && onlyBreathing) {
            ++breaths;
            breathsPainted += frames.painted() - before;
        }
    }
    ASSERT_GT(breaths, 200u);
    EXPECT_EQ(breathsPainted, 0u);
    EXPECT_LE(frames.count(), 60u);
    // What is served looks as the pose drawn directly: the breath in,
    // held, and out.
    for (int k : {frameCount - 100, frameCount - 75, frameCount - 50}) {
        SCOPED_TRACE(k);
        const PlumiPose pose = poseAt(k);
        ASSERT_EQ(pose.gesture, PlumiGesture::still);
        const std::size_t before = frames.painted();
        Image served = page(at);
        Canvas canvas(served);
        canvas.translate(at.x, at.y);
        frames.draw(canvas, layers, at.side, day, pose, true);
        EXPECT_EQ(frames.painted(), before);
        Image direct = page(at);
        Canvas directly(direct);
        directly.translate(at.x, at.y);
        SoftPlumi::drawReusing(directly, layers, {at.side, at.side}, day, pose, true, {});
        // A picture's soft edges are rounded once more (see above); at this
        // small size a few pixels of the outline are over half-covered.
        EXPECT_LE(largestDifference(served, direct), 3);
    }
}

TEST(PlumiFrameCache, SparklesOverABreathAreDrawnOverTheBreathsPictures) {
    // A celebrating mascot's sparkles go round every 1.6 s over its 3.6 s
    // breath: whole poses come back only every 14.4 s, more than a cache
    // holds, and a window showing it would paint every frame afresh. Its
    // body is the breath's alone, kept; the props are painted over it.
    const Placement at{.side = 100, .x = 30, .y = 50};
    const PlumiDay day = sampleDay();
    const double visible = plumiVisibleMove(at.side, at.scale);
    const auto poseAt = [&](int frame) {
        return plumiSnappedPose(
            PlumiAnimator::pose(PlumiMood::celebrate, day, late + frame / 30.0, 30, false, false, PlumiJelly::plumi),
            visible);
    };
    ASSERT_TRUE(poseAt(0).sparkles.has_value());
    FrameCache frames(60, 64u << 20);
    LayerCache layers(64, 64u << 20);
    const auto drawn = [&](const PlumiPose& pose, bool cached) {
        Image image = page(at);
        Canvas canvas(image);
        canvas.translate(at.x, at.y);
        if (cached) {
            frames.draw(canvas, layers, at.side, day, pose, true);
        } else {
            SoftPlumi::drawReusing(canvas, layers, {at.side, at.side}, day, pose, true, {});
        }
        return image;
    };
    // A breath to fill the cache, then one more: only its blink, a breath
    // phase later than the first one's, is new.
    for (int k = 0; k < 108; ++k) drawn(poseAt(k), true);
    std::size_t newPaints = 0;
    for (int k = 108; k < 216; ++k) {
        SCOPED_TRACE(k);
        const PlumiPose pose = poseAt(k);
        const std::size_t before = frames.painted();
        const Image served = drawn(pose, true);
        if (pose.face != PlumiPose::Face::blink()) newPaints += frames.painted() - before;
        if (k % 27 == 0) {
            EXPECT_LE(largestDifference(served, drawn(pose, false)), 3);
        }
    }
    EXPECT_EQ(newPaints, 0u);
    // The props are there: the same body without them differs.
    PlumiPose bare = poseAt(216);
    bare.sparkles = bare.heart = std::nullopt;
    EXPECT_GT(largestDifference(drawn(poseAt(216), true), drawn(bare, true)), 100);
}

TEST(PlumiFrameCache, APoseWithPropsHasTheInkOfItsWholeDrawingWhetherItsBodyIsKeptOrNot) {
    // The ink of a pose with props is its kept body's united with the
    // props': as large as the whole drawing's, frame after frame.
    const Placement at{.side = 100, .x = 30, .y = 50};
    const PlumiDay day = sampleDay();
    const double visible = plumiVisibleMove(at.side, at.scale);
    FrameCache frames(60, 64u << 20);
    LayerCache layers(64, 64u << 20);
    std::size_t served = 0;
    for (int k = 0; k < 150; ++k) {
        SCOPED_TRACE(k);
        const PlumiPose pose = plumiSnappedPose(
            PlumiAnimator::pose(PlumiMood::celebrate, day, late + k / 30.0, 30, false, false, PlumiJelly::plumi),
            visible);
        const auto whole = plumiInk(day, pose, at.side, true);
        const auto ink = frames.ink(day, pose, at.side, true);
        ASSERT_TRUE(whole && ink);
        EXPECT_NEAR(ink->minX(), whole->minX(), 1e-9);
        EXPECT_NEAR(ink->minY(), whole->minY(), 1e-9);
        EXPECT_NEAR(ink->maxX(), whole->maxX(), 1e-9);
        EXPECT_NEAR(ink->maxY(), whole->maxY(), 1e-9);
        Image image = page(at);
        Canvas canvas(image);
        canvas.translate(at.x, at.y);
        const std::size_t before = frames.painted();
        frames.draw(canvas, layers, at.side, day, pose, true);
        if (frames.painted() == before) ++served;
    }
    // Most of them with the body served from a kept frame.
    EXPECT_GT(served, 30u);
}

TEST(PlumiFrameCache, AFramePaintedFromItsInksRecordingIsTheFrameDrawnAnew) {
    // A view asks for a pose's ink, then draws it: the picture is painted
    // from what working out the ink recorded. It must be the very picture
    // of the pose drawn, not of the pose whose ink was asked last.
    const Placement at{.side = 100, .scale = 2, .x = 30.3, .y = 50.6};
    const PlumiDay day = sampleDay();
    const auto poseAt = [&](int k) { return live(PlumiMood::celebrate, late + k / 30.0); };
    PlumiPose nearly = poseAt(3);
    nearly.breathe += 1e-8;
    struct Case {
        std::string name;
        PlumiPose asked;
        PlumiPose drawn;
    };
    {
        // Played back, the recording makes the very pixels the drawing does.
        SoftPlumi::ArtRecording recording;
        ASSERT_TRUE(plumiInk(day, poseAt(5), at.side, true, recording));
        Image replayed = page(at), drawn = page(at);
        LayerCache layers(64, 64u << 20);
        for (Image* image : {&replayed, &drawn}) {
            Canvas canvas(*image);
            canvas.scale(at.scale, at.scale);
            canvas.translate(at.x, at.y);
            if (image == &drawn) {
                SoftPlumi::drawReusing(canvas, layers, {at.side, at.side}, day, poseAt(5), true, {});
            } else {
                SoftPlumi::CachingCanvasArtSurface surface(canvas, layers);
                recording.replay(surface);
            }
        }
        EXPECT_EQ(largestDifference(replayed, drawn), 0);
        EXPECT_GT(largestDifference(replayed, page(at)), 100);
    }
    const std::vector<Case> cases = {
        {"the pose asked", poseAt(1), poseAt(1)},
        {"another pose", poseAt(1), poseAt(20)},
        {"a pose that draws the same but is not the same", poseAt(3), nearly},
        {"with props asked", poseAt(7),
         [&] {
             PlumiPose bare = poseAt(7);
             bare.sparkles = bare.heart = bare.hum = bare.zzz = std::nullopt;
             return bare;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameCache recorded(60, 64u << 20), fresh(60, 64u << 20);
        ASSERT_TRUE(recorded.ink(day, c.asked, at.side, true));
        const Image served = drawnFrom(recorded, at, c.drawn);
        EXPECT_EQ(recorded.painted(), 1u);
        EXPECT_EQ(largestDifference(served, drawnFrom(fresh, at, c.drawn)), 0);
    }
}

TEST(PlumiFrameCache, ANewSizeScaleOrPlaceDropsTheFramesOnlyOnceItStays) {
    struct Case {
        const char* name;
        Placement moved;
    };
    const Case cases[] = {
        {"size", {.side = 150}},
        {"display scale", {.side = 80, .scale = 2}},
        {"part of a pixel", {.x = 40.5}},
    };
    const PlumiPose pose = live(PlumiMood::gazing, late + 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameCache frames;
        drawnFrom(frames, {}, pose);
        ASSERT_EQ(frames.count(), 1u);
        // One frame elsewhere (a mascot zooming or sliding in) is drawn
        // directly and leaves the kept frames be.
        const Image once = drawnFrom(frames, c.moved, pose);
        EXPECT_EQ(frames.count(), 1u);
        EXPECT_EQ(frames.painted(), 2u);
        EXPECT_LE(largestDifference(once, drawnDirectly(c.moved, pose)), 2);
        // Staying there makes it the cache's new setting.
        const Image twice = drawnFrom(frames, c.moved, pose);
        EXPECT_EQ(frames.count(), 1u);
        EXPECT_EQ(frames.painted(), 3u);
        EXPECT_LE(largestDifference(twice, drawnDirectly(c.moved, pose)), 2);
    }
    // A whole pixel over keeps the frames: the picture moves with it.
    FrameCache frames;
    drawnFrom(frames, {}, pose);
    const Image over = drawnFrom(frames, {.x = 41, .y = 69}, pose);
    EXPECT_EQ(frames.painted(), 1u);
    EXPECT_LE(largestDifference(over, drawnDirectly({.x = 41, .y = 69}, pose)), 2);
}

TEST(PlumiFrameCache, PosesThatDrawDifferentlyAreNeverTheSame) {
    const PlumiPose base = live(PlumiMood::gazing, late + 1);
    struct Case {
        const char* name;
        void (*change)(PlumiPose&);
        bool same;
    };
    const Case cases[] = {
        {"rounding", [](PlumiPose& p) { p.breathe += 1e-9; }, true},
        {"a sway too small to draw", [](PlumiPose& p) { p.sway = 0.01; }, true},
        {"a sway that bends", [](PlumiPose& p) { p.sway = 0.03; }, false},
        {"a breath", [](PlumiPose& p) { p.breathe += 1e-4; }, false},
        {"a blink", [](PlumiPose& p) { p.face = PlumiPose::Face::blink(); }, false},
        {"a heart showing", [](PlumiPose& p) { p.heart = 0.2; }, false},
        {"a gesture", [](PlumiPose& p) { p.gesture = PlumiGesture::wave; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlumiPose other = base;
        other.sway = 0;
        PlumiPose changed = other;
        c.change(changed);
        EXPECT_EQ(SoftPlumi::drawsSame(other, changed), c.same);
    }
}

}  // namespace
}  // namespace plumi
