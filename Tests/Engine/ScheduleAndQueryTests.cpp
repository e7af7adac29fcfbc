// The schedule rule, the queries callers read, and taking new settings.

#include <gtest/gtest.h>

#include <functional>

#include "EngineDriver.hpp"

namespace plumi::enginetest {
namespace {

// Checks the break engine with fixed numbers: which break comes next and after how much work, what
// the queries answer, and how a running engine takes changed settings. The schedule cases call a
// static function and need no engine. The query tests either drive an engine through simulated
// time with EngineDriver or plant counts in a snapshot and restore it at once. The settings tests
// run to a chosen moment, call update, run on and compare the stamped events. take() hands those
// over and empties the list, so a call before update leaves just what follows.
struct DueCase {
    double workInterval, moveInterval;
    bool eye, move;
    double carry;
    BreakKind kind;
    double at;
};

class ScheduleRule : public ::testing::TestWithParam<DueCase> {};

// With both kinds on, the short break wins only while workInterval < left - fold, where left is
// moveInterval - carry and fold is a quarter of workInterval in these cases. At carry 2000, left
// is 1600 and 1200 < 1300 holds. At 2100, left is 1500 and 1200 < 1200 fails, so one long break
// comes at 1500 instead of two breaks 300 s apart.
TEST_P(ScheduleRule, PicksTheNextBreak) {
    const DueCase& c = GetParam();
    PlumiSettings s;
    s.workInterval = c.workInterval;
    s.moveInterval = c.moveInterval;
    s.eyeBreaksEnabled = c.eye;
    s.longBreaksEnabled = c.move;
    EXPECT_EQ(BreakEngine::next(s, c.carry), (BreakEngine::Due{c.kind, c.at}));
}

// A carry past moveInterval is clamped: 3600 - 4000 gives 0, not -400. With short breaks off, the
// long one gets the whole remainder, 3600 - 1000 = 2600. With long breaks off the carry has no
// effect.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleRule,
    ::testing::Values(DueCase{1200, 3600, true, true, 0, kShort, 1200},
                      DueCase{1200, 3600, true, true, 2000, kShort, 1200},  // 1200 < 1600 - 300
                      DueCase{1200, 3600, true, true, 2100, kLong, 1500},   // folded into the long break
                      DueCase{1200, 3600, true, true, 2400, kLong, 1200},
                      DueCase{600, 3600, true, true, 3000, kLong, 600},  // fold 150: 600 < 450 is false
                      DueCase{1200, 3600, true, true, 4000, kLong, 0},   // due at once
                      DueCase{1200, 3600, false, true, 1000, kLong, 2600},
                      DueCase{1200, 3600, false, false, 5000, kShort, 1200},
                      DueCase{1200, 3600, true, false, 5000, kShort, 1200}));

// An engine with some saved state, through a restore right after making it.
BreakEngine restoredEngine(const PlumiSettings& s, const std::function<void(EngineSnapshot&)>& change) {
    BreakEngine e(s, startTime(), utcCalendar());
    EngineSnapshot snapshot = e.snapshot(startTime());
    change(snapshot);
    // Restoring at the instant of the snapshot leaves no gap, so the planted values are not
    // dropped as stale.
    e.restore(snapshot, startTime());
    return e;
}

TEST(Queries, CarryBeyondTheIntervalMakesTheLongBreakDueAtOnce) {
    const BreakEngine e = restoredEngine(PlumiSettings::defaults(), [](EngineSnapshot& s) { s.moveCarry = 4000; });
    EXPECT_EQ(e.upcomingKind(), kLong);
    EXPECT_EQ(e.breakTarget(), 0);
    EXPECT_EQ(e.secondsUntilBreak(), 0);
    EXPECT_EQ(e.moveElapsed(), 4000);
}

// The short break runs from 1200 to 1245, so 55 s of work follow by 1300. The 45 s of the break
// count neither as work nor towards the long break, hence 1200 + 55 and 1200 - 55 = 1145.
TEST(Queries, AfterAShortBreakTheLongBreakStillComesAtItsInterval) {
    EngineDriver d;
    d.runUntil(1300);
    EXPECT_EQ(d.engine.moveElapsed(), 1200 + 55);
    EXPECT_EQ(d.engine.breakTarget(), 1200);
    EXPECT_EQ(d.engine.secondsUntilBreak(), 1145);
    EXPECT_EQ(d.engine.overdue(), 0);
}

// The parts are the cooldown, visibleFor + countdown, and countdown + 1. With 0, 10 and 5 they are
// 0, 15 and 6, so 15 wins; with all settings at zero the last part still leaves 1 s.
TEST(Queries, IgnoreBreatherIsTheLargestOfItsThreeParts) {
    struct Case {
        double cooldown, visibleFor, countdown, expect;
    };
    for (const Case& c : {Case{60, 10, 5, 60}, Case{0, 10, 5, 15}, Case{0, 0, 5, 6}, Case{0, 0, 0, 1}}) {
        PlumiSettings s;
        s.smartPauseCooldown = c.cooldown;
        s.headsUpVisibleFor = c.visibleFor;
        s.countdownDuration = c.countdown;
        EXPECT_EQ(BreakEngine(s, startTime(), utcCalendar()).ignoreBreather(), c.expect);
    }
}

// Each limit leaves its count minus what was used, and the smaller rest wins: 3 - 1 = 2 against 5
// - 4 = 1 gives 1. A count past its limit, 7 of 5, reads as 0 and not -2. An empty result means no
// limit at all, so it must not be read as zero.
TEST(Queries, SnoozesRemainingTakesTheTighterLimit) {
    struct Case {
        Limit perBreak, perDay;
        std::int64_t thisBreak, today;
        std::optional<std::int64_t> remaining;
        bool canSnooze;
    };
    const std::vector<Case> cases{
        {Limit::count(3), Limit::count(5), 1, 4, 1, true},
        {Limit::unlimited(), Limit::unlimited(), 9, 99, std::nullopt, true},
        {Limit::unlimited(), Limit::count(5), 0, 7, 0, false},
        {Limit::count(1), Limit::unlimited(), 1, 0, 0, false},
        {Limit::count(2), Limit::count(5), 1, 0, 1, true},
    };
    for (const Case& c : cases) {
        PlumiSettings s;
        s.snoozesPerBreak = c.perBreak;
        s.snoozesPerDay = c.perDay;
        const BreakEngine e = restoredEngine(s, [&](EngineSnapshot& saved) {
            saved.snoozesThisBreak = c.thisBreak;
            saved.snoozesToday = c.today;
        });
        EXPECT_EQ(e.snoozesRemaining(), c.remaining) << c.thisBreak << "/" << c.today;
        EXPECT_EQ(e.canSnooze(), c.canSnooze) << c.thisBreak << "/" << c.today;
    }
}

TEST(Queries, CanSkipByEnforcementAndBreak) {
    for (Enforcement level : {Enforcement::casual, Enforcement::balanced, Enforcement::hardcore}) {
        PlumiSettings s;
        s.enforcement = level;
        EngineDriver d(s);
        d.runUntil(1200);
        EXPECT_EQ(d.engine.canSkip(d.at(1203)), level == Enforcement::casual);
        EXPECT_EQ(d.engine.canSkip(d.at(1205)), level != Enforcement::hardcore);
        // Empty has two meanings here: casual can skip already, and hardcore never can. Only
        // canSkip tells them apart.
        EXPECT_EQ(d.engine.skipUnlocksIn(d.at(1203)).has_value(), level == Enforcement::balanced);

        EngineDriver p(s);
        p.engine.startPreview(12, p.now);
        EXPECT_TRUE(p.engine.canSkip(p.now));  // a preview can always be left
        EXPECT_EQ(p.engine.skipUnlocksIn(p.now), std::nullopt);
    }
}

TEST(Queries, CanEndBreakOnlyOnceItsTimeIsUp) {
    EngineDriver d;
    EXPECT_FALSE(d.engine.canEndBreak(d.now));  // no break
    d.runUntil(1200);
    EXPECT_EQ(d.engine.activeBreak(), std::optional<ActiveBreak>(breakAt(1, kShort, 1200, 45)));
    EXPECT_FALSE(d.engine.canEndBreak(d.at(1244)));
    EXPECT_TRUE(d.engine.canEndBreak(d.at(1246)));
    // Ending too early is refused without any event: the 45 s break is up at 1245.
    EXPECT_TRUE(d.engine.endBreak(d.at(1244)).empty());
}

// The break ran out at 1245 and waits to be ended. The time passed in then lies before its start,
// as after the clock was set back, so the record ends at 1200 and its length cannot turn negative.
TEST(Queries, EndedBreakNeverEndsBeforeItStarted) {
    PlumiSettings s;
    s.holdUntilEndPressed = true;
    EngineDriver d(s);
    d.runUntil(1250);
    EXPECT_EQ(d.engine.endBreak(d.at(1100)),
              (std::vector<EngineEvent>{finished(recordOf(1, kShort, kCompleted, 1200, 1200, 45))}));
}

TEST(Queries, DailyCountersRollAtMidnight) {
    PlumiSettings s;
    s.allowSkipInAdvance = true;
    EngineDriver d(s, *utcCalendar().date(2026, 3, 2, 23, 46, 0));
    d.engine.snooze(0, d.now);
    d.engine.skip(d.now);  // in advance
    d.run(800);            // the day ends with 800 s of work at 23:59:20
    // The pause stops the work count, so the 41 s across midnight do not lengthen the stretch.
    // Unlike the two counters, those 800 s still stand in the new day.
    d.engine.pause(std::nullopt, d.now);
    EXPECT_EQ(d.engine.snoozesToday(), 1);
    EXPECT_EQ(d.engine.advanceSkipsToday(), 1);
    d.tickAfter(41);  // 00:00:01
    EXPECT_EQ(d.engine.snoozesToday(), 0);
    EXPECT_EQ(d.engine.advanceSkipsToday(), 0);
    EXPECT_EQ(d.engine.longestStretchToday(), 800);
}

TEST(Queries, TypingHoldEndsOnlyWhileTypingHolds) {
    EngineDriver d;
    d.runUntil(1190);
    EXPECT_EQ(d.engine.typingHoldEnds(), std::nullopt);
    EXPECT_FALSE(d.engine.typingHoldSpent());
}

// --- New settings ---

PlumiSettings withWorkInterval(PlumiSettings s, double workInterval) {
    s.workInterval = workInterval;
    return s;
}

// The work count is moved back so that 60 s remain: 600 - 60 = 540, and the break starts at 590 +
// 60 = 650. Left at 590, it would come 10 s after the change with hardly any warning.
TEST(UpdateSettings, ShorterIntervalKeepsTheWarningTime) {
    PlumiSettings s;
    s.headsUp = HeadsUpMode::all;
    s.countdownDuration = 10;
    EngineDriver d(s);
    d.runUntil(590);
    d.engine.update(withWorkInterval(s, 600));  // the break would be 10 s away
    EXPECT_EQ(d.engine.workElapsed(), 540);     // 60 s kept
    d.runUntil(690);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            // No nudge at 300 s: passed already under the new rhythm.
                            {591, headsUp(kShort, 59)},
                            {650, started(breakAt(1, kShort, 650, 45))},
                        }));
}

// With 30 s left, less than the 60 s that would be kept, the break stays at 1200 and the heads-up
// already given still holds.
TEST(UpdateSettings, ShorterIntervalKeepsAShorterTimeLeft) {
    PlumiSettings s;
    s.headsUp = HeadsUpMode::all;
    EngineDriver d(s);
    d.runUntil(1170);
    d.take();
    d.engine.update(withWorkInterval(s, 600));
    EXPECT_EQ(d.engine.secondsUntilBreak(), 30);
    d.runUntil(1240);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{{1200, started(breakAt(1, kShort, 1200, 45))}}));  // no second heads-up
}

// The break moves from 1200 to 1160, so the heads-up of 1080 no longer fits, and a new one comes
// at the new lead, 1160 - 30 = 1130.
TEST(UpdateSettings, MovedBreakIsAnnouncedAgain) {
    PlumiSettings s;
    s.headsUp = HeadsUpMode::all;
    s.headsUpLead = 120;
    EngineDriver d(s);
    d.runUntil(1100);  // announced at 1080, 100 s left
    PlumiSettings shorter = withWorkInterval(s, 600);
    shorter.headsUpLead = 30;
    d.engine.update(shorter);
    EXPECT_EQ(d.engine.secondsUntilBreak(), 60);
    d.runUntil(1160);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {600, nudge(WellnessKind::blink)},
                            {1080, headsUp(kShort, 120)},
                            {1130, headsUp(kShort, 30)},
                            {1160, started(breakAt(1, kShort, 1160, 45))},
                        }));
}

// The nudge sits halfway through the interval. At 1800 that is 900, still ahead of 700, so the
// same stretch gets a second one.
TEST(UpdateSettings, LaterBreakOnlyRecountsTheNudges) {
    EngineDriver d;
    d.runUntil(700);
    d.take();
    d.engine.update(withWorkInterval(PlumiSettings::defaults(), 1800));
    EXPECT_EQ(d.engine.workElapsed(), 700);
    d.runUntil(1000);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{{900, nudge(WellnessKind::posture)}}));
}

// While working, the count would drop from 1000 to 540. Here it must stay, though the new settings
// themselves are taken at once.
TEST(UpdateSettings, NoMoveDuringABreakOrWhileStopped) {
    for (bool stopped : {false, true}) {
        EngineDriver d;
        d.runUntil(1000);
        if (stopped) d.engine.stop(d.now);
        else d.engine.startBreak(kCustom, 60, d.now);
        d.engine.update(withWorkInterval(PlumiSettings::defaults(), 600));
        EXPECT_EQ(d.engine.workElapsed(), 1000) << stopped;
        EXPECT_EQ(d.engine.settings().workInterval, 600) << stopped;
    }
}

}  // namespace
}  // namespace plumi::enginetest
