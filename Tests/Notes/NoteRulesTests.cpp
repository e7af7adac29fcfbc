// The words and buttons of the heads-up card, the pill's message, and the
// follow-along strips of the nudge cards.

#include <gtest/gtest.h>

#include "PlumiCore/Notes/Choreography.hpp"
#include "Tamboro/UI/Notes/CountdownView.hpp"
#include "Tamboro/UI/Notes/FollowAlongView.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"

namespace plumi {
namespace {

using Lines = std::vector<std::string>;

// Each expected list holds alternative wordings of one message, and no wording is longer than the
// one before it. The order is part of the comparison.
TEST(HeadsUpView, StatusLinesByTheFirstRuleThatApplies) {
    // The default facts have no snooze count, which is not the same as a count of zero: the "no
    // limit" row gets "to rest with you", while zero gives "0 snoozes left".
    const HeadsUpFacts base{};
    struct Row {
        const char* name;
        HeadsUpFacts facts;
        Lines expected;
    };
    // Works on a copy of base, so what one row sets cannot leak into the next and each row shows
    // just the facts that matter to it.
    auto with = [&](auto change) {
        HeadsUpFacts f = base;
        change(f);
        return f;
    };
    // The dragging row also sets the typing hold, which proves that dragging is asked about first.
    // In the last rows the call and the focus app are named, while a screen share, or nothing
    // seen, leaves only the general wording.
    const Row table[] = {
        {"typing", with([](auto& f) { f.hold = hold::Typing{}; }), {"The break starts when you pause"}},
        {"dragging",
         with([](auto& f) {
             f.hold = hold::Typing{};
             f.dragging = true;
         }),
         {"The break starts when you let go"}},
        {"breather",
         with([](auto& f) { f.breatherAfter = SmartActivity::meeting("Zoom"); }),
         {"Call's done \u00B7 a short breather first"}},
        {"breather after a game",
         with([](auto& f) { f.breatherAfter = SmartActivity::game("Doom"); }),
         {"Out of the game \u00B7 a short breather first"}},
        {"long",
         with([](auto& f) { f.upcomingKind = BreakKind::long_; }),
         {"A good one to stand up for", "Time to stand up"}},
        {"two snoozes",
         with([](auto& f) { f.snoozesRemaining = 2; }),
         {"Plumi's getting ready \u00B7 2 snoozes left", "Plumi's getting ready"}},
        {"one snooze",
         with([](auto& f) { f.snoozesRemaining = 1; }),
         {"Plumi's getting ready \u00B7 1 snooze left", "Plumi's getting ready"}},
        {"no snoozes",
         with([](auto& f) { f.snoozesRemaining = 0; }),
         {"Plumi's getting ready \u00B7 0 snoozes left", "Plumi's getting ready"}},
        {"no limit", base, {"Plumi's getting ready to rest with you", "Plumi's getting ready"}},
        {"not waiting for a call",
         with([](auto& f) {
             f.ignoringSmartPause = true;
             f.rawSmartActivity = SmartActivity::meeting();
         }),
         {"Okay, not waiting for the call this time", "Okay, not waiting for the call", "Okay, not waiting this time"}},
        {"not waiting for a focus app",
         with([](auto& f) {
             f.ignoringSmartPause = true;
             f.rawSmartActivity = SmartActivity::focusApp("Xcode");
         }),
         {"Okay, not waiting for Xcode this time", "Okay, not waiting for Xcode", "Okay, not waiting this time"}},
        {"not waiting for a share",
         with([](auto& f) {
             f.ignoringSmartPause = true;
             f.rawSmartActivity = SmartActivity::screenSharing();
         }),
         {"Okay, not waiting this time"}},
        {"not waiting, nothing seen",
         with([](auto& f) { f.ignoringSmartPause = true; }),
         {"Okay, not waiting this time"}},
    };
    for (const auto& row : table) EXPECT_EQ(HeadsUpView::statusLines(row.facts), row.expected) << row.name;
}

// The order of the buttons is compared as well as the choice, and in each row breakNow comes
// first.
TEST(HeadsUpView, ButtonsByWhatTheBreakAllows) {
    using B = HeadsUpView::Button;
    struct Row {
        const char* name;
        HeadsUpFacts facts;
        std::vector<B> expected;
    };
    HeadsUpFacts waitable{};
    waitable.upcomingKind = BreakKind::long_;
    waitable.canWaitForPause = true;
    waitable.canSnooze = true;
    // A copy of waitable that differs only in its hold, so the change from afterThis to the two
    // separate snoozes can come from nothing but the hold.
    HeadsUpFacts held = waitable;
    held.hold = hold::Typing{};
    HeadsUpFacts notYet{};
    notYet.canSnooze = true;
    // Differs from notYet in canSkip alone. That one flag replaces the 1 minute and 5 minute pair
    // with a single snoozeFive and makes room for skip.
    HeadsUpFacts skippable = notYet;
    skippable.canSkip = true;
    HeadsUpFacts none{};
    HeadsUpFacts skipOnly{};
    skipOnly.canSkip = true;
    const Row table[] = {
        {"wait for a pause", waitable, {B::breakNow, B::afterThis}},
        {"a hold gives the plain layout", held, {B::breakNow, B::snoozeOne, B::fiveMore}},
        {"not skippable yet", notYet, {B::breakNow, B::snoozeOne, B::fiveMore}},
        {"skippable", skippable, {B::breakNow, B::snoozeFive, B::skip}},
        {"nothing left", none, {B::breakNow}},
        {"skip only", skipOnly, {B::breakNow, B::skip}},
    };
    for (const auto& row : table) EXPECT_EQ(HeadsUpView::buttons(row.facts), row.expected) << row.name;
    // afterThis stands without another snooze beside it and spells its title out. fiveMore follows
    // snoozeOne in the layouts above, so it shows only the minutes.
    EXPECT_EQ(HeadsUpView::title(B::afterThis), "Snooze 5 min");
    EXPECT_EQ(HeadsUpView::title(B::snoozeOne), "Snooze 1 min");
    EXPECT_EQ(HeadsUpView::title(B::fiveMore), "5 min");
}

TEST(CountdownView, SaysTheBreakWaitsOnlyWhileTypingMayFinish) {
    struct Row {
        const char* name;
        PillFacts facts;
        bool waits;
        std::int64_t seconds;
    };
    // In the typing rows the second value is shown while it is above zero, and after that the
    // third: with -1 and 9.2 the pill shows 9.2 rounded up, 10. A due break is said to wait at 11
    // s left but no longer at 10. The last flag matters only without a hold, since the smart hold
    // and the cooldown set it and still do not wait.
    const Row table[] = {
        {"typing hold, break not yet due", {hold::Typing{}, 4, 30.0, false}, true, 4},
        {"typing hold, due, 11 s left", {hold::Typing{}, 0, 11.0, false}, true, 11},
        {"typing hold, due, 10 s left", {hold::Typing{}, 0, 10.0, false}, false, 10},
        {"typing hold, due, 9.2 s left", {hold::Typing{}, -1, 9.2, false}, false, 10},
        {"typing hold, due, nothing known", {hold::Typing{}, 0, std::nullopt, false}, false, 0},
        {"no hold, typing", {std::nullopt, 9.2, std::nullopt, true}, true, 10},
        {"no hold, idle", {std::nullopt, 9.2, std::nullopt, false}, false, 10},
        {"smart hold", {hold::Smart{SmartActivity::meeting()}, 3, std::nullopt, true}, false, 3},
        {"cooldown", {hold::Cooldown{Time{1}}, 3, std::nullopt, true}, false, 3},
    };
    for (const auto& row : table) {
        EXPECT_EQ(CountdownView::waitsForTyping(row.facts), row.waits) << row.name;
        EXPECT_EQ(CountdownView::secondsLeft(row.facts), row.seconds) << row.name;
    }
}

// Two things are remembered separately. typedAlong is set by the first waiting observation and is
// not cleared again, while changed takes the time of each switch: 11 when the waiting begins, 12
// when it ends.
TEST(PillMemory, OnceThePillHasSaidTheBreakWaitsTheMascotIdles) {
    PillMemory memory;
    memory.observe(false, Time{10});
    EXPECT_FALSE(memory.typedAlong);
    memory.observe(true, Time{11});
    EXPECT_TRUE(memory.typedAlong);
    EXPECT_EQ(memory.changed, Time{11});
    memory.observe(false, Time{12});
    EXPECT_TRUE(memory.typedAlong) << "for the life of the pill";
    EXPECT_EQ(memory.changed, Time{12});
    // A new memory whose very first observation is already waiting must latch too, without a false
    // one before it.
    PillMemory first;
    first.observe(true, Time{5});
    EXPECT_TRUE(first.typedAlong) << "shown first with the break waiting";
}

// Builds a new view for each question, with t as the seconds into the follow-along. Nothing
// carries over between calls, so the tests may ask about times in any order.
FollowAlongView along(Toast::FollowAlong follow, double t, bool reduce = false) {
    return FollowAlongView{"Title", std::move(follow), t, reduce};
}

TEST(FollowAlongView, BlinkMarksAndText) {
    const Toast::Blinks three{3};
    EXPECT_EQ(along(three, 1.1).status(), "Blink along");
    auto marks = along(three, 1.1).marks();
    ASSERT_EQ(marks.size(), 3u);
    // done is a time, not a flag: a mark counts as done once t has reached it. Together with the
    // check at 1.15 this places the first blink's end after 1.1 s and no later than 1.15 s.
    EXPECT_GT(marks[0].done, 1.1);
    EXPECT_EQ(marks[0].icon, "eye");
    EXPECT_LE(along(three, 1.15).marks()[0].done, 1.15);
    EXPECT_EQ(along(three, 3.34).status(), "Blink along");
    // The text changes between 3.34 s and 3.35 s, so the two checks hold the end of the third
    // blink to within a hundredth of a second.
    EXPECT_EQ(along(three, 3.35).status(), "Nice!");
}

// The steps begin at 0.7 s and last 1.3 s each, so they end at 2.0, 3.3 and 4.6 s. Only the
// current step has a ring; for the others progress is empty, which is different from a ring at
// zero.
TEST(FollowAlongView, PostureStepsWithTheirRing) {
    const Toast::Steps steps{{"Relax shoulders", "Back straight", "Head up"}};
    EXPECT_EQ(along(steps, 0.5).status(), "Relax shoulders");
    for (const auto& m : along(steps, 0.5).marks()) EXPECT_FALSE(m.progress) << "no ring before 0.7 s";
    auto half = along(steps, 1.35).marks();
    ASSERT_TRUE(half[0].progress);
    // (1.35 - 0.7) / 1.3 = 0.5, halfway through the first step.
    EXPECT_NEAR(*half[0].progress, 0.5, 1e-9);
    auto next = along(steps, 2.05).marks();
    EXPECT_FALSE(next[0].progress);
    ASSERT_TRUE(next[1].progress);
    // The second step began at 2.0 s, so at 2.05 s its ring has covered 0.05 of 1.3 s, about 0.04,
    // and the first step's ring is already gone.
    EXPECT_NEAR(*next[1].progress, 0.05 / 1.3, 1e-9);
    EXPECT_EQ(along(steps, 2.05).status(), "Back straight");
    EXPECT_EQ(along(steps, 4.6).status(), "Head up") << "stepDone(2) is 4.6000000000000005";
    // Asks Choreography for the end instead of writing 4.6, because the sum in floating point lies
    // just above it and the status changes only when that exact value is reached.
    EXPECT_EQ(along(steps, Choreography::stepDone(2)).status(), "Nice!");
}

TEST(FollowAlongView, BreathsInAndOut) {
    const Toast::Breaths three{3};
    EXPECT_EQ(along(three, 1).status(), "Breathe out\u2026");
    for (const auto& m : along(three, 1).marks()) EXPECT_FALSE(m.progress);
    EXPECT_EQ(along(three, 4).status(), "Breathe in\u2026");
    // The ring belongs to breathing in: the first mark has one at 4 s, while at 1 s, during a
    // breath out, no mark does. The optional is checked here before the next line reads its value.
    ASSERT_TRUE(along(three, 4).marks()[0].progress);
    EXPECT_NEAR(*along(three, 4).marks()[0].progress, 0.2, 1e-9);
    EXPECT_EQ(along(three, 8).status(), "Breathe out\u2026");
    EXPECT_EQ(along(three, 32).status(), "Nice!");
    auto done = along(three, 32).marks();
    for (const auto& m : done) EXPECT_LE(m.done, 32);
    EXPECT_EQ(done[0].icon, "wind");
}

// The scale starts at 0.6, passes 1 by 0.2 s and is exactly 1 again at 0.3 s. With reduced motion,
// or with the second argument false, it is 1 from the start, so nothing moves.
TEST(FollowAlongView, AMarkPopsUnlessMotionIsReduced) {
    EXPECT_EQ(FollowAlongView::pop(0, true, false), 0.6);
    EXPECT_EQ(FollowAlongView::pop(0.3, true, false), 1);
    EXPECT_GT(FollowAlongView::pop(0.2, true, false), 1) << "a slight overshoot";
    EXPECT_EQ(FollowAlongView::pop(0, true, true), 1);
    EXPECT_EQ(FollowAlongView::pop(0, false, false), 1);
}

TEST(FollowAlongShapes, LidsAndTide) {
    const platform::Rect r{0, 0, 330, 102};
    const auto shut = lidPath(r, 1, true).controlBounds();
    // Each lid covers 52% of the height, so the closed pair overlaps instead of leaving a slit:
    // the upper one reaches down to 53.04 and the lower one begins at 48.96.
    EXPECT_NEAR(shut.maxY(), 102 * 0.52, 1e-9);
    const auto lower = lidPath(r, 1, false).controlBounds();
    EXPECT_NEAR(lower.minY(), 102 - 102 * 0.52, 1e-9);
    const auto open = lidPath(r, 0, true).controlBounds();
    EXPECT_EQ(open.height, 0);

    // Measures the spread of the wave line alone, leaving out the path's first element and its
    // last two. Written as i + 2 < size, the bound cannot wrap around on a short path; with fewer
    // than four elements the loop is skipped and the result is hugely negative, which fails the
    // checks below.
    auto waveHeight = [&](double level) {
        const platform::Path path = tidePath(r, level, 0);
        const auto& elements = path.elements();
        double lo = 1e9, hi = -1e9;
        for (std::size_t i = 1; i + 2 < elements.size(); ++i) {
            lo = std::min(lo, elements[i].points[0].y);
            hi = std::max(hi, elements[i].points[0].y);
        }
        return hi - lo;
    };
    // The wave has to vanish at both ends of the tide, so an empty or a full card shows a flat
    // edge; halfway it spans about 5 points.
    EXPECT_NEAR(waveHeight(0), 0, 1e-9);
    EXPECT_NEAR(waveHeight(1), 0, 1e-9);
    EXPECT_NEAR(waveHeight(0.5), 5, 0.1) << "2.5 points each way";
}

}  // namespace
}  // namespace plumi
