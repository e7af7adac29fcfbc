#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "LivingMascotSupport.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/SoftPlumiGrow.hpp"
#include "Tamboro/Plumi/SoftPlumiLayerCache.hpp"

namespace plumi {
namespace {

using namespace plumi::testing;
using platform::Canvas;
using platform::Image;
using SoftPlumi::LayerCache;

// One frame as a living mascot draws it.
struct Frame {
    PlumiDay day = sampleDay();
    PlumiPose pose;
    double side = 160;
    double scale = 1;
    bool sticker = true;
};

Image drawn(const Frame& f, LayerCache* cache) {
    Image image = Image::ofPoints({f.side * 1.5, f.side * 1.6}, f.scale);
    Canvas canvas(image);
    canvas.translate(f.side / 4, f.side * 0.45);
    if (cache) SoftPlumi::drawReusing(canvas, *cache, {f.side, f.side}, f.day, f.pose, f.sticker, {});
    else SoftPlumi::draw(canvas, {f.side, f.side}, f.day, f.pose, f.sticker, {});
    return image;
}

PlumiPose with(void (*change)(PlumiPose&)) {
    PlumiPose pose;
    change(pose);
    return pose;
}

TEST(PlumiLayerCache, AKeptPictureNeverShowsAnotherFrame) {
    struct Case {
        const char* name;
        Frame before;
        Frame after;
    };
    const Frame plain;
    const Case cases[] = {
        {"day", plain, {.day = sampleDay(PlumiBase::blackSesame)}},
        {"paws not yet shown", plain, {.day = sampleDay(PlumiBase::sakura, PlumiPersonality::playful, 1)}},
        {"size", plain, {.side = 120}},
        {"device scale", plain, {.scale = 2}},
        {"sticker", plain, {.sticker = false}},
        {"puffed up", plain, {.pose = with([](PlumiPose& p) { p.puff = 1; })}},
        {"jelly bend", plain, {.pose = with([](PlumiPose& p) { p.sway = 5; })}},
        {"hug", plain, {.pose = with([](PlumiPose& p) { p.hug = true; })}},
        {"wave", plain, {.pose = with([](PlumiPose& p) { p.gesture = PlumiGesture::wave, p.progress = 0.4; })}},
        {"headset", plain, {.pose = with([](PlumiPose& p) { p.headset = true; })}},
        {"keyboard", plain, {.pose = with([](PlumiPose& p) { p.keyboard = true, p.breathe = 0.7; })}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerCache warm(64, 64u << 20);
        const Image first = drawn(c.before, &warm);
        const Image second = drawn(c.after, &warm);
        LayerCache fresh(64, 64u << 20);
        const Image expected = drawn(c.after, &fresh);
        if (c.before.side == c.after.side && c.before.scale == c.after.scale) {
            EXPECT_NE(first.premultipliedRGBA(), expected.premultipliedRGBA());
        }
        EXPECT_EQ(second.premultipliedRGBA(), expected.premultipliedRGBA());
        // And the earlier frame still comes back as it was.
        EXPECT_EQ(drawn(c.before, &warm).premultipliedRGBA(), first.premultipliedRGBA());
    }
}

TEST(PlumiLayerCache, BreathingAndFaceChangesKeepThePictures) {
    LayerCache cache(64, 64u << 20);
    Frame f;
    drawn(f, &cache);
    const std::size_t painted = cache.painted();
    for (int i = 0; i < 12; ++i) {
        f.pose.breathe = std::sin(i * 0.5);
        f.pose.lean = 0.3 * std::cos(i * 0.4);
        f.pose.look = 0.5;
        f.pose.lids = i % 4 == 0 ? 0.1 : 1;
        f.pose.talk = 0.6;
        drawn(f, &cache);
    }
    EXPECT_GT(painted, 0u);
    EXPECT_EQ(cache.painted(), painted);
}

TEST(PlumiLayerCache, StaysWithinItsBounds) {
    const PlumiBase bases[] = {PlumiBase::plain, PlumiBase::sakura, PlumiBase::isobe, PlumiBase::ramune,
                               PlumiBase::kuri};
    LayerCache fewPictures(3, 64u << 20);
    for (PlumiBase base : bases) drawn({.day = sampleDay(base)}, &fewPictures);
    EXPECT_EQ(fewPictures.count(), 3u);
    EXPECT_GT(fewPictures.painted(), 5u);

    LayerCache fewBytes(1000, 100u << 10);
    for (PlumiBase base : bases) drawn({.day = sampleDay(base)}, &fewBytes);
    EXPECT_LE(fewBytes.bytes(), 100u << 10);
    EXPECT_GE(fewBytes.count(), 1u);
    // A picture larger than the whole budget is drawn and not kept.
    LayerCache tiny(100, 1000);
    const Image once = drawn({}, &tiny);
    EXPECT_EQ(tiny.count(), 0u);
    LayerCache fresh(64, 64u << 20);
    EXPECT_EQ(once.premultipliedRGBA(), drawn({}, &fresh).premultipliedRGBA());
}

TEST(PlumiLayerCache, ClearedLetsGoOfEveryPictureAndPaintsTheSameOnesAgain) {
    LayerCache cache(64, 64u << 20);
    const Image before = drawn({}, &cache);
    const std::size_t kept = cache.count();
    const std::size_t painted = cache.painted();
    ASSERT_GT(kept, 0u);
    cache.clear();
    EXPECT_EQ(cache.count(), 0u);
    EXPECT_EQ(cache.bytes(), 0u);
    EXPECT_EQ(drawn({}, &cache).premultipliedRGBA(), before.premultipliedRGBA());
    EXPECT_EQ(cache.count(), kept);
    EXPECT_EQ(cache.painted(), 2 * painted) << "the layers were not painted again";
}

// How far a frame drawn through a fresh layer cache lies from the same frame
// drawn directly, over every channel value; both pictures are kept to look at.
struct Apart {
    std::size_t values = 0;  // 0 when the two differ in size
    double total = 0;        // the sum of the differences
    std::size_t off = 0;     // values more than 2 levels apart
    std::size_t far = 0;     // values more than 96 levels apart
};

Apart drawnBothWays(const Frame& f, const std::filesystem::path& folder, const std::string& prefix, int index) {
    LayerCache cache(64, 64u << 20);
    const Image reused = drawn(f, &cache);
    const Image direct = drawn(f, nullptr);
    reused.writePNG(folder / (prefix + "reused-" + std::to_string(index) + ".png"));
    direct.writePNG(folder / (prefix + "direct-" + std::to_string(index) + ".png"));
    const auto a = reused.premultipliedRGBA(), b = direct.premultipliedRGBA();
    Apart apart;
    if (a.size() != b.size()) return apart;
    apart.values = a.size();
    for (std::size_t i = 0; i < a.size(); ++i) {
        const int d = std::abs(int(a[i]) - int(b[i]));
        apart.total += d;
        apart.off += d > 2;
        apart.far += d > 96;
    }
    return apart;
}

// Placing a picture resamples it: the edges of the outline and body may move
// by a fraction of a pixel, nothing more.
TEST(PlumiLayerCache, LooksLikeTheMascotDrawnDirectly) {
    const auto folder = testsupport::rendersFolder("layer-cache-renders");
    const Frame frames[] = {
        {.side = 220},
        {.day = sampleDay(PlumiBase::blackSesame),
         .pose = with([](PlumiPose& p) { p.breathe = 0.8, p.lean = 0.4; }),
         .side = 112,
         .scale = 2},
        {.day = sampleDay(PlumiBase::ramune), .pose = with([](PlumiPose& p) { p.puff = 1, p.sway = 4; }), .side = 160},
    };
    int index = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(index);
        const Apart apart = drawnBothWays(f, folder, "", index++);
        ASSERT_GT(apart.values, 0u);
        EXPECT_LT(apart.total / double(apart.values), 1.0);
        // Only a few edge pixels differ by more than a shade.
        EXPECT_LT(apart.far, apart.values / 400);
    }
}

// A living frame fills the cut of the body and the paws as grown outlines
// and places each item's cut as one picture: at every size the app shows a
// moving mascot, nearly every pixel matches the frame drawn directly, and
// the rest lie on edges a fraction of a pixel apart.
TEST(PlumiLayerCache, LivingFramesKeepTheStickerCutOfTheDirectDrawing) {
    const auto folder = testsupport::rendersFolder("layer-cache-renders");
    const auto moving = [](PlumiPose& p) {
        p.gesture = PlumiGesture::wave, p.progress = 0.45, p.sway = 5, p.sag = 2, p.lean = 0.3, p.breathe = 0.6;
    };
    const auto hugging = [](PlumiPose& p) { p.hug = true, p.headset = true, p.sway = -3, p.breathe = 0.2; };
    const Frame frames[] = {
        {.day = sampleDay(PlumiBase::blackSesame), .pose = with(moving), .side = 60},
        {.day = sampleDay(PlumiBase::ramune), .pose = with(hugging), .side = 88, .scale = 2},
        {.day = sampleDay(PlumiBase::sakura), .pose = with(moving), .side = 112},
        {.day = sampleDay(PlumiBase::isobe), .pose = with(hugging), .side = 112, .scale = 2},
        {.day = sampleDay(PlumiBase::blackSesame), .pose = with(hugging), .side = 200},
    };
    int index = 0;
    for (const Frame& f : frames) {
        SCOPED_TRACE(index);
        const Apart apart = drawnBothWays(f, folder, "living-", index++);
        ASSERT_GT(apart.values, 0u);
        EXPECT_LT(apart.off, apart.values / 40);
        EXPECT_LT(apart.far, apart.values / 2000);
    }
}

// The sticker cut around a body is filled as the body's outline grown by
// half the cut's width: every point of it lies that far from the outline.
TEST(PlumiLayerCache, GrownOutlineKeepsItsDistance) {
    using platform::Path;
    using platform::Point;
    Path square;
    square.moveTo({0, 0}), square.lineTo({10, 0}), square.lineTo({10, 10}), square.lineTo({0, 10}), square.close();
    Path backwards;
    backwards.moveTo({0, 0}), backwards.lineTo({0, 10}), backwards.lineTo({10, 10}), backwards.lineTo({10, 0}),
        backwards.close();
    const Path circle = Path::ellipse({0, 0, 10, 10});
    // Distance from the square or from the circle's centre, less the radius.
    const auto fromSquare = [](Point p) {
        const double dx = std::max({0.0, -p.x, p.x - 10}), dy = std::max({0.0, -p.y, p.y - 10});
        return std::hypot(dx, dy);
    };
    const auto fromCircle = [](Point p) { return std::hypot(p.x - 5, p.y - 5) - 5; };
    struct Case {
        const char* name;
        Path path;
        double (*distance)(Point);
    };
    const Case cases[] = {
        {"square", square, +fromSquare}, {"backwards", backwards, +fromSquare}, {"circle", circle, +fromCircle}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto grown = SoftPlumi::grownOutline(c.path, 3, 0.01);
        ASSERT_TRUE(grown);
        const auto box = grown->controlBounds();
        EXPECT_NEAR(box.x, -3, 0.02);
        EXPECT_NEAR(box.width, 16, 0.04);
        for (const auto& e : grown->elements())
            if (e.verb != platform::PathVerb::close) {
                EXPECT_NEAR(c.distance(e.points[0]), 3, 0.02);
            }
    }

    // Anything but one closed outline is left to the real stroke.
    Path open;
    open.moveTo({0, 0}), open.lineTo({10, 0}), open.lineTo({10, 10});
    Path two = square;
    two.addEllipse({20, 20, 5, 5});
    for (const Path& p : {open, two, Path()}) EXPECT_FALSE(SoftPlumi::grownOutline(p, 3, 0.01));
    EXPECT_FALSE(SoftPlumi::grownOutline(square, 0, 0.01));
}

// An outline with inward corners (a notch, a waist, a deep cut narrower than
// the stroke) grows too: filled by the non-zero rule, it covers exactly the
// points within the radius of the outline's inside, nothing beyond.
TEST(PlumiLayerCache, GrownOutlineCoversItsDistanceAroundInwardCorners) {
    using platform::Path;
    using platform::Point;
    const auto polygon = [](std::initializer_list<Point> points, bool reversed) {
        std::vector<Point> v(points);
        if (reversed) std::reverse(v.begin(), v.end());
        Path p;
        p.moveTo(v.front());
        for (std::size_t i = 1; i < v.size(); ++i) p.lineTo(v[i]);
        p.close();
        return std::pair{p, v};
    };
    // Winding number of `p` around the closed polyline `ring`.
    const auto winding = [](const std::vector<Point>& ring, Point p) {
        int w = 0;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point a = ring[i], b = ring[(i + 1) % ring.size()];
            const double side = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
            if (a.y <= p.y && b.y > p.y && side > 0) ++w;
            if (a.y > p.y && b.y <= p.y && side < 0) --w;
        }
        return w;
    };
    const auto distance = [&](const std::vector<Point>& ring, Point p) {
        if (winding(ring, p) != 0) return 0.0;
        double best = INFINITY;
        for (std::size_t i = 0; i < ring.size(); ++i) {
            const Point a = ring[i], b = ring[(i + 1) % ring.size()];
            const Point d = b - a;
            const double t = std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / (d.x * d.x + d.y * d.y), 0.0, 1.0);
            best = std::min(best, std::hypot(p.x - a.x - d.x * t, p.y - a.y - d.y * t));
        }
        return best;
    };
    struct Case {
        const char* name;
        std::initializer_list<Point> points;
    };
    const Case cases[] = {
        {"notch", {{0, 0}, {10, 0}, {5, 3}, {10, 10}, {0, 10}}},
        {"waist", {{0, 0}, {10, 0}, {9, 5}, {10, 10}, {0, 10}, {1, 5}}},
        {"deep cut", {{0, 0}, {4, 0}, {5, 8}, {6, 0}, {10, 0}, {10, 10}, {0, 10}}},
    };
    for (const Case& c : cases)
        for (bool reversed : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (reversed ? " backwards" : ""));
            const auto [path, ring] = polygon(c.points, reversed);
            const auto grown = SoftPlumi::grownOutline(path, 3, 0.01);
            ASSERT_TRUE(grown);
            std::vector<Point> outline;
            for (const auto& e : grown->elements())
                if (e.verb != platform::PathVerb::close) outline.push_back(e.points[0]);
            int wrong = 0;
            for (double y = -4.05; y < 14.5; y += 0.1)
                for (double x = -4.05; x < 14.5; x += 0.1) {
                    const double d = distance(ring, {x, y});
                    if (std::abs(d - 3) < 0.02) continue;
                    if ((winding(outline, {x, y}) != 0) != (d < 3)) ++wrong;
                }
            EXPECT_EQ(wrong, 0);
        }
}

}  // namespace
}  // namespace plumi
