// Animated values and transitions, rendered off screen as frame strips at
// fixed times: the pixels must follow the curves and repeat on every run.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/View/AnimationFrames.hpp"
#include "ViewKitTestSupport.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;

namespace {

// Renders views at chosen times and measures the pixels or the layout against the animation
// curves. A strip keeps the view state between frames, so an animation starts when a later frame
// asks for another value than the one before it. Each test therefore needs a frame at rest first,
// and its frames must come in time order. Positions are recovered from the darkness of a black box
// on white, which makes fractions of a pixel measurable. The same setup then serves views that
// come and go.
const Time t0{800000000};

// Renders frames one after another with the view state a host keeps.
struct FrameStrip {
    // Holds what the animations remember from one frame to the next. A new strip starts with an
    // empty store, so its runs do not affect each other.
    ViewStateStore store;
    Environment env;
    std::vector<Image> frames;
    // The wait that the last layout asked for before its next frame; no value means that nothing
    // is moving.
    std::optional<double> lastInterval;

    // Lays out and draws one frame over white and keeps the picture. The returned reference points
    // into the vector, so it holds only until the next call, which may move the pictures.
    const Image& frame(const View& content, Size size, Time at) {
        View view = ZStack({Fill(Color::white()), content});
        // The pointer to the store goes into this frame's own environment and not into the member,
        // so a strip can be returned from a function without carrying a stale pointer.
        Environment e = rootEnvironment(env.with(viewStateKey, &store), at, 1);
        ViewLayout layout(view, size, at, sharedResources(), e);
        lastInterval = layout.frameInterval();
        Image image = Image::ofPoints(size, 1);
        Canvas canvas(image);
        layout.draw(canvas);
        sharedResources().endFrame();
        // The store is closed after layout and drawing, so that the next frame sees this one as
        // the past.
        store.endFrame();
        frames.push_back(std::move(image));
        return frames.back();
    }
};

// Where the dark box of `row` starts: the darkness centroid less half its width.
double boxLeft(const Image& image, int row, double width) {
    double sum = 0, weighted = 0;
    for (int x = 0; x < image.width(); ++x) {
        double d = 1 - image.pixel(x, row).red / 255.0;
        // Pixel centers lie at half positions. A box over pixels 40 to 49 has its centroid at 45,
        // and taking off half of its width of 10 gives 40.
        sum += d;
        weighted += d * (x + 0.5);
    }
    // The result is -1 when the row has no darkness. Just the red channel is read, so a pure red
    // view counts as white and does not disturb the measure.
    return sum > 0 ? weighted / sum - width / 2 : -1;
}

// How opaque a black box drawn over white is at a pixel.
double coverage(const Image& image, int x, int y) { return 1 - image.pixel(x, y).red / 255.0; }

View slidingBox(double x, std::optional<Animation> how) {
    // The key is the same in each frame, which is how a new value is recognized as a change of the
    // old one.
    return animated<double>("box", x, how,
                            [](const double& shown) {
                                return Fill(Color::black()).frame(FrameSpec{10, 10}).offset(shown, 0);
                            })
        .frame(FrameSpec{130, 10, Alignment::leading()});
}

bool sameImages(const std::vector<Image>& a, const std::vector<Image>& b) {
    // The counts are compared first, since the loop reads both lists at the same index.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].premultipliedRGBA() != b[i].premultipliedRGBA()) return false;
    }
    return true;
}

}  // namespace

TEST(AnimationCurves, ProgressFollowsTheCurveAndEndsExactly) {
    // The duration comes first and the two control points follow, so this is built apart from the
    // animation it is compared with.
    const Motion::Curve easeInOut{0.4, 0.42, 0, 0.58, 1};
    const Motion::Spring spring{0.3, 0.86};
    struct Case {
        const char* what;
        Animation animation;
        double t;
        double expected;
    } cases[] = {
        {"linear halfway", Animation::linear(0.4), 0.2, 0.5},
        {"linear before", Animation::linear(0.4), -1, 0},
        {"linear at the end", Animation::linear(0.4), 0.4, 1},
        {"linear zero length", Animation::linear(0), 0.001, 1},
        {"ease in out", Animation::easeInOut(0.4), 0.1, easeInOut.value(0.1)},
        {"ease in starts slow", Animation::easeIn(1), 0.5, Motion::Curve{1, 0.42, 0, 1, 1}.value(0.5)},
        {"ease out starts fast", Animation::easeOut(1), 0.5, Motion::Curve{1, 0, 0, 0.58, 1}.value(0.5)},
        {"spring", Animation::spring(spring), 0.2, spring.value(0.2)},
        {"spring settles exactly", Animation::spring(spring), spring.settleTime(), 1},
        {"delay holds the start", Animation::linear(1).delayed(0.5), 0.4, 0},
        {"delay shifts the curve", Animation::linear(1).delayed(0.5), 1, 0.5},
    };
    // With a delay of 0.5 on a one-second line, time 0.4 is still before the start and gives 0,
    // while time 1 is half a second in and gives 0.5.
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(c.animation.progress(c.t), c.expected) << c.what;
    // These two do not rely on the curve class, so they would notice if the two easings were
    // swapped in both places.
    EXPECT_LT(Animation::easeIn(1).progress(0.5), 0.5);
    EXPECT_GT(Animation::easeOut(1).progress(0.5), 0.5);
    EXPECT_DOUBLE_EQ(Animation::spring(spring).delayed(0.1).length(), 0.1 + spring.settleTime());
}

TEST(AnimatedValues, AFrameStripFollowsTheCurveAndRepeatsExactly) {
    const Animation how = Animation::easeInOut(0.4);
    const std::vector<double> times{0, 0.05, 0.1, 0.2, 0.3, 0.35, 0.45, 0.6};
    auto run = [&] {
        FrameStrip strip;
        // Without this frame the value 100 would be the first one seen, and there would be nothing
        // to animate from.
        strip.frame(slidingBox(0, how), {130, 10}, t0 - 0.1);  // at rest at 0
        EXPECT_FALSE(strip.lastInterval) << "nothing moves before the change";
        for (double t : times) {
            strip.frame(slidingBox(100, how), {130, 10}, t0 + t);
            // Frames are requested while the time is below the length of 0.4. If that went on
            // afterwards, a resting view would keep the host drawing.
            EXPECT_EQ(strip.lastInterval.has_value(), t < 0.4) << "frames requested at " << t;
        }
        return strip;
    };
    FrameStrip first = run();
    for (std::size_t i = 0; i < times.size(); ++i) {
        double expected = 100 * Motion::Curve{0.4, 0.42, 0, 0.58, 1}.value(times[i]);
        // The index is shifted by one because the first picture is the frame at rest. At 0.2, half
        // the length, the symmetric curve puts the box at 50.
        EXPECT_NEAR(boxLeft(first.frames[i + 1], 5, 10), expected, 0.02) << "at " << times[i];
    }
    EXPECT_TRUE(sameImages(first.frames, run().frames));
}

// Live frames of a value that steps on the thirtieths of a second show it as
// at the grid instant they fall in and ask for the next instant; a fixed
// clock (a recording) shows it at its own time.
TEST(AnimatedValues, ALiveSteppingValueMovesOnlyAtGridInstants) {
    const auto box = [](double x) {
        return animated<double>(
                   "box", x, Animation::linear(1),
                   [](const double& shown) {
                       return Fill(Color::black()).frame(FrameSpec{10, 10}).offset(shown, 0);
                   },
                   AnimationFrames{.liveStep = 1.0 / 30})
            .frame(FrameSpec{130, 10, Alignment::leading()});
    };
    // Grid instants fall on t0 + k/30; these times keep clear of them.
    const double started = 0.11, first = 0.51, second = 0.52;
    {
        FrameStrip live;
        live.frame(box(0), {130, 10}, t0);
        live.frame(box(100), {130, 10}, t0 + started);
        const double a = boxLeft(live.frame(box(100), {130, 10}, t0 + first), 5, 10);
        ASSERT_TRUE(live.lastInterval);
        // The wait is measured from the frame's own time: 0.533 - 0.51 is about 0.023 seconds,
        // less than a full step.
        EXPECT_NEAR(*live.lastInterval, 16.0 / 30 - first, 1e-6) << "the next frame at the next grid instant";
        live.frame(box(100), {130, 10}, t0 + second);
        // The start is not moved to the grid, only the shown time is: 0.5 - 0.11 = 0.39 of a
        // second, so the box stands at 39 and not at 40.
        EXPECT_NEAR(a, 100 * (15.0 / 30 - started), 0.5) << "as at the instant the frame falls in";
        EXPECT_TRUE(live.frames[2].premultipliedRGBA() == live.frames[3].premultipliedRGBA())
            << "the same within one instant";
        // This frame is at 1.12, and its grid instant 1.1 would give 99. The test asks for 100, so
        // a finished animation has to show its target and not the last grid value.
        const double end = boxLeft(live.frame(box(100), {130, 10}, t0 + started + 1.01), 5, 10);
        EXPECT_NEAR(end, 100, 0.5);
        EXPECT_FALSE(live.lastInterval) << "at rest it asks for no frames";
    }
    {
        FrameStrip recorded;
        // Must be called before each frame, because the clock is a fixed value and does not
        // advance by itself.
        const auto clockAt = [&](Time now) {
            recorded.env = Environment{}.with(fixedClockKey, std::optional<FixedClock>(FixedClock{now, t0}));
        };
        clockAt(t0);
        recorded.frame(box(0), {130, 10}, t0);
        clockAt(t0 + started);
        recorded.frame(box(100), {130, 10}, t0 + started);
        clockAt(t0 + first);
        const double a = boxLeft(recorded.frame(box(100), {130, 10}, t0 + first), 5, 10);
        clockAt(t0 + second);
        const double b = boxLeft(recorded.frame(box(100), {130, 10}, t0 + second), 5, 10);
        // With the fixed clock the two frames differ: 0.40 and 0.41 of a second after the start
        // give 40 and 41.
        EXPECT_NEAR(a, 100 * (first - started), 0.5);
        EXPECT_NEAR(b, 100 * (second - started), 0.5);
    }
}

TEST(AnimatedValues, ANewTargetStartsFromThePresentedValue) {
    const Animation how = Animation::linear(1);
    FrameStrip strip;
    strip.frame(slidingBox(0, how), {130, 10}, t0);
    strip.frame(slidingBox(100, how), {130, 10}, t0 + 0.1);
    strip.frame(slidingBox(100, how), {130, 10}, t0 + 0.5);
    EXPECT_NEAR(boxLeft(strip.frames.back(), 5, 10), 40, 0.02);
    // Turned back halfway: no jump, then back to 0 over a second.
    strip.frame(slidingBox(0, how), {130, 10}, t0 + 0.5);
    EXPECT_NEAR(boxLeft(strip.frames.back(), 5, 10), 40, 0.02);
    strip.frame(slidingBox(0, how), {130, 10}, t0 + 1.0);
    // The way back takes its full second from the moment of the turn, although just 40 is left to
    // cover. Half a second later the box is therefore at 20.
    EXPECT_NEAR(boxLeft(strip.frames.back(), 5, 10), 20, 0.02);
    strip.frame(slidingBox(0, how), {130, 10}, t0 + 1.5);
    EXPECT_NEAR(boxLeft(strip.frames.back(), 5, 10), 0, 0.02);
    EXPECT_FALSE(strip.lastInterval);
}

TEST(AnimatedValues, WithoutAnAnimationOrStateTheTargetShowsAtOnce) {
    FrameStrip strip;
    strip.frame(slidingBox(0, std::nullopt), {130, 10}, t0);
    strip.frame(slidingBox(70, std::nullopt), {130, 10}, t0 + 0.1);
    EXPECT_NEAR(boxLeft(strip.frames.back(), 5, 10), 70, 0.02);
    EXPECT_FALSE(strip.lastInterval);
    // Off screen without a state store: the value as given.
    Image still = render(ZStack({Fill(Color::white()), slidingBox(30, Animation::linear(1))}), {130, 10}, 1, t0, {},
                         &sharedResources());
    EXPECT_NEAR(boxLeft(still, 5, 10), 30, 0.02);
}

TEST(AnimatedValues, ASpringOvershootsAndTheFixedClockDrivesIt) {
    // The second number is lower than in the spring tested above, and this one is expected to
    // swing past its target.
    const Motion::Spring bouncy{0.34, 0.48};
    FrameStrip strip;
    auto at = [&](double target, double t) {
        // The start of the animation is also taken from this clock, as the frames are drawn at the
        // same t0 throughout.
        strip.env = Environment{}.with(fixedClockKey, std::optional<FixedClock>(FixedClock{t0 + t, t0}));
        // The frame's own time stays put: the fixed clock alone moves it.
        return boxLeft(strip.frame(slidingBox(target, Animation::spring(bouncy)), {130, 10}, t0), 5, 10);
    };
    // Shows the box at rest first; the loop then begins at the same time 0 with the new target.
    at(0, 0);
    double peak = 0;
    for (double t = 0; t < 0.6; t += 0.02) {
        double x = at(100, t);
        // The position is compared without limiting it to the target, so cutting the spring off at
        // 100 would fail here as well as at the peak.
        EXPECT_NEAR(x, 100 * bouncy.value(t), 0.05) << t;
        peak = std::max(peak, x);
    }
    EXPECT_GT(peak, 102);  // past the target on the way
    EXPECT_NEAR(at(100, bouncy.settleTime()), 100, 0.02);
}

TEST(AnimatedValues, ScopedKeysKeepSiblingsApart) {
    FrameStrip strip;
    auto two = [](double a, double b) {
        // Both boxes animate under the same key. Without the two scopes they would share one
        // state, and the change of the first would reach the second.
        return VStack(VStackSpec{.spacing = 0}, {slidingBox(a, Animation::linear(1)).idScope("first"),
                                                 slidingBox(b, Animation::linear(1)).idScope("second")});
    };
    strip.frame(two(0, 0), {130, 20}, t0);
    strip.frame(two(100, 0), {130, 20}, t0 + 0.5);
    strip.frame(two(100, 0), {130, 20}, t0 + 1);
    EXPECT_NEAR(boxLeft(strip.frames.back(), 5, 10), 50, 0.02);
    // Row 15 runs through the second box, which was never given a new target and must not have
    // moved.
    EXPECT_NEAR(boxLeft(strip.frames.back(), 15, 10), 0, 0.02);
}

namespace {

// The black card is a button, so that clicks can be tested too. The red view behind it shows how
// much room the card takes, and it keeps its pixels out of the darkness measures.
View card(bool shown, const Transition& transition, Animation how) {
    View content = shown ? View(Button(
                               "card", [] {}, Fill(Color::black()).frame(FrameSpec{20, 20})))
                         : View();
    // The transition view is present even when the card is not. It holds the place where a leaving
    // card can still be shown after its content is gone.
    return HStack(HStackSpec{.spacing = 0}, {TransitionView("card", content, transition, how),
                                             Fill(Color::rgb(0xFF0000)).frame(FrameSpec{10, 20}).id("after")})
        .frame(FrameSpec{60, 20, Alignment::leading()});
}

}  // namespace

TEST(Transitions, AFadeInAndOutFollowsTheCurveAndKeepsItsSlotWhileLeaving) {
    const Animation how = Animation::easeInOut(0.3);
    const Motion::Curve curve{0.3, 0.42, 0, 0.58, 1};
    auto run = [&] {
        FrameStrip strip;
        // Starts without the card, so that its later appearance is a change and is animated.
        strip.frame(card(false, Transition::opacity(), how), {60, 20}, t0);
        EXPECT_EQ(boxLeft(strip.frames.back(), 2, 0), -1) << "nothing before it comes";
        for (double t : {0.0, 0.1, 0.2, 0.3}) {
            strip.frame(card(true, Transition::opacity(), how), {60, 20}, t0 + 1 + t);
            // The tolerance is one and a half steps of an 8-bit color, enough for rounding in the
            // blend.
            EXPECT_NEAR(coverage(strip.frames.back(), 10, 10), curve.value(t), 1.5 / 255) << "arriving " << t;
        }
        for (double t : {0.0, 0.1, 0.2}) {
            // The card arrived fully by 1.3, so leaving begins at full opacity and runs the same
            // curve downwards.
            strip.frame(card(false, Transition::opacity(), how), {60, 20}, t0 + 2 + t);
            EXPECT_NEAR(coverage(strip.frames.back(), 10, 10), 1 - curve.value(t), 1.5 / 255) << "leaving " << t;
            // The leaving card keeps its place: the red view stays after it.
            EXPECT_EQ(strip.frames.back().pixel(25, 10).green, 0) << t;
        }
        // At 0.35 the fade of 0.3 is over, so the place is given up and no more frames are
        // requested.
        strip.frame(card(false, Transition::opacity(), how), {60, 20}, t0 + 2.35);
        EXPECT_FALSE(strip.lastInterval);
        EXPECT_EQ(strip.frames.back().pixel(5, 10).blue, 0) << "gone: the red view moved into its place";
        return strip;
    };
    EXPECT_TRUE(sameImages(run().frames, run().frames));
}

TEST(Transitions, CombinedAndAsymmetricTransitions) {
    // Comes in sliding 20 down and growing from half; leaves by fading.
    const Transition transition = Transition::asymmetric(Transition::offset(0, 20).combined(Transition::scale(0.5)),
                                                         Transition::opacity());
    const Animation how = Animation::linear(1);
    FrameStrip strip;
    // Builds a layout without drawing it. The caller has to close the store after each one, or the
    // next layout would not see it as an earlier frame.
    auto frameAt = [&](bool shown, double t) {
        return ViewLayout(ZStack({card(shown, transition, how)}), {60, 20}, t0 + t, sharedResources(),
                          rootEnvironment(Environment{}.with(viewStateKey, &strip.store), t0 + t, 1));
    };
    {
        auto l = frameAt(false, 0);
        strip.store.endFrame();
    }
    {
        auto l = frameAt(true, 1.5);
        strip.store.endFrame();
    }
    {
        ViewLayout l = frameAt(true, 2);
        strip.store.endFrame();
        auto inspected = l.find("card");
        ASSERT_TRUE(inspected);
        EXPECT_EQ(inspected->frame, (Rect{0, 0, 20, 20}));  // layout unchanged
        // Halfway (0.5 s of 1): 10 down, at three quarters of its size.
        EXPECT_NEAR(inspected->visualFrame.width, 15, 1e-9);
        EXPECT_NEAR(inspected->visualFrame.midY(), 20, 1e-9);
        EXPECT_DOUBLE_EQ(inspected->opacity, 1);
        EXPECT_TRUE(l.controlAt({10, 15}));  // a coming view takes clicks
    }
    {
        // This first frame without the card starts the leaving; a quarter of a second later the
        // linear fade is at 0.75.
        ViewLayout l = frameAt(false, 3);
        strip.store.endFrame();
        ViewLayout later = frameAt(false, 3.25);
        strip.store.endFrame();
        auto inspected = later.find("card");
        ASSERT_TRUE(inspected);
        EXPECT_EQ(inspected->visualFrame, (Rect{0, 0, 20, 20}));  // it only fades out
        EXPECT_NEAR(inspected->opacity, 0.75, 1e-9);
        // The card is still visible at this point but takes no clicks, so a view on its way out
        // cannot be pressed by accident.
        EXPECT_FALSE(later.controlAt({10, 10}));
    }
}

TEST(Transitions, ReduceMotionKeepsOnlyTheFade) {
    const Transition transition = Transition::offset(40, 0).combined(Transition::opacity());
    FrameStrip strip;
    // The setting is put in the strip's environment and so applies to each frame that follows.
    strip.env = Environment{}.with(reduceMotionKey, true);
    strip.frame(card(false, transition, Animation::linear(1)), {60, 20}, t0);
    strip.frame(card(true, transition, Animation::linear(1)), {60, 20}, t0 + 1);
    strip.frame(card(true, transition, Animation::linear(1)), {60, 20}, t0 + 1.5);
    EXPECT_NEAR(coverage(strip.frames.back(), 10, 10), 0.5, 1.5 / 255);  // in place, half faded
    // The offset would have left the card 20 to the right at half time. An even fade does not
    // shift the centroid, so the measure of position holds at half opacity.
    EXPECT_NEAR(boxLeft(strip.frames.back(), 2, 20), 0, 0.05);
}
