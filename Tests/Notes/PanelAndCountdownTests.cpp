// The window every note shows in, its frame clock, and the note countdown
// that holds while the pointer rests on a note.

#include <gtest/gtest.h>

#include "NotesTesting.hpp"
#include "Tamboro/UI/Notes/FloatingPanel.hpp"
#include "Tamboro/UI/Notes/FrameTicker.hpp"
#include "Tamboro/UI/Notes/NoteCountdown.hpp"

namespace plumi {
namespace {

using notestest::FakeDesk;

TEST(FloatingPanel, DismissOrdersOutOnALaterTurnAndKeepsThePanelAlive) {
    FakeDesk desk;
    auto panel = FloatingPanel::make(desk, {100, 50}, "toast");
    panel->show();
    auto record = desk.made.back();
    // Even a delay of 0 goes through the scheduler, so the window is still up when dismiss returns
    // and goes only when the desk next runs its due work.
    panel->dismiss(0);
    EXPECT_TRUE(record->visible) << "not synchronous";
    panel.reset();  // the owner lets go at once
    // The pending dismissal keeps the panel alive after its owner has let go. Without that the
    // window would be destroyed before its leave had been played.
    EXPECT_FALSE(record->released);
    desk.wait(0);
    EXPECT_FALSE(record->visible);
    EXPECT_TRUE(record->released);

    auto later = FloatingPanel::make(desk, {100, 50}, "toast");
    later->show();
    later->dismiss(0.4);
    // Stops just short of the 0.4 s and then lands on it, so a window that goes early fails as
    // surely as one that goes late.
    desk.wait(0.39);
    EXPECT_TRUE(desk.made.back()->visible);
    desk.wait(0.01);
    EXPECT_FALSE(desk.made.back()->visible);
}

TEST(FloatingPanel, FadesFollowTheirCurveAfterTheirDelay) {
    FakeDesk desk;
    auto veil = FloatingPanel::make(desk, {100, 50}, "reminder-dim");
    auto record = desk.made.back();
    // Made transparent before it is shown; otherwise the veil would be visible at full strength
    // until the fade begins.
    veil->setAlpha(0);
    veil->show();
    // The curve's first number is its length, 0.45 s. The check at 0.2 s therefore falls inside
    // the fade and the one at 0.5 s after it, where the alpha must be exactly 1.
    veil->fadeIn(Motion::Curve{0.45, 0.3, 0, 0.2, 1}, 0);
    desk.wait(0.2);
    EXPECT_GT(record->alpha, 0.1);
    EXPECT_LT(record->alpha, 0.95);
    desk.wait(0.3);
    EXPECT_EQ(record->alpha, 1);
    EXPECT_TRUE(record->visible);

    // With a delay of 0.08 s the alpha stays as it is first; at the end the
    // panel is ordered out.
    veil->fadeOut(Motion::Curve{0.4, 0.4, 0, 0.2, 1}, 0.08);
    // The fade runs from 0.08 s to 0.48 s after the call. The three waits reach 0.07, 0.27 and
    // 0.57 s: before it, within it and past its end.
    desk.wait(0.07);
    EXPECT_EQ(record->alpha, 1);
    desk.wait(0.2);
    EXPECT_LT(record->alpha, 1);
    EXPECT_TRUE(record->visible);
    desk.wait(0.3);
    EXPECT_EQ(record->alpha, 0);
    EXPECT_FALSE(record->visible);
}

TEST(FloatingPanel, ScreenUnderThePointerElseTheMainScreen) {
    FakeDesk desk;
    // The screens lie side by side and meet at x = 1000. The first in the list is the fallback,
    // for a pointer outside both as well as for no pointer at all.
    desk.shownScreens = {{{0, 0, 1000, 800}, {0, 0, 1000, 770}, 1, "left"},
                         {{1000, 0, 1000, 800}, {1000, 0, 1000, 800}, 1, "right"}};
    desk.pointerAt = platform::Point{1500, 300};
    EXPECT_EQ(FloatingPanel::screenUnderMouse(desk)->name, "right");
    desk.pointerAt = platform::Point{5000, 300};
    EXPECT_EQ(FloatingPanel::screenUnderMouse(desk)->name, "left");
    desk.pointerAt.reset();
    EXPECT_EQ(FloatingPanel::screenUnderMouse(desk)->name, "left");
    desk.shownScreens.clear();
    // Without any screen the result is empty, so callers have to check it before use.
    EXPECT_FALSE(FloatingPanel::screenUnderMouse(desk).has_value());
}

TEST(FloatingPanel, WorkingScreenHoldsTheFrontWindowElseThePointer) {
    FakeDesk desk;
    desk.shownScreens = {{{0, 0, 1000, 800}, {0, 0, 1000, 770}, 1, "left"},
                         {{1000, 0, 1000, 800}, {1000, 0, 1000, 800}, 1, "right"}};
    // The pointer is put on the left screen and the front app's window on the right, so each
    // answer shows which of the two decided.
    desk.pointerAt = platform::Point{200, 300};
    desk.front = 42;
    desk.windows = {{42, 0, 1.0, notes::Rect{1100, 100, 600, 400}}};
    EXPECT_EQ(FloatingPanel::workingScreen(desk)->name, "right");
    // Only small windows: the pointer decides.
    desk.windows = {{42, 0, 1.0, notes::Rect{1100, 100, 80, 400}}};
    // The window is still on the right and still belongs to the front app, but it is only 80
    // points wide and no longer counts.
    EXPECT_EQ(FloatingPanel::workingScreen(desk)->name, "left");
    // No app in front: the pointer decides.
    desk.windows = {{42, 0, 1.0, notes::Rect{1100, 100, 600, 400}}};
    desk.front.reset();
    EXPECT_EQ(FloatingPanel::workingScreen(desk)->name, "left");
}

TEST(FrameTicker, FirstFrameCountsAsOneSixtiethAndStallsAsATenth) {
    FakeDesk desk;
    auto panel = FloatingPanel::make(desk, {10, 10}, "countdown");
    auto record = desk.made.back();
    std::vector<double> ticks;
    FrameTicker ticker([&](double dt) { ticks.push_back(dt); });
    ticker.start(panel);
    ASSERT_TRUE(record->framesRunning);
    // The callback gets time stamps and the ticker passes on their differences. The first has
    // nothing before it and counts as 1/60 s; the 2 s gap is cut to 0.1 s, so an animation does
    // not leap after a stall.
    record->frames(100.0);
    record->frames(100.02);
    record->frames(102.02);  // a two-second stall
    ASSERT_EQ(ticks.size(), 3u);
    EXPECT_DOUBLE_EQ(ticks[0], 1.0 / 60);
    EXPECT_NEAR(ticks[1], 0.02, 1e-9);
    EXPECT_DOUBLE_EQ(ticks[2], 0.1);
    // A second start begins again from a first frame.
    ticker.start(panel);
    // Had the old stamp of 102.02 been kept, this frame would have come out as a stall of 0.1 s;
    // 1/60 shows that start() forgets it.
    record->frames(200.0);
    EXPECT_DOUBLE_EQ(ticks.back(), 1.0 / 60);
    ticker.stop();
    EXPECT_FALSE(record->framesRunning);
}

TEST(NoteCountdown, HoldsWhileHoveredAndGivesAtLeastTwoSecondsAfter) {
    struct Row {
        const char* name;
        double duration;
        double enterAfter;  // seconds after the start; negative: never
        double leaveAfter;
        double expectedEnd;  // seconds after the start
    };
    // With a hover the end is the moment of leaving plus the time that was left on entering, but
    // at least 2 s. Entering a 10 s note at 3 s leaves 7, so leaving at 20 ends it at 27; entering
    // a 5 s note at 4.9 s leaves 0.1, which is raised to 2, so leaving at 30 ends it at 32.
    const Row table[] = {
        {"no hover", 5, -1, -1, 5},
        {"hover with 7 s left gives 7 s more", 10, 3, 20, 27},
        {"a hover longer than the toast near its end gives 2 s more", 5, 4.9, 30, 32},
        {"a hold keeps the time that was left, however long", 5, 1, 30, 34},
        {"leaving with 0.5 s left gives 2 s", 5, 4.5, 4.6, 6.6},
    };
    for (const auto& row : table) {
        FakeDesk desk;
        double doneAt = -1;
        int runs = 0;
        NoteCountdown countdown(desk, row.duration, [&] {
            doneAt = desk.clockwork.elapsed();
            ++runs;
        });
        if (row.enterAfter >= 0) {
            desk.wait(row.enterAfter);
            countdown.hover(true);
            countdown.hover(true);  // a second hold changes nothing
            EXPECT_TRUE(countdown.heldWith().has_value()) << row.name;
            desk.wait(row.leaveAfter - row.enterAfter);
            countdown.hover(false);
            countdown.hover(false);  // a release without a hold is ignored
        }
        // Runs far past the latest end in the table, so a second run of the callback would show up
        // in the count.
        desk.wait(100);
        EXPECT_NEAR(doneAt, row.expectedEnd, 1e-9) << row.name;
        EXPECT_EQ(runs, 1) << row.name;
    }
}

TEST(NoteCountdown, ACancelledOrReleasedCountdownNeverRuns) {
    FakeDesk desk;
    int runs = 0;
    {
        // The constructor already starts the countdown, so cancel() has a pending run to stop
        // here.
        NoteCountdown countdown(desk, 1, [&] { ++runs; });
        countdown.cancel();
        desk.wait(2);
        EXPECT_EQ(runs, 0);
        countdown.start(1);  // a restart runs once, for the new wait only
        desk.wait(2);
        EXPECT_EQ(runs, 1);
    }
    {
        auto countdown = std::make_unique<NoteCountdown>(desk, 1, [&] { ++runs; });
        // Destroying the countdown must drop its pending run as well: the callback belongs to an
        // owner that may be gone by then. The count stays at the 1 left by the block above.
        countdown.reset();
        desk.wait(2);
        EXPECT_EQ(runs, 1);
    }
}

}  // namespace
}  // namespace plumi
