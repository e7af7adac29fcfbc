// The user's presence: away and back, sleep, smart pauses and their
// breather, typing through the countdown, work hours and manual pauses.

#include <gtest/gtest.h>

#include <algorithm>

#include "EngineDriver.hpp"

namespace plumi::enginetest {
namespace {

// Under the default settings these scenarios show a heads-up before a long break but none before a
// short one, so tests that expect one before a short break start from here.
PlumiSettings presenceHeadsUp() {
    PlumiSettings s;
    s.headsUp = HeadsUpMode::all;
    return s;
}

// --- Away and back ---

TEST(Presence, ShortAbsenceKeepsTheStretch) {
    EngineDriver d;
    d.runUntil(300);
    // Idle from 300, the user counts as away once 60 s have gone by, at 360. The 359 s counted
    // until then lose those 60, which leaves 299; the tick that notices the absence adds nothing
    // itself.
    d.goIdle();
    d.runUntil(399);
    EXPECT_EQ(d.engine.workElapsed(), 299);  // the idle minute is taken back
    d.comeBack();
    d.runUntil(410);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {360, wentAway(300)},
                            {400, returned(100)},
                        }));
    // The tick at 400 only ends the absence. Work counts again from 401, so ten ticks on top of
    // 299 give 309.
    EXPECT_EQ(d.engine.workElapsed(), 309);
}

TEST(Presence, FiveMinutesAwayIsANaturalBreak) {
    EngineDriver d;
    d.runUntil(1500);  // one short break taken: 1200 s carried towards the long break
    d.goIdle();
    d.runUntil(1899);
    // Coming back shows only in the next tick, so the return is stamped 1900 and the absence runs
    // 1500 to 1900, 400 s. The 100 s absence in the test above was too short to become a record.
    d.comeBack();
    d.tickAfter(1);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {600, nudge(WellnessKind::blink)},
                            {1200, started(breakAt(1, kShort, 1200, 45))},
                            {1245, finished(recordOf(1, kShort, kCompleted, 1200, 1245, 45))},
                            {1560, wentAway(1500)},
                            {1900, returned(400, recordOf(2, kNatural, kCompleted, 1500, 1900, 400))},
                        }));
    // A natural break clears both counters: the work done since the short break ended at 1245 and
    // the 1200 s carried towards the long break.
    EXPECT_EQ(d.engine.workElapsed(), 0);
    EXPECT_EQ(d.engine.moveCarry(), 0);
}

TEST(Presence, AbsenceNeverStartsBeforeTheLastBreakEnded) {
    EngineDriver d;
    d.runUntil(1230);
    d.goIdle();  // idle from the middle of the break
    d.runUntil(1300);
    // Idle time inside the break counts towards the minute, which is full at 1230 + 60 = 1290. The
    // absence is still dated from 1245, the end of the break, so the two never overlap.
    EXPECT_EQ(d.take().back(), (Stamped{1290, wentAway(1245)}));
}

TEST(Presence, IdlenessTakesBackWhatItCountedAsWork) {
    PlumiSettings s;
    s.pauseAfterInactivity = 120;
    EngineDriver d(s);
    d.runUntil(881);
    d.goIdle();
    d.runUntil(1000);
    // Idle for 119 s here, one short of the limit, so the idle seconds still count as work.
    EXPECT_EQ(d.engine.workElapsed(), 1000);
    d.tickAfter(1);  // idle 120 s
    // The limit is reached at 1001: 1000 s counted less 120 idle gives 880. The absence itself is
    // dated from the last input, at 881.
    EXPECT_EQ(d.engine.workElapsed(), 880);
    EXPECT_EQ(d.engine.phase(), Phase(phase::Paused{pause::Away{d.at(881)}}));
}

TEST(Presence, ADetectedActivityKeepsAnIdleUserPresent) {
    for (bool ignored : {false, true}) {
        EngineDriver d;
        d.smartActivity = SmartActivity::meeting("Zoom");
        d.runUntil(1150);
        // Ignored at 1150, the meeting no longer holds the break: work goes back to 1140, and the
        // break runs from 1210 to 1255. The check at 1300 comes after it, with the user idle for
        // 150 s and still not away, so an ignored meeting counts as presence too.
        if (ignored) d.engine.ignoreSmartPause(d.now);
        d.goIdle();
        d.runUntil(1300);
        EXPECT_EQ(d.engine.phase(), Phase(phase::Working{})) << ignored;
    }
}

TEST(Presence, LockedScreenSendsTheUserAway) {
    EngineDriver d;
    d.runUntil(500);
    // A lock needs no idle minute: the first tick that sees it, at 501, sends the user away and
    // dates the absence from itself.
    d.screenLocked = true;
    d.runUntil(1000);
    d.screenLocked = false;
    d.tickAfter(1);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {501, wentAway(501)},
                            {1001, returned(500, recordOf(1, kNatural, kCompleted, 501, 1001, 500))},
                        }));
}

// One long gap between two ticks and what the single tick after it must report. The user isn't
// idle in these rows, so unless the screen is locked, the same tick also brings the return.
struct GapCase {
    double gap;
    bool locked;
    std::vector<Stamped> events;  // times after the start; the tick before the gap is at 100
    // Work counted right after that tick; it was 100 before the gap.
    double workAfter;
};

class SuspendGap : public ::testing::TestWithParam<GapCase> {};

TEST_P(SuspendGap, SleepIsAnAbsenceFromThePreviousTick) {
    const GapCase& c = GetParam();
    EngineDriver d;
    d.runUntil(100);
    d.take();
    d.screenLocked = c.locked;
    // No clock step is passed, so the whole gap counts as time that really passed.
    d.tickAfter(c.gap);
    EXPECT_EQ(d.take(), c.events);
    EXPECT_EQ(d.engine.workElapsed(), c.workAfter);
}

// The limit lies between 30 and 31 s. Up to 30 the gap is a late tick and adds 5 s of work; from
// 31 it is an absence since 100 and adds none. At 31 s the stretch survives with its 100 s, while
// at 400 s a natural break resets it to 0. With the screen locked there is no return yet, so
// neither the record nor the reset has happened.
INSTANTIATE_TEST_SUITE_P(
    Gaps, SuspendGap,
    ::testing::Values(GapCase{12, false, {}, 105},  // late ticks add at most 5 s
                      GapCase{30, false, {}, 105}, GapCase{31, false, {{131, wentAway(100)}, {131, returned(31)}}, 100},
                      GapCase{400,
                              false,
                              {{500, wentAway(100)},
                               {500, returned(400, recordOf(1, kNatural, kCompleted, 100, 500, 400))}},
                              0},
                      GapCase{400, true, {{500, wentAway(100)}}, 100}));

TEST(Presence, SleepWithTheScreenLockedEndsWhenUnlocked) {
    EngineDriver d;
    d.runUntil(100);
    d.screenLocked = true;
    // The gap dates the absence from the tick at 100, not from 500, when the lock is first seen.
    // The locked ticks up to 520 prolong that same absence, so unlocking at 521 gives one return
    // of 421 s and one record.
    d.tickAfter(400);
    d.run(20);
    d.screenLocked = false;
    d.tickAfter(1);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {500, wentAway(100)},
                            {521, returned(421, recordOf(1, kNatural, kCompleted, 100, 521, 421))},
                        }));
}

TEST(Presence, ClockGoingBackwardsCountsNothing) {
    EngineDriver d;
    d.runUntil(100);
    // The driver's time drops from 100 to 50 with no clock step reported, so the engine sees a
    // negative interval and must not subtract it from the work.
    d.tickAfter(-50);
    EXPECT_EQ(d.engine.workElapsed(), 100);
    d.tickAfter(1);
    // This tick is at 51, still before the 100 seen earlier, yet it counts a second: intervals are
    // measured from the previous tick. Measured from the latest time seen, work would stand still
    // until the clock had caught up.
    EXPECT_EQ(d.engine.workElapsed(), 101);
}

TEST(Presence, BreakEndingDuringSleepIsRecordedWithItsPlannedEnd) {
    EngineDriver d;
    d.runUntil(1210);
    d.take();
    // One tick jumps from 1210 to 4810. The event carries the time of that tick, but the record
    // ends at 1200 + 45 = 1245, and the hour asleep brings no absence of its own.
    d.tickAfter(3600);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {4810, finished(recordOf(1, kShort, kCompleted, 1200, 1245, 45))},
                        }));
}

// --- Smart pause ---

TEST(SmartPause, HoldsADueBreakAndGivesABreatherWhenItEnds) {
    EngineDriver d(presenceHeadsUp());
    const auto zoom = SmartActivity::meeting("Zoom");
    d.runUntil(1000);
    d.smartActivity = zoom;
    d.runUntil(1300);
    // The break was due at 1200. Being held is no pause: the phase goes on counting work, which is
    // why the break is 100 s overdue by 1300.
    EXPECT_EQ(d.engine.hold(), std::optional<HoldReason>(hold::Smart{zoom}));
    EXPECT_EQ(d.engine.overdue(), 100);  // work keeps counting while the break waits
    // The breather sets work back from 1300 to 1140, 60 s before the break. The tick at 1301 then
    // counts its own second, which leaves 59 for the heads-up and puts the start at 1360.
    d.smartActivity.reset();
    d.runUntil(1400);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {600, nudge(WellnessKind::blink)},
                            {1001, activityChanged(zoom)},
                            // 60 s of breather, less this tick's second.
                            {1301, activityChanged(std::nullopt)},
                            {1301, headsUp(kShort, 59)},
                            {1360, started(breakAt(1, kShort, 1360, 45))},
                        }));
}

TEST(SmartPause, HeadsUpComesAgainAfterTheBreather) {
    EngineDriver d(presenceHeadsUp());
    d.runUntil(1150);
    d.smartActivity = SmartActivity::focusApp("Xcode");
    d.runUntil(1180);
    // The heads-up at 1140 announced a break that the meeting-free countdown would have started at
    // 1200. Work falls from 1180 back to 1140 and the start moves to 1240, so the break is
    // announced a second time, with 59 s left.
    d.smartActivity.reset();
    d.runUntil(1250);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {600, nudge(WellnessKind::blink)},
                            {1140, headsUp(kShort, 60)},
                            {1151, activityChanged(SmartActivity::focusApp("Xcode"))},
                            {1181, activityChanged(std::nullopt)},
                            {1181, headsUp(kShort, 59)},
                            {1240, started(breakAt(1, kShort, 1240, 45))},
                        }));
}

TEST(SmartPause, BreatherIsTakenBackWhenTheActivityReturns) {
    PlumiSettings s;
    // With 20 s left when the activity ends, a breather of 70 s has to set work back by the
    // missing 50.
    s.smartPauseCooldown = 70;
    EngineDriver d(s);
    d.runUntil(1000);
    d.smartActivity = SmartActivity::meeting();
    d.runUntil(1180);  // 20 s left
    d.smartActivity.reset();
    d.tickAfter(1);
    EXPECT_EQ(d.engine.workElapsed(), 1131);  // set back by 50 s, then one second of work
    EXPECT_EQ(d.engine.breatherAfter(), std::optional<SmartActivity>(SmartActivity::meeting()));
    // Eight more ticks bring work from 1131 to 1139. When the meeting returns, the 50 s are added
    // again along with the tick's second: 1139 + 50 + 1 = 1190, as if there had been no breather.
    d.runUntil(1189);
    d.smartActivity = SmartActivity::meeting();
    d.tickAfter(1);
    EXPECT_EQ(d.engine.workElapsed(), 1190);  // the 50 s are back
    EXPECT_EQ(d.engine.breatherAfter(), std::nullopt);
}

TEST(SmartPause, NoHeadsUpAndNoNudgesWhileHeld) {
    for (bool reminders : {false, true}) {
        PlumiSettings s = presenceHeadsUp();
        // The setting lets only the nudge at 600 through. The heads-up that would come at 1140
        // stays silent in both rounds, because the held break has no start to announce.
        s.remindersDuringSmartPause = reminders;
        EngineDriver d(s);
        d.smartActivity = SmartActivity::video("mpv");
        d.runUntil(1300);
        std::vector<Stamped> expected{{1, activityChanged(SmartActivity::video("mpv"))}};
        if (reminders) expected.push_back({600, nudge(WellnessKind::blink)});
        EXPECT_EQ(d.take(), expected) << reminders;
    }
}

TEST(SmartPause, DontWaitThisTimeKeepsABreatherBeforeTheBreak) {
    struct Case {
        double at;          // when the user ignores the meeting
        double expectWork;  // right after ignoring
    };
    // With 100 s left at 1100, there is already room for the 60 s breather and work stays as it
    // is. With 30 s left at 1170, or 50 s overdue at 1250, work is set back to 1140.
    for (const Case& c : {Case{1100, 1100}, Case{1170, 1140}, Case{1250, 1140}}) {
        EngineDriver d(presenceHeadsUp());
        d.smartActivity = SmartActivity::meeting();
        d.runUntil(c.at);
        ASSERT_TRUE(d.engine.canIgnoreSmartPause());
        d.engine.ignoreSmartPause(d.now);
        EXPECT_EQ(d.engine.workElapsed(), c.expectWork) << c.at;
        EXPECT_EQ(d.engine.hold(), std::nullopt);
        // Drops the earlier events, among them a heads-up from before the ignoring if there was
        // one, so that the first event below must be a new one.
        d.take();
        d.runUntil(c.at + 200);
        const auto events = d.take();
        // Has to be an ASSERT: front() on an empty vector is undefined, so the test must stop here
        // if nothing happened.
        ASSERT_FALSE(events.empty());
        // The meeting goes on but no longer holds; the heads-up comes again.
        EXPECT_TRUE(std::holds_alternative<event::HeadsUp>(events.front().event)) << c.at;
        EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const Stamped& e) {
            return std::holds_alternative<event::BreakStarted>(e.event);
        })) << c.at;
    }
}

TEST(SmartPause, ScreenSharingCannotBeIgnored) {
    EngineDriver d;
    d.smartActivity = SmartActivity::screenSharing("OBS");
    d.runUntil(1250);
    EXPECT_FALSE(d.engine.canIgnoreSmartPause());
    // Called although the answer above was no: the engine refuses by itself and doesn't depend on
    // its caller asking first.
    d.engine.ignoreSmartPause(d.now);
    EXPECT_FALSE(d.engine.ignoringSmartPause());
    d.runUntil(1300);
    EXPECT_EQ(d.engine.phase(), Phase(phase::Working{}));
}

TEST(SmartPause, LiveShareUnderAnIgnoredVideoStillHolds) {
    EngineDriver d;
    d.smartActivity = SmartActivity::video("mpv");
    d.runUntil(1250);
    d.engine.ignoreSmartPause(d.now);
    d.take();
    // The share arrives in its own signal while smartActivity still names the ignored video.
    // Without it the break would start at 1310, 60 s after the ignoring; the run goes on to 1350
    // and logs only the change of activity.
    d.liveShare = SmartActivity::screenSharing();
    d.run(100);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{{1251, activityChanged(SmartActivity::screenSharing())}}));
    EXPECT_EQ(d.engine.hold(), std::optional<HoldReason>(hold::Smart{SmartActivity::screenSharing()}));
    EXPECT_FALSE(d.engine.canIgnoreSmartPause());
}

TEST(SmartPause, IgnoringAMeetingIgnoresLaterMeetingsToo) {
    EngineDriver d;
    d.smartActivity = SmartActivity::meeting("Zoom");
    d.runUntil(500);
    d.engine.ignoreSmartPause(d.now);
    d.smartActivity = SmartActivity::meeting("Teams");
    d.run(10);
    // The signal still reports a meeting; the engine's own smartActivity() is empty because an
    // ignored activity is left out of it.
    EXPECT_EQ(d.engine.smartActivity(), std::nullopt);
    d.smartActivity = SmartActivity::game("Doom");  // not a meeting: still ignored
    d.run(10);
    EXPECT_EQ(d.engine.smartActivity(), std::nullopt);
}

TEST(SmartPause, StopIgnoringGivesTheSetAsideBackOnlyWhileTheActivityRuns) {
    for (bool stillRunning : {true, false}) {
        EngineDriver d;
        d.smartActivity = SmartActivity::meeting();
        d.runUntil(1170);
        d.engine.ignoreSmartPause(d.now);  // 30 s set aside
        if (!stillRunning) d.smartActivity.reset();
        // The engine learns what is running only from ticks, so one has to pass before the
        // ignoring stops. It also adds a second of work, 1140 to 1141, in both rounds.
        d.tickAfter(1);
        d.engine.stopIgnoringSmartPause(d.now);
        EXPECT_FALSE(d.engine.ignoringSmartPause());
        if (stillRunning) {
            // 1141 plus the 30 s set aside. The hold is back at once, without waiting for another
            // tick.
            EXPECT_EQ(d.engine.workElapsed(), 1171);
            EXPECT_EQ(d.engine.hold(), std::optional<HoldReason>(hold::Smart{SmartActivity::meeting()}));
        } else {
            // The activity is gone, so the 30 s stay set aside and serve as the breather before
            // the break.
            EXPECT_EQ(d.engine.workElapsed(), 1141);
            EXPECT_EQ(d.engine.hold(), std::nullopt);
        }
    }
}

// --- Typing ---

TEST(Typing, FreezesTheCountdownForAMinuteThenTheBreakStarts) {
    PlumiSettings s;  // countdown 5 s
    EngineDriver d(s);
    d.runUntil(1190);
    d.typing = true;
    d.runUntil(1196);
    EXPECT_EQ(d.engine.hold(), std::optional<HoldReason>(hold::Typing{}));
    // Work freezes at 1195, where the countdown of 5 s begins. A minute of hold lasts until 1255
    // and the remaining 5 s run after it, so the time given here is that of the break's start,
    // 1260.
    EXPECT_EQ(d.engine.typingHoldEnds(), std::optional<Time>(d.at(1260)));
    d.runUntil(1230);
    EXPECT_EQ(d.engine.workElapsed(), 1195);
    EXPECT_EQ(d.engine.secondsUntilBreak(), 5);
    EXPECT_FALSE(d.engine.typingHoldSpent());
    d.runUntil(1256);
    // The minute is used up, so the countdown runs although the typing goes on: work reaches 1196
    // at this tick and 1200 at 1260.
    EXPECT_TRUE(d.engine.typingHoldSpent());
    d.runUntil(1300);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {600, nudge(WellnessKind::blink)},
                            {1260, started(breakAt(1, kShort, 1260, 45))},
                        }));
}

TEST(Typing, CountdownResumesOneTickAfterTypingStops) {
    EngineDriver d;
    d.runUntil(1190);
    d.typing = true;
    d.runUntil(1210);
    EXPECT_EQ(d.engine.secondsUntilBreak(), 5);
    d.typing = false;
    d.tickAfter(1);
    // The tick that first sees no typing lifts the hold but counts no second. The 5 s then run
    // from 1212 to 1216.
    EXPECT_EQ(d.engine.secondsUntilBreak(), 5);
    d.tickAfter(1);
    EXPECT_EQ(d.engine.secondsUntilBreak(), 4);
    d.runUntil(1216);
    EXPECT_EQ(d.take().back(), (Stamped{1216, started(breakAt(1, kShort, 1216, 45))}));
}

TEST(Typing, WithoutACountdownTheDueBreakWaitsAMinute) {
    PlumiSettings s;
    s.countdownDuration = 0;
    EngineDriver d(s);
    d.runUntil(1100);
    d.typing = true;
    d.runUntil(1259);
    EXPECT_EQ(d.engine.hold(), std::optional<HoldReason>(hold::Typing{}));
    // With no countdown there is nothing to freeze, so work goes on and the break becomes overdue.
    // The minute runs from 1200, when the break was due, not from the first key press at 1101.
    EXPECT_EQ(d.engine.overdue(), 59);
    d.runUntil(1300);
    EXPECT_EQ(d.take().back(), (Stamped{1260, started(breakAt(1, kShort, 1260, 45))}));
}

TEST(Typing, NoHoldWhenHoldingOffIsTurnedOff) {
    PlumiSettings s;
    s.holdOffWhileTyping = false;
    EngineDriver d(s);
    d.typing = true;
    d.runUntil(1300);
    // Typing since the first tick delays nothing: the break starts at 1200 sharp and, with keys
    // still pressed, ends on time.
    EXPECT_EQ(d.take().back(), (Stamped{1245, finished(recordOf(1, kShort, kCompleted, 1200, 1245, 45))}));
}

TEST(Typing, WaitForAPauseHoldsTheLongBreakUpTo900Seconds) {
    PlumiSettings s;
    s.eyeBreaksEnabled = false;  // every break long, every 1200 s
    s.moveInterval = 1200;
    s.holdOffWhileTyping = false;  // waiting for a pause holds regardless
    EngineDriver d(s);
    d.runUntil(1150);
    EXPECT_TRUE(d.engine.canWaitForPause());
    // Waiting puts the break off by 300 s of work, from 1200 to 1500, which is why a second
    // heads-up follows at 1440. The call returns its event instead of logging it, so record() has
    // to put it in the log.
    d.record(d.engine.waitForPause(d.now));
    EXPECT_TRUE(d.engine.waitingForPause());
    EXPECT_TRUE(d.engine.waitForPause(d.now).empty());  // once per stretch
    d.typing = true;
    d.runUntil(1496);
    // The hold begins in the countdown at 1495, but its limit counts from the request: 1150 + 900
    // = 2050. Typing never stops here, so the break starts exactly then.
    EXPECT_EQ(d.engine.typingHoldEnds(), std::optional<Time>(d.at(2050)));
    d.runUntil(2100);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {1140, headsUp(kLong, 60)},
                            {1150, event::WaitingForPause{}},
                            {1440, headsUp(kLong, 60)},
                            {2050, started(breakAt(1, kLong, 2050, 300))},
                        }));
}

// Which key press counts as typing at the countdown: one under 1.5 s ago, or,
// while the long break waits for a pause, one under 20 s ago even with holding
// off turned off.
TEST(Typing, KeyPressAgeThatFreezesTheCountdown) {
    struct Case {
        bool waitForPause;
        bool holdOffWhileTyping;
        double secondsSinceKeyDown;
        bool frozen;
    };
    // Both limits are exclusive: at exactly 1.5 s, or 20 s while waiting, the key press no longer
    // freezes anything. The fourth row, 15 s old with holding off turned off, is frozen by the
    // waiting alone.
    const std::vector<Case> cases{
        {false, true, 1.0, true}, {false, true, 1.5, false}, {false, false, 0.5, false},
        {true, false, 15, true},  {true, true, 19.9, true},  {true, true, 20, false},
    };
    for (const Case& c : cases) {
        PlumiSettings s;
        s.eyeBreaksEnabled = false;  // every break long, every 1200 s
        s.moveInterval = 1200;
        s.countdownDuration = 10;
        s.holdOffWhileTyping = c.holdOffWhileTyping;
        // Built without the EngineDriver, whose typing flag offers only a key press 0.5 s ago or
        // one long past, not the ages needed here.
        BreakEngine e(s, startTime(), utcCalendar());
        Time t = startTime();
        auto tick = [&](double sinceKey) {
            t = t + 1;
            Signals sg;
            sg.now = t;
            sg.secondsSinceKeyDown = sinceKey;
            e.tick(sg);
        };
        while (e.workElapsed() < 1150) tick(100);
        if (c.waitForPause) {
            ASSERT_EQ(e.waitForPause(t).size(), 1u);  // 300 s more work before the break
        }
        while (e.secondsUntilBreak() > 8) tick(100);
        // With 8 s left the countdown of 10 is under way, the only stretch where these settings
        // let a key press freeze work. One tick then decides: frozen leaves work unchanged and
        // reports a hold, otherwise work grows by 1.
        const double before = e.workElapsed();
        tick(c.secondsSinceKeyDown);
        EXPECT_EQ(e.workElapsed(), c.frozen ? before : before + 1)
            << c.waitForPause << " " << c.holdOffWhileTyping << " " << c.secondsSinceKeyDown;
        EXPECT_EQ(e.hold().has_value(), c.frozen)
            << c.waitForPause << " " << c.holdOffWhileTyping << " " << c.secondsSinceKeyDown;
    }
}

TEST(Typing, WaitForAPauseOnlyBeforeALongBreak) {
    EngineDriver d;
    d.runUntil(100);
    EXPECT_EQ(d.engine.upcomingKind(), kShort);
    EXPECT_FALSE(d.engine.canWaitForPause());
    // The request is refused without an event, and again the engine checks this itself.
    EXPECT_TRUE(d.engine.waitForPause(d.now).empty());
}

// --- Work hours and manual pauses ---

TEST(WorkHours, LeavingAndEnteringStartsAFreshStretch) {
    EngineDriver d;
    d.runUntil(1499);
    // Both changes show one tick later, at 1500 and 1800. The new stretch starts at 1800, so the
    // next nudge comes 600 s on, at 2400. The order of nudges isn't reset: posture follows the
    // blink given at 600.
    d.withinOfficeHours = false;
    d.runUntil(1799);
    d.withinOfficeHours = true;
    d.runUntil(2400);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {600, nudge(WellnessKind::blink)},
                            {1200, started(breakAt(1, kShort, 1200, 45))},
                            {1245, finished(recordOf(1, kShort, kCompleted, 1200, 1245, 45))},
                            {1500, event::OfficeHoursChanged{false}},
                            {1800, event::OfficeHoursChanged{true}},
                            {2400, nudge(WellnessKind::posture)},
                        }));
    // The 1200 s carried over from before the short break are dropped too, not just the current
    // stretch.
    EXPECT_EQ(d.engine.moveCarry(), 0);
}

TEST(WorkHours, BreakRunsOnAfterTheHoursEnd) {
    EngineDriver d;
    d.runUntil(1210);
    d.withinOfficeHours = false;
    d.runUntil(1250);
    // The end of the hours is held back while the break runs. The break finishes at 1245, and the
    // change is reported by the tick after it.
    EXPECT_EQ(d.take().back(), (Stamped{1246, event::OfficeHoursChanged{false}}));
}

TEST(ManualPause, TimedPauseEndsByItself) {
    EngineDriver d;
    d.runUntil(100);
    d.engine.pause(d.at(400), d.now);
    d.runUntil(500);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{{400, event::PauseEnded{}}}));
    // 100 s before the pause and 100 after it; the tick at 400 that ends the pause adds none.
    EXPECT_EQ(d.engine.workElapsed(), 200);
}

TEST(ManualPause, OpenPauseLastsUntilResumed) {
    EngineDriver d;
    d.runUntil(100);
    d.engine.pause(std::nullopt, d.now);
    d.runUntil(5000);
    EXPECT_TRUE(d.take().empty());
    // However long it lasts, a manual pause is no natural break: the stretch keeps its 100 s and
    // goes on from there after resume().
    EXPECT_EQ(d.engine.workElapsed(), 100);
    d.engine.resume(d.now);
    d.run(10);
    EXPECT_EQ(d.engine.workElapsed(), 110);
}

TEST(ManualPause, NotDuringABreak) {
    EngineDriver d;
    d.runUntil(1210);
    // The call does nothing during a break, so the break can't be replaced by a pause.
    d.engine.pause(std::nullopt, d.now);
    EXPECT_TRUE(std::holds_alternative<phase::OnBreak>(d.engine.phase()));
}

TEST(ManualPause, PauseWhileStoppedAndRestart) {
    EngineDriver d;
    d.runUntil(100);
    d.engine.stop(d.now);
    d.engine.restart(d.now);  // not while stopped
    EXPECT_EQ(d.engine.phase(), Phase(phase::Stopped{}));
    // Unlike restart(), pause() is accepted while stopped, and resume() then leads to work instead
    // of back to the stop.
    d.engine.pause(d.at(200), d.now);
    EXPECT_EQ(d.engine.phase(), Phase(phase::Paused{pause::Manual{d.at(200)}}));
    d.engine.resume(d.now);
    d.engine.resume(d.now);  // already working: nothing
    d.engine.restart(d.now);
    EXPECT_EQ(d.engine.phase(), Phase(phase::Working{}));
    EXPECT_EQ(d.engine.workElapsed(), 0);
}

// --- Nudges ---

TEST(Nudges, TakeTurnsSkippingTheKindsThatAreOff) {
    PlumiSettings s;
    // Two nudges split the 1200 s into three parts of 400. The turn carries on across the break,
    // so after breath at 800 comes posture at 1645, which is 400 s after the break ended.
    s.nudgesBetween = 2;
    s.blinkEnabled = false;
    EngineDriver d(s);
    d.runUntil(2490);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {400, nudge(WellnessKind::posture)},
                            {800, nudge(WellnessKind::breath)},
                            {1200, started(breakAt(1, kShort, 1200, 45))},
                            {1245, finished(recordOf(1, kShort, kCompleted, 1200, 1245, 45))},
                            {1645, nudge(WellnessKind::posture)},
                            {2045, nudge(WellnessKind::breath)},
                            {2445, started(breakAt(2, kShort, 2445, 45))},
                            {2490, finished(recordOf(2, kShort, kCompleted, 2445, 2490, 45))},
                        }));
}

TEST(Nudges, QuietRightAfterAndRightBeforeABreak) {
    PlumiSettings s;
    // The slot at 200 is too close to the start and the one at 1000 too close to the break. A
    // dropped slot uses up no turn: blink, first in line, comes at 400.
    s.nudgesBetween = 5;  // 200, 400, 600, 800, 1000 s; quiet for 300 s at either end
    EngineDriver d(s);
    d.runUntil(1199);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {400, nudge(WellnessKind::blink)},
                            {600, nudge(WellnessKind::posture)},
                            {800, nudge(WellnessKind::breath)},
                        }));
}

TEST(Nudges, OnlyLongBreaksUseTheNudgeInterval) {
    PlumiSettings s;
    s.eyeBreaksEnabled = false;
    s.moveInterval = 3600;
    s.nudgeInterval = 900;
    // Keeps the long break's heads-up out of the log, so that only nudges are compared. The run
    // ends a second before the break is due at 3600.
    s.headsUp = HeadsUpMode::off;
    EngineDriver d(s);
    d.runUntil(3599);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {900, nudge(WellnessKind::blink)},
                            {1800, nudge(WellnessKind::posture)},
                            {2700, nudge(WellnessKind::breath)},
                        }));
}

TEST(Nudges, NoneWhenEveryKindIsOff) {
    PlumiSettings s;
    s.blinkEnabled = s.postureEnabled = s.breathEnabled = false;
    EngineDriver d(s);
    // Stops one second before the first break, so an empty log means no nudge came.
    d.runUntil(1199);
    EXPECT_TRUE(d.take().empty());
}

}  // namespace
}  // namespace plumi::enginetest
