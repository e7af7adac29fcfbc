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

    // On a settled screen, or on one that comes in with its entrance.
    explicit BreakFrames(bool primary, bool entering = false) {
        stage.startBreak(BreakKind::short_, 20);
        start = stage.world.clock;
        view = std::make_unique<BreakView>(
            stage.model(), primary,
            entering ? std::make_shared<BreakStage>(start, stage.controller->shownBreak()) : BreakView::settled());
        body = view->body();
    }

    // Whether the window's own opacity carries the ground's fade.
    bool windowFades = false;

    // Frames of a window on the screen read no fixed clock: the ring's arc
    // then glides on the mascot's grid, its face placed from a picture.
    bool liveClock = false;

    Environment environment(Time now) const {
        const Environment window = Environment{}.with(windowFadesGroundKey, windowFades);
        if (liveClock) return window;
        return window.with(platform::fixedClockKey, std::optional<FixedClock>(FixedClock{now, start}));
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

// The celebration after a completed break, frame after frame as the
// window's clock draws it: the crouch, the pop, the tag's spring and the
// confetti draw only the mascot's and the words' boxes, never the whole
// screen, and every frame matches a whole one.
TEST_P(BreakLiveFrames, TheCelebrationDrawsOnlyWhatMovesAndMatchesWholeFrames) {
    BreakFrames live(GetParam()), whole(GetParam());
    for (BreakFrames* frames : {&live, &whole}) {
        frames->stage.world.tick(21);
        ASSERT_TRUE(frames->stage.model().breakScreen());
        ASSERT_TRUE(std::holds_alternative<breakscreen::Celebrating>(*frames->stage.model().breakScreen()));
        frames->start = frames->stage.world.clock;
    }
    int frames = 0, partials = 0;
    double drawn = 0;
    // Thirty frames a second through the reveal and past its end.
    for (int i = 0; i <= 90; ++i) {
        const double t = i / 30.0;
        SCOPED_TRACE("at " + std::to_string(t) + " s");
        if (i == 0) live.draw(t, false);
        else live.carryOn(t);
        whole.draw(t, false);
        ASSERT_EQ(live.buffer.picture()->premultipliedRGBA(), whole.buffer.picture()->premultipliedRGBA());
        if (i == 0) continue;
        ++frames;
        if (live.partial) {
            ++partials;
            drawn += live.buffer.drawnShare();
        }
    }
    // The first frames, where the page's words and buttons fade out, may
    // draw more.
    EXPECT_GE(partials, frames * 4 / 5);
    EXPECT_LT(drawn / std::max(partials, 1), 0.3);
}

// Where the window fades itself (a compositor runs), the screen's entrance
// draws the ground whole and still until the first part comes in (only the
// parts' boxes are drawn), and the window's opacity is the ground's; from
// then on, and in a window that does not fade itself, every pixel is as the
// ground's own fade draws it.
TEST_P(BreakLiveFrames, AWindowThatFadesItselfDrawsTheEnteringGroundWhole) {
    BreakFrames faded(GetParam(), true), plain(GetParam(), true), rest(GetParam());
    faded.liveClock = plain.liveClock = rest.liveClock = true;
    faded.windowFades = true;
    const auto alone = faded.view->stage()->groundAlone(false);
    ASSERT_TRUE(alone);
    EXPECT_EQ(alone->from, faded.start);
    EXPECT_DOUBLE_EQ(alone->length, 0.3);
    rest.draw(5, false);
    const platform::Image atRest = *rest.buffer.picture();
    int partials = 0;
    for (const double t : {0.0, 0.05, 0.1, 0.2, 0.28, 0.31, 0.4, 0.5}) {
        SCOPED_TRACE("at " + std::to_string(t) + " s");
        if (t == 0) faded.draw(t, false);
        else faded.carryOn(t);
        plain.draw(t, false);
        const platform::Image shown = *faded.buffer.picture(), own = *plain.buffer.picture();
        // A corner of the screen shows only the ground.
        const int x = 4, y = shown.height() - 4;
        const double ground = faded.view->stage()->look(BreakPart::ground(), faded.start + t, false).opacity;
        if (alone->contains(faded.start + t)) {
            // Only the entering parts' boxes are drawn after the first frame.
            if (t > 0) partials += faded.partial;
            EXPECT_EQ(shown.pixel(x, y), atRest.pixel(x, y));
            EXPECT_LT(ground, 1);
            if (t > 0) {
                EXPECT_NE(own.pixel(x, y), atRest.pixel(x, y));
            }
        } else {
            EXPECT_EQ(shown.premultipliedRGBA(), own.premultipliedRGBA());
        }
    }
    EXPECT_EQ(partials, 4);
}

// Where the window fades itself, the ground's lone fade is over once the
// parts come in: later steps of that fade's timeline make nothing again, so
// the settled screen draws only what moves, never the whole ground.
TEST_P(BreakLiveFrames, AfterItsLoneFadeTheGroundIsNotDrawnAgain) {
    BreakFrames faded(GetParam(), true);
    faded.liveClock = true;
    faded.windowFades = true;
    const auto alone = faded.view->stage()->groundAlone(false);
    ASSERT_TRUE(alone);
    faded.draw(1.22, false);
    // Through two of the timeline's steps, between two of the countdown's seconds.
    for (double t = 1.25; t < 1.96; t += 0.05) {
        SCOPED_TRACE("at " + std::to_string(t) + " s");
        faded.carryOn(t);
        EXPECT_TRUE(faded.partial);
        EXPECT_LT(faded.buffer.drawnShare(), 0.35);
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
