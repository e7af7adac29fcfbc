// The running break screen as its window draws it frame after frame: only
// what moves between the countdown's seconds, and exactly the picture a
// whole frame gives at every instant.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "BreakScreen/BreakScreenSupport.hpp"
#include "Platform/Host/FrameDrawing.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"

using namespace plumi;
using platform::Environment;
using platform::FixedClock;

namespace {

constexpr platform::Size liveScreenSize{1280, 800};

// One window's frames of its own break screen: the app, the view, the
// buffer and the last layout.
struct BreakFrames {
    breaktest::Stage stage;
    Time start;
    std::unique_ptr<BreakView> view;
    platform::View body;
    platform::FrameBuffer buffer;
    std::unique_ptr<platform::ViewLayout> layout;
    platform::ViewStateStore state;
    bool partial = false;

    explicit BreakFrames(bool primary) {
        stage.startBreak(BreakKind::short_, 20);
        start = stage.world.clock;
        view = std::make_unique<BreakView>(stage.model(), primary, BreakView::settled());
        body = view->body();
    }

    // Frames of a window on the screen read no fixed clock: the ring's arc
    // then glides on the mascot's grid, its face placed from a picture.
    bool liveClock = false;

    Environment environment(Time now) const {
        if (liveClock) return {};
        return Environment{}.with(platform::fixedClockKey, std::optional<FixedClock>(FixedClock{now, start}));
    }

    void draw(double seconds, bool onlyTimePassed) {
        const Time now = start + seconds;
        const Environment env = environment(now);
        platform::BufferedFrame frame = platform::drawViewFrame(buffer, onlyTimePassed ? layout.get() : nullptr, body,
                                                                liveScreenSize, 1, now, env, state,
                                                                testsupport::sharedViewResources());
        layout = std::move(frame.layout);
        partial = frame.partial;
    }

    // As a window's frame clock draws when only time passed: the last
    // layout carried on, only what animates laid out again.
    void carryOn(double seconds) {
        const Time now = start + seconds;
        const Environment env = environment(now);
        platform::BufferedFrame frame = platform::drawViewFrameAfter(
            buffer, std::move(layout), [this] { return body; }, liveScreenSize, 1, now, env, state,
            testsupport::sharedViewResources());
        layout = std::move(frame.layout);
        partial = frame.partial;
    }
};

class BreakLiveFrames : public ::testing::TestWithParam<bool> {};

TEST_P(BreakLiveFrames, BetweenSecondsOnlyWhatMovesIsDrawnAndTheFramesMatchWholeOnes) {
    BreakFrames live(GetParam()), whole(GetParam());
    // A frame clock's frames across two of the countdown's seconds.
    const double times[] = {3.0, 3.04, 3.1, 3.2, 3.5, 3.9, 4.02, 4.1, 4.3, 5.01, 5.2};
    int partials = 0;
    double drawn = 0;
    for (std::size_t i = 0; i < std::size(times); ++i) {
        SCOPED_TRACE("at " + std::to_string(times[i]) + " s");
        live.draw(times[i], i > 0);
        whole.draw(times[i], false);
        if (live.partial) {
            ++partials;
            drawn += live.buffer.drawnShare();
        }
        ASSERT_EQ(live.buffer.picture()->premultipliedRGBA(), whole.buffer.picture()->premultipliedRGBA());
    }
    // Every frame but the first, and those where the countdown stepped, drew
    // only what moves (the mascot, the ring, the clock, what settles after
    // the first frame): a part of the screen.
    EXPECT_GE(partials, 7);
    EXPECT_LT(drawn / partials, 0.35);
}

// The page around the countdown is made again only when more than the
// countdown changes (Skip opening, the footnote, the end of the break):
// carried on through the whole break and past its end, every frame still
// matches a whole one.
TEST_P(BreakLiveFrames, ThroughTheWholeBreakCarriedFramesMatchWholeOnes) {
    BreakFrames live(GetParam()), whole(GetParam());
    const double times[] = {0.7, 1.5, 3.2, 6.1, 9.4, 12.6, 15.3, 18.2, 19.6, 20.05, 20.6, 21.3, 22.4};
    for (const double t : times) {
        SCOPED_TRACE("at " + std::to_string(t) + " s");
        if (t == times[0]) live.draw(t, false);
        else live.carryOn(t);
        whole.draw(t, false);
        ASSERT_EQ(live.buffer.picture()->premultipliedRGBA(), whole.buffer.picture()->premultipliedRGBA());
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, BreakLiveFrames, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Primary" : "Secondary");
                         });

// On the screen's clock, the frames of the ring's glide after a second,
// carried on and drawn only around what moves, show the ring and what lies
// around it as whole frames do. (The mascot paces itself on that clock by
// the frames it drew: only the ring is compared.)
TEST(BreakLiveRing, OnTheScreensClockItsGlideMatchesWholeFrames) {
    BreakFrames live(true), whole(true);
    live.liveClock = whole.liveClock = true;
    const double times[] = {5.9, 6.01, 6.04, 6.07, 6.1, 6.14, 6.2, 6.24, 6.3};
    int partials = 0;
    for (const double t : times) {
        SCOPED_TRACE("at " + std::to_string(t) + " s");
        if (t == times[0]) live.draw(t, false);
        else live.carryOn(t);
        partials += live.partial;
        whole.draw(t, false);
        const auto ring = whole.layout->find("break.ring");
        ASSERT_TRUE(ring);
        // Wider than a canvas's guess at what it spills past its bounds.
        const platform::Rect around = ring->visualFrame.insetBy(-40, -40);
        const platform::Image shown = *live.buffer.picture(), drawn = *whole.buffer.picture();
        int differing = 0;
        for (int y = int(around.minY()); y < int(around.maxY()); ++y)
            for (int x = int(around.minX()); x < int(around.maxX()); ++x)
                differing += shown.pixel(x, y) != drawn.pixel(x, y);
        EXPECT_EQ(differing, 0);
    }
    EXPECT_GE(partials, 5);
}

}  // namespace
