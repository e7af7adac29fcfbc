// Frames drawn only where something moves: a frame clock tick with nothing
// but time passed redraws the animating views' areas over the last frame's
// pixels, and must give exactly the picture a whole frame gives.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "Platform/Host/FrameDrawing.hpp"
#include "ViewKitTestSupport.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;

namespace {

constexpr Size windowSize{400, 300};
const Time start{800000000};

// A host's frames: the buffer, the last layout and the view state it keeps.
struct Frames {
    FrameBuffer buffer;
    std::unique_ptr<ViewLayout> layout;
    ViewStateStore state;
    bool lastPartial = false;

    void draw(const View& view, Time at, bool onlyTimePassed) {
        BufferedFrame frame = drawViewFrame(buffer, onlyTimePassed ? layout.get() : nullptr, view, windowSize, 2, at,
                                            Environment{}, state, sharedResources());
        layout = std::move(frame.layout);
        lastPartial = frame.partial;
    }
};

// A still page (a fill, a dot grid, words) under a view that moves.
View overStillGround(View moving) {
    View grid = CanvasView([](Canvas& canvas, Size size) {
        for (double y = 8; y < size.height; y += 16)
            for (double x = 8; x < size.width; x += 16)
                canvas.fill(Path::ellipse({x - 1.5, y - 1.5, 3, 3}), Color::rgb(0x6070A0));
    });
    View words = Text("Rest your eyes for a moment").foregroundColor(Color::rgb(0x202020));
    return ZStack({Fill(Color::rgb(0xF4EEE2)), grid,
                   VStack({words, std::move(moving), Text("Look far away")})});
}

// A dot that slides and turns with time, under a blurred shadow.
View slidingDot() {
    return TimelineView(TimelineSpec{}, [](Time t) {
        const double s = t - start;
        return ShapeView(ViewShape::roundedRectangle(6), Color::rgb(0x3C8D5A))
            .frame(FrameSpec{30, 30})
            .rotationEffect(40 * s)
            .offset(20 * std::sin(3 * s), 0)
            .shadow(ShadowSpec{.radius = 8, .y = 4});
    });
}

// A bar whose height grows by a step each second, pushing the words below it.
View growingBar() {
    return TimelineView(TimelineSpec{}, [](Time t) {
        return Fill(Color::rgb(0xC05030)).frame(FrameSpec{60, 10 + 10 * std::floor(t - start)});
    });
}

// A label that changes each second inside a stepped timeline, with a dot
// that moves on its own beside it.
View steppedLabel() {
    return TimelineView({.minimumInterval = 1, .steppedFrom = start}, [](Time step) {
        return HStack({Text("left " + std::to_string(int(std::lround(10 - (step - start))))), slidingDot()});
    });
}

struct Case {
    std::string name;
    std::function<View()> moving;
    std::vector<double> times;     // seconds after the start; the first frame is whole
    std::vector<bool> partial;     // whether each later frame may draw only parts
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class LiveFrames : public ::testing::TestWithParam<Case> {};

TEST_P(LiveFrames, APartialFrameIsExactlyTheWholeFrame) {
    const Case& c = GetParam();
    const View view = overStillGround(c.moving());
    Frames live, whole;
    for (std::size_t i = 0; i < c.times.size(); ++i) {
        const Time at = start + c.times[i];
        live.draw(view, at, i > 0);
        whole.draw(view, at, false);
        SCOPED_TRACE("frame at " + std::to_string(c.times[i]) + " s");
        if (i > 0) {
            EXPECT_EQ(live.lastPartial, bool(c.partial[i - 1]));
        }
        if (live.lastPartial) {
            EXPECT_LT(live.buffer.drawnShare(), 0.35);
        }
        const Image a = *live.buffer.picture();
        const Image b = *whole.buffer.picture();
        ASSERT_EQ(a.premultipliedRGBA(), b.premultipliedRGBA());
        // What the window gets covers every pixel that changed.
        EXPECT_EQ(live.buffer.damage().empty(), whole.buffer.damage().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Motion, LiveFrames,
    ::testing::Values(
        Case{"SlidingDot", slidingDot, {0, 0.1, 0.15, 0.4, 0.41, 1.2}, {true, true, true, true, true}},
        // Within a second the bar keeps its size; a new size moves the words
        // below it, which do not animate: the whole frame is drawn.
        Case{"GrowingBar", growingBar, {0.1, 0.5, 1.2, 1.3, 2.4}, {true, false, true, false}},
        // Between steps only the dot is drawn; at a step the label is too.
        Case{"SteppedLabel", steppedLabel, {0.1, 0.3, 0.6, 1.05, 1.5, 3.2}, {true, true, true, true, true}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(LiveFrameAreas, OnlyWhatAnimatesIsRedrawnAndSent) {
    const View view = overStillGround(slidingDot());
    Frames frames;
    frames.draw(view, start, false);
    frames.draw(view, start + 0.2, true);
    ASSERT_TRUE(frames.lastPartial);
    // The dot and its shadow, where it was and where it is: a small part of the window.
    EXPECT_GT(frames.buffer.drawnShare(), 0);
    EXPECT_LT(frames.buffer.drawnShare(), 0.1);
    ASSERT_FALSE(frames.buffer.damage().empty());
    for (const Rect& r : frames.buffer.damage()) {
        // Around the middle, where the dot slides, never at the page's corners.
        EXPECT_GT(r.maxX(), 120) << r;
        EXPECT_LT(r.minX(), 280) << r;
    }
}

TEST(LiveFrameAreas, AStillSteppedTimelineNeedsNoRedrawBetweenSteps) {
    const View view = overStillGround(
        TimelineView({.minimumInterval = 1, .steppedFrom = start}, [](Time step) {
            return Text("left " + std::to_string(int(std::lround(10 - (step - start)))));
        }));
    Frames frames;
    frames.draw(view, start + 0.1, false);
    // The next frame is asked for when the next step comes.
    ASSERT_TRUE(frames.layout->frameInterval());
    EXPECT_NEAR(*frames.layout->frameInterval(), 0.9, 1e-6);
    frames.draw(view, start + 0.5, true);
    EXPECT_TRUE(frames.lastPartial);
    EXPECT_EQ(frames.buffer.drawnShare(), 0);
    EXPECT_TRUE(frames.buffer.damage().empty());
    frames.draw(view, start + 1.01, true);
    EXPECT_FALSE(frames.buffer.damage().empty());
}

}  // namespace
