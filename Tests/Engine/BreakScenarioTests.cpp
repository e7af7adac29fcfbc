// Breaks from heads-up to finish: the rhythm of short and long breaks,
// snoozing, skipping, ending by hand and previews.

#include <gtest/gtest.h>

#include "EngineDriver.hpp"

namespace plumi::enginetest {
namespace {

// By default only long breaks are announced. With this setting short ones get a heads-up too, so
// their announcements show up in the event lists.
PlumiSettings headsUpForAll() {
    PlumiSettings s;
    s.headsUp = HeadsUpMode::all;
    return s;
}

// One full round: a nudge 600 s into the stretch, the heads-up 60 s before the break, the break
// after 1200 s of work and its end 45 s later.
TEST(BreakScenario, ShortBreakFromHeadsUpToFinish) {
    EngineDriver d(headsUpForAll());
    d.runUntil(1300);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {600, nudge(WellnessKind::blink)},
                            {1140, headsUp(kShort, 60)},
                            {1200, started(breakAt(1, kShort, 1200, 45))},
                            {1245, finished(recordOf(1, kShort, kCompleted, 1200, 1245, 45))},
                        }));
    EXPECT_EQ(d.engine.phase(), Phase(phase::Working{}));
    // The finished stretch is carried towards the long break. A short break does not clear it.
    EXPECT_EQ(d.engine.moveCarry(), 1200);
    EXPECT_EQ(d.engine.workElapsed(), 55);  // counting again from the break's end
}

// Each stretch counts from the end of the break before it: 1245 + 1200 = 2445, then 2490 + 1200 =
// 3690. The third break is long because the 2400 s carried and the third stretch add up to 3600.
// The nudges come 600 s into each stretch and take turns: blink, posture, breath, then blink
// again. Only the long break is announced.
TEST(BreakScenario, EveryThirdBreakIsLongWithTheDefaults) {
    EngineDriver d;  // heads-up before long breaks only
    d.runUntil(5200);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {600, nudge(WellnessKind::blink)},
                            {1200, started(breakAt(1, kShort, 1200, 45))},
                            {1245, finished(recordOf(1, kShort, kCompleted, 1200, 1245, 45))},
                            {1845, nudge(WellnessKind::posture)},
                            {2445, started(breakAt(2, kShort, 2445, 45))},
                            {2490, finished(recordOf(2, kShort, kCompleted, 2445, 2490, 45))},
                            {3090, nudge(WellnessKind::breath)},
                            {3630, headsUp(kLong, 60)},
                            {3690, started(breakAt(3, kLong, 3690, 300))},
                            {3990, finished(recordOf(3, kLong, kCompleted, 3690, 3990, 300))},
                            {4590, nudge(WellnessKind::blink)},
                            {5190, started(breakAt(4, kShort, 5190, 45))},
                        }));
}

// The length of `kinds` also sets how many breaks the test waits for.
struct RhythmCase {
    double workInterval;
    double moveInterval;
    bool eyeBreaks;
    std::vector<BreakKind> kinds;  // of the first breaks, in order
};

class BreakRhythm : public ::testing::TestWithParam<RhythmCase> {};

TEST_P(BreakRhythm, LongBreakFallsOnTheNthBreak) {
    const RhythmCase& c = GetParam();
    PlumiSettings s;
    s.workInterval = c.workInterval;
    s.moveInterval = c.moveInterval;
    s.eyeBreaksEnabled = c.eyeBreaks;
    EngineDriver d(s);
    std::vector<BreakKind> kinds;
    // The time limit ends the loop if breaks stop coming. The list is then too short and the
    // comparison below fails, instead of the test running on for good.
    while (kinds.size() < c.kinds.size() && d.elapsed() < 100000) {
        d.tickAfter(1);
        // The events are taken after each one-second tick, so a break start is seen once and in
        // order.
        for (const auto& e : d.take())
            if (auto start = std::get_if<event::BreakStarted>(&e.event)) kinds.push_back(start->activeBreak.kind);
    }
    EXPECT_EQ(kinds, c.kinds);
}

// The long break falls where the work adds up to the move interval: 2400 / 1200 makes it every
// second break, 4800 / 1200 every fourth. With eye breaks off, no short breaks come in between and
// each break is long.
INSTANTIATE_TEST_SUITE_P(
    Rhythms, BreakRhythm,
    ::testing::Values(RhythmCase{1200, 2400, true, {kShort, kLong, kShort, kLong}},
                      RhythmCase{1200, 3600, true, {kShort, kShort, kLong, kShort, kShort, kLong}},
                      RhythmCase{1200, 4800, true, {kShort, kShort, kShort, kLong, kShort}},
                      // 600 s of fold window 150 s: the sixth break is folded into the long one.
                      RhythmCase{600, 3600, true, {kShort, kShort, kShort, kShort, kShort, kLong, kShort}},
                      RhythmCase{1200, 3600, false, {kLong, kLong, kLong}}));

class SnoozeLimits : public ::testing::TestWithParam<Enforcement> {};

// One snooze per break, two a day: the limits hold whatever the enforcement.
TEST_P(SnoozeLimits, PerBreakAndPerDay) {
    PlumiSettings s = headsUpForAll();
    s.enforcement = GetParam();
    s.snoozesPerBreak = Limit::count(1);
    s.snoozesPerDay = Limit::count(2);
    EngineDriver d(s);

    d.runUntil(1150);
    // `record` puts the events returned by a direct engine call into the same list that the ticks
    // fill, so they can be compared together below.
    d.record(d.engine.snooze(300, d.now));  // from the heads-up: 1150 - 300 = 850 s of work
    EXPECT_EQ(d.engine.workElapsed(), 850);
    // At 1150 there are 1200 - 850 = 350 s left, so the break starts at 1500 and is 10 s old here.
    d.runUntil(1510);
    EXPECT_TRUE(d.engine.snooze(300, d.now).empty());  // this break's snooze is used
    // The second break is due at 1545 + 1200 = 2745, so this snooze comes 5 s into it.
    d.runUntil(2750);
    d.record(d.engine.snooze(300, d.now));  // leaves the running break: no record
    EXPECT_EQ(d.engine.phase(), Phase(phase::Working{}));
    // The full 1200 s less the 300 s snoozed. The break therefore returns at 2750 + 300 = 3050,
    // under a new number, 3, but with its snooze still counted against it.
    EXPECT_EQ(d.engine.workElapsed(), 900);
    d.runUntil(3050);
    EXPECT_TRUE(d.engine.snooze(300, d.now).empty());
    // The long break announced at 4235 has not been snoozed yet, so it is the day's limit alone
    // that refuses the snooze here.
    d.runUntil(4240);
    EXPECT_EQ(d.engine.snoozesToday(), 2);
    EXPECT_EQ(d.engine.snoozesRemaining(), std::optional<std::int64_t>(0));
    EXPECT_TRUE(d.engine.snooze(300, d.now).empty());  // the day's snoozes are used

    // The refused snoozes leave no event. The break that was left at 2750 has no finished record,
    // only the snooze.
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {600, nudge(WellnessKind::blink)},
                            {1140, headsUp(kShort, 60)},
                            {1150, event::Snoozed{300, false}},
                            {1440, headsUp(kShort, 60)},  // moved beyond the lead: announced again
                            {1500, started(breakAt(1, kShort, 1500, 45, 1))},
                            {1545, finished(recordOf(1, kShort, kCompleted, 1500, 1545, 45, 1))},
                            {2145, nudge(WellnessKind::posture)},
                            {2685, headsUp(kShort, 60)},
                            {2745, started(breakAt(2, kShort, 2745, 45))},
                            {2750, event::Snoozed{300, true}},
                            {2990, headsUp(kShort, 60)},
                            {3050, started(breakAt(3, kShort, 3050, 45, 1))},
                            {3095, finished(recordOf(3, kShort, kCompleted, 3050, 3095, 45, 1))},
                            {3695, nudge(WellnessKind::breath)},
                            {4235, headsUp(kLong, 60)},  // the third break is the long one
                        }));
}

INSTANTIATE_TEST_SUITE_P(Enforcements, SnoozeLimits,
                         ::testing::Values(Enforcement::casual, Enforcement::balanced, Enforcement::hardcore));

// What decides is whether the time left after the snooze is longer than the lead. From 60 s left,
// a snooze of 30 gives 90: beyond a lead of 60, so the break is announced again, but within a lead
// of 120, so the first heads-up still stands.
TEST(BreakScenario, SnoozeKeepsOrRearmsTheHeadsUpByTheTimeLeft) {
    struct Case {
        double lead, snoozeBy, expectedLeft;
        bool announcedAgain;
    };
    for (const Case& c : {Case{60, 120, 180, true}, Case{60, 30, 90, true}, Case{120, 30, 90, false}}) {
        PlumiSettings s = headsUpForAll();
        s.headsUpLead = c.lead;
        EngineDriver d(s);
        d.runUntil(1140);  // 60 s left, past the heads-up
        d.engine.snooze(c.snoozeBy, d.now);
        EXPECT_EQ(d.engine.secondsUntilBreak(), c.expectedLeft);
        // Throws away the heads-up from before the snooze, so that only a repeated one is counted.
        d.take();
        d.run(static_cast<int>(c.expectedLeft));
        int headsUps = 0;
        for (const auto& e : d.take()) headsUps += std::holds_alternative<event::HeadsUp>(e.event);
        EXPECT_EQ(headsUps, c.announcedAgain ? 1 : 0) << "lead " << c.lead << " by " << c.snoozeBy;
    }
}

TEST(BreakScenario, DailySnoozeLimitStartsAfreshAtMidnight) {
    PlumiSettings s;
    s.snoozesPerDay = Limit::count(2);
    // The clock starts ten minutes before midnight UTC, the calendar by which the day changes in
    // this test.
    EngineDriver d(s, *utcCalendar().date(2026, 3, 2, 23, 50, 0));
    d.run(10);
    d.engine.snooze(60, d.now);
    d.engine.snooze(60, d.now);
    EXPECT_FALSE(d.engine.canSnooze());
    EXPECT_TRUE(d.engine.snooze(60, d.now).empty());
    // 10 s and 600 s after 23:50:00 is 00:00:10, so the engine has ticked across midnight.
    d.run(600);  // past midnight
    EXPECT_EQ(d.engine.snoozesToday(), 0);
    EXPECT_TRUE(d.engine.canSnooze());
    // The stretch running across midnight counts for the new day in full.
    EXPECT_EQ(d.engine.longestStretchToday(), d.engine.workElapsed());
}

struct SkipAttempt {
    double at;  // seconds into the break
    bool force;
    bool skips;
};

// The attempts are made in order on one and the same break, so their times must rise and only the
// last one may skip.
struct SkipCase {
    Enforcement enforcement;
    std::vector<SkipAttempt> attempts;
};

class SkipRunningBreak : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipRunningBreak, UnlocksByEnforcement) {
    PlumiSettings s;
    s.enforcement = GetParam().enforcement;
    EngineDriver d(s);
    d.runUntil(1200);
    d.take();
    for (const SkipAttempt& a : GetParam().attempts) {
        // Moves the clock without ticking the engine, so the skip call has to judge by the time it
        // is handed.
        d.now = d.at(1200 + a.at);
        const auto events = d.engine.skip(d.now, a.force);
        if (!a.skips) {
            EXPECT_TRUE(events.empty()) << a.at;
            continue;
        }
        EXPECT_EQ(events, (std::vector<EngineEvent>{finished(recordOf(1, kShort, kSkipped, 1200, 1200 + a.at, 45))}));
        // The break is over after a skip, so no later attempt would mean anything.
        return;
    }
    // Reached only when no attempt in the case was expected to skip, which would leave the case
    // without its main check.
    ADD_FAILURE() << "never skipped";
}

// Casual skips from the first second, balanced from the fifth, and hardcore still refuses at 30 s
// of 45. Force gets past both the wait and the hardcore refusal.
INSTANTIATE_TEST_SUITE_P(Enforcements, SkipRunningBreak,
                         ::testing::Values(SkipCase{Enforcement::casual, {{0, false, true}}},
                                           SkipCase{Enforcement::balanced, {{3, false, false}, {5, false, true}}},
                                           SkipCase{Enforcement::balanced, {{3, true, true}}},
                                           SkipCase{Enforcement::hardcore,
                                                    {{3, false, false}, {30, false, false}, {31, true, true}}}));

// Once the skip is unlocked the countdown is empty, not zero. The times are passed in as
// arguments, so the engine itself stays at 1200.
TEST(BreakScenario, SkipUnlockCountdownUnderBalancedEnforcement) {
    EngineDriver d;
    d.runUntil(1200);
    EXPECT_EQ(d.engine.skipUnlocksIn(d.at(1203)), std::optional<double>(2));
    EXPECT_FALSE(d.engine.canSkip(d.at(1203)));
    EXPECT_EQ(d.engine.skipUnlocksIn(d.at(1205)), std::nullopt);
    EXPECT_TRUE(d.engine.canSkip(d.at(1205)));
}

TEST(BreakScenario, SkipInAdvanceIsLimitedPerDayUnlessForced) {
    PlumiSettings s;
    s.allowSkipInAdvance = true;  // one a day by default
    EngineDriver d(s);
    d.runUntil(500);
    // Skipping while at work ends the stretch at once. The record starts and ends at 500, and the
    // 500 s worked still count towards the long break.
    d.record(d.engine.skip(d.now));
    EXPECT_EQ(d.engine.workElapsed(), 0);
    EXPECT_EQ(d.engine.moveCarry(), 500);
    d.runUntil(600);
    EXPECT_TRUE(d.engine.skip(d.now).empty());
    d.runUntil(700);
    d.record(d.engine.skip(d.now, true));
    EXPECT_EQ(d.engine.advanceSkipsToday(), 1);  // forced skips are not counted
    d.engine.pause(std::nullopt, d.now);
    // While paused there is no coming break to skip, so even force does nothing.
    EXPECT_TRUE(d.engine.skip(d.now, true).empty());
    // No blink nudge appears at 600, because the skip at 500 set the stretch back to zero.
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {500, finished(recordOf(1, kShort, kSkipped, 500, 500, 45))},
                            {700, finished(recordOf(2, kShort, kSkipped, 700, 700, 45))},
                        }));
}

// Hardcore overrides the setting that allows skipping in advance.
TEST(BreakScenario, NoSkipInAdvanceUnderHardcore) {
    PlumiSettings s;
    s.allowSkipInAdvance = true;
    s.enforcement = Enforcement::hardcore;
    EngineDriver d(s);
    d.runUntil(500);
    EXPECT_FALSE(d.engine.canSkipInAdvance());
    EXPECT_TRUE(d.engine.skip(d.now).empty());
}

// A long break skipped for the first time returns after 300 s of work: 1210 + 300 = 1510. Skipped
// a second time it waits for the whole interval: 1520 + 1200 = 2720.
TEST(BreakScenario, SkippedLongBreakComesBackOnce) {
    PlumiSettings s;
    s.eyeBreaksEnabled = false;  // every break long, every 1200 s
    s.moveInterval = 1200;
    s.enforcement = Enforcement::casual;
    EngineDriver d(s);
    d.runUntil(1210);
    d.record(d.engine.skip(d.now));
    EXPECT_EQ(d.engine.moveCarry(), 900);  // back after 300 s of work
    d.runUntil(1520);
    d.record(d.engine.skip(d.now));
    EXPECT_EQ(d.engine.moveCarry(), 0);  // skipped again: a full interval
    d.runUntil(2720);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {1140, headsUp(kLong, 60)},
                            {1200, started(breakAt(1, kLong, 1200, 300))},
                            {1210, finished(recordOf(1, kLong, kSkipped, 1200, 1210, 300))},
                            {1450, headsUp(kLong, 60)},
                            {1510, started(breakAt(2, kLong, 1510, 300))},
                            {1520, finished(recordOf(2, kLong, kSkipped, 1510, 1520, 300))},
                            {2660, headsUp(kLong, 60)},
                            {2720, started(breakAt(3, kLong, 2720, 300))},
                        }));
}

// When the 45 s are up the engine only reports that it is waiting, and the break goes on. The
// record then ends at 1300, when the break was ended, while its planned length stays 45.
TEST(BreakScenario, BreakWaitsToBeEndedByHand) {
    PlumiSettings s;
    s.holdUntilEndPressed = true;
    EngineDriver d(s);
    d.runUntil(1220);
    EXPECT_TRUE(d.engine.endBreak(d.now).empty());  // before its end
    EXPECT_FALSE(d.engine.canEndBreak(d.now));
    d.runUntil(1300);
    EXPECT_TRUE(d.engine.canEndBreak(d.now));
    d.record(d.engine.endBreak(d.now));
    d.run(5);
    // Work counts from the end by hand at 1300, not from 1245 when the time ran out.
    EXPECT_EQ(d.engine.workElapsed(), 5);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {600, nudge(WellnessKind::blink)},
                            {1200, started(breakAt(1, kShort, 1200, 45))},
                            {1245, event::BreakAwaitingEnd{breakAt(1, kShort, 1200, 45, 0, true)}},
                            {1300, finished(recordOf(1, kShort, kCompleted, 1200, 1300, 45))},
                        }));
}

// At 1260 the break has been over its time for 15 s and waits to be ended. Hardcore would refuse a
// skip before that, but now both calls finish the break as completed, and the snooze is not
// counted.
TEST(BreakScenario, SkipOrSnoozeOnABreakWhoseTimeIsUpCompletesIt) {
    for (bool viaSkip : {true, false}) {
        PlumiSettings s;
        s.holdUntilEndPressed = true;
        s.enforcement = Enforcement::hardcore;
        EngineDriver d(s);
        d.runUntil(1260);
        const auto events = viaSkip ? d.engine.skip(d.now) : d.engine.snooze(300, d.now);
        EXPECT_EQ(events, (std::vector<EngineEvent>{finished(recordOf(1, kShort, kCompleted, 1200, 1260, 45))}));
        EXPECT_EQ(d.engine.snoozesToday(), 0);
    }
}

// The preview runs from 100 to 112. The stretch is held meanwhile and goes on afterwards, so at
// 120 it is 100 + 8 = 108 s. No finished record is made, and nothing is carried towards the long
// break.
TEST(BreakScenario, PreviewRecordsNothingAndReturnsToWork) {
    EngineDriver d;
    d.runUntil(100);
    d.record(d.engine.startPreview(12, d.now));
    EXPECT_TRUE(d.engine.startBreak(std::nullopt, std::nullopt, d.now).empty());  // one break at a time
    d.runUntil(120);
    EXPECT_EQ(d.take(), (std::vector<Stamped>{
                            {100, started(previewAt(1, 100, 12))},
                            {112, event::PreviewEnded{true}},
                        }));
    EXPECT_EQ(d.engine.phase(), Phase(phase::Working{}));
    EXPECT_EQ(d.engine.workElapsed(), 108);  // no work counted during the preview
    EXPECT_EQ(d.engine.moveCarry(), 0);
}

TEST(BreakScenario, PreviewReturnsToThePauseItInterrupted) {
    EngineDriver d;
    d.runUntil(50);
    d.engine.pause(std::nullopt, d.now);
    d.engine.startPreview(12, d.now);
    // A preview can be skipped or ended from its first moment, without the 5 s wait or the full
    // length a real break asks for.
    EXPECT_TRUE(d.engine.canSkip(d.now));
    EXPECT_TRUE(d.engine.canEndBreak(d.now));
    d.runUntil(70);
    EXPECT_EQ(d.engine.phase(), Phase(phase::Paused{pause::Manual{}}));
}

// Even hardcore lets a preview go by any of the three ways. It counts as completed only when its
// whole 12 s have passed, and a snooze does not use up one of the day's.
TEST(BreakScenario, LeavingAPreviewEarly) {
    struct Case {
        const char* how;
        double at;
        bool completed;
    };
    for (const Case& c :
         {Case{"snooze", 5, false}, Case{"skip", 5, false}, Case{"end", 5, false}, Case{"end", 12, true}}) {
        PlumiSettings s;
        s.enforcement = Enforcement::hardcore;
        EngineDriver d(s);
        d.runUntil(100);
        d.engine.startPreview(12, d.now);
        // The engine was last ticked at 100, so each call works out from this time alone whether
        // the preview has run its length.
        const Time t = d.at(100 + c.at);
        const std::string how = c.how;
        const auto events = how == "snooze" ? d.engine.snooze(300, t)
                            : how == "skip" ? d.engine.skip(t)
                                            : d.engine.endBreak(t);
        EXPECT_EQ(events, (std::vector<EngineEvent>{event::PreviewEnded{c.completed}})) << how << " " << c.at;
        EXPECT_EQ(d.engine.snoozesToday(), 0);
        EXPECT_EQ(d.engine.phase(), Phase(phase::Working{}));
    }
}

// With no kind given, the engine picks the break from the work carried: short with none, long with
// 2200 s. A custom break without a duration lasts 45 s.
TEST(BreakScenario, BreakStartedByHand) {
    struct Case {
        std::optional<BreakKind> kind;
        std::optional<double> duration;
        int skipsBefore;  // short breaks skipped in advance, carrying their work
        BreakKind expectKind;
        double expectDuration;
    };
    for (const Case& c :
         {Case{std::nullopt, std::nullopt, 0, kShort, 45}, Case{std::nullopt, std::nullopt, 2, kLong, 300},
          Case{kCustom, std::nullopt, 0, kCustom, 45}, Case{kCustom, 600, 0, kCustom, 600}}) {
        PlumiSettings s;
        s.allowSkipInAdvance = true;
        // The default allows one skip in advance a day, and the case that carries work needs two.
        s.advanceSkipsPerDay = Limit::unlimited();
        EngineDriver d(s);
        for (int i = 0; i < c.skipsBefore; ++i) {
            // Stops 100 s before the break is due, so each skip is one in advance and adds 1100 s
            // to the carried work.
            d.run(1100);
            d.engine.skip(d.now);
        }
        d.engine.stop(d.now);  // a break can be started while stopped too
        const auto events = d.engine.startBreak(c.kind, c.duration, d.now);
        // Stops the test here on a wrong count, since the next line reads the first event.
        ASSERT_EQ(events.size(), 1u);
        const auto& b = std::get<event::BreakStarted>(events[0]).activeBreak;
        EXPECT_EQ(b.kind, c.expectKind);
        EXPECT_EQ(b.duration, c.expectDuration);
    }
}

// From 300 s on, a custom break clears the carried work as a long break does. At 299 s the 1000 s
// worked before it stay.
TEST(BreakScenario, CustomBreakOfFiveMinutesCountsAsTheLongBreak) {
    for (double length : {300.0, 299.0}) {
        EngineDriver d;
        d.runUntil(1000);
        d.engine.startBreak(kCustom, length, d.now);
        d.runUntil(1000 + length + 1);
        EXPECT_EQ(d.engine.moveCarry(), length >= 300 ? 0 : 1000) << length;
    }
}

// Stopping 10 s into the break ends it with no event, then or later. Starting again begins from
// nothing: the 1200 s worked before the break are no longer carried either.
TEST(BreakScenario, StopDropsARunningBreakWithoutARecord) {
    EngineDriver d;
    d.runUntil(1210);
    d.take();
    d.engine.stop(d.now);
    d.runUntil(1400);
    EXPECT_TRUE(d.take().empty());
    EXPECT_EQ(d.engine.phase(), Phase(phase::Stopped{}));
    d.engine.start(d.now);
    EXPECT_EQ(d.engine.workElapsed(), 0);
    EXPECT_EQ(d.engine.moveCarry(), 0);
}

}  // namespace
}  // namespace plumi::enginetest
