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

    void draw(double seconds, bool onlyTimePassed) {
        const Time now = start + seconds;
        const Environment env = Environment{}.with(platform::fixedClockKey,
                                                   std::optional<FixedClock>(FixedClock{now, start}));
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
        const Environment env = Environment{}.with(platform::fixedClockKey,
                                                   std::optional<FixedClock>(FixedClock{now, start}));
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

}  // namespace
