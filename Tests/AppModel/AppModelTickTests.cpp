// The tick: detector polls, input, the engine's signals, the timer's beat,
// the day's roll, the rhythms of saves and greetings, and the hooks.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"
#include "Tamboro/App/ModelStaging.hpp"

using namespace plumi;
using namespace plumi::app;
using fakes::World;
using Cue = SoundPlayer::Cue;

namespace {}  // namespace

// Steps the model one tick at a time and checks what each tick does: poll the detector, read the
// input, pass signals on, save, greet and roll the day. startWelcomed() with the timer on has
// already run tick 1, so counts in these tests start from one; with false as its second argument
// no tick has run yet. Fakes are set first and take effect at the next tick, or at the next poll
// for what the detector sees, which can be up to three ticks away. Engine calls made directly
// return signals that the test must give to handle().
TEST(AppModelTick, PollsTheDetectorEveryThirdTickStartingWithTheFirst) {
    World w;
    AppModel& m = w.startWelcomed();
    // Holds the count left by tick 1, so six more ticks give seven entries. The polls fall on
    // ticks 1, 4 and 7.
    std::vector<int> polls{w.detector->polls};
    for (int i = 0; i < 6; ++i) {
        w.tick();
        polls.push_back(w.detector->polls);
    }
    // After ticks 1 to 7.
    EXPECT_EQ(polls, (std::vector<int>{1, 1, 1, 2, 2, 2, 3}));
    EXPECT_EQ(m.tickCount(), 7);
}

TEST(AppModelTick, SavesTheSnapshotEveryFifteenTicksAndGreetsOnTheFifth) {
    World w;
    AppModel& m = w.startWelcomed();
    w.ticks(3);
    EXPECT_TRUE(w.toasts.shown.empty());
    // Tick 1 came with the start and three more followed, so this is number five.
    w.tick();  // the fifth
    EXPECT_EQ(w.toasts.titles(), std::vector<std::string>{Toast::arrival(m.today()).title});
    w.ticks(9);
    // 5 + 9 = 14: one tick short of the first save, so the file must not exist yet.
    EXPECT_EQ(m.tickCount(), 14);
    EXPECT_FALSE(std::filesystem::exists(w.file("engine.json")));
    w.tick();
    ASSERT_TRUE(std::filesystem::exists(w.file("engine.json")));
    const auto saved = w.storage().loadSnapshot();
    ASSERT_TRUE(saved);
    // The saved state equals one taken now, which means the save happened in this very tick and
    // with the tick's own time.
    EXPECT_EQ(*saved, m.engine().snapshot(m.now()));
}

TEST(AppModelTick, AnUnchangedSnapshotIsNotWrittenAgainUntilItGetsOld) {
    World w;
    AppModel& m = w.startWelcomed();
    m.pause(std::nullopt);
    // Ticks 2 to 16, so the save at tick 15 writes the paused state.
    w.ticks(15);
    ASSERT_TRUE(std::filesystem::exists(w.file("engine.json")));
    // Removing the file makes a later write visible. The model compares with what it last saved,
    // not with the disk, so the missing file alone doesn't cause a new one.
    std::filesystem::remove(w.file("engine.json"));
    w.ticks(15);  // paused: nothing moved
    EXPECT_FALSE(std::filesystem::exists(w.file("engine.json")));
    m.resumeNow();
    // Ticks 32 to 46. Work moves on again, so the save at tick 45 has something new to write.
    w.ticks(15);
    ASSERT_TRUE(std::filesystem::exists(w.file("engine.json")));
    m.pause(std::nullopt);
    w.ticks(15);
    std::filesystem::remove(w.file("engine.json"));
    // Ticks 62 to 181 hold eight save points, from 75 to 180. The state is the same throughout,
    // and still at least one of them writes, so that the saved time doesn't grow too old.
    w.ticks(120);  // a quiet spell: its time is refreshed now and then
    EXPECT_TRUE(std::filesystem::exists(w.file("engine.json")));
}

TEST(AppModelTick, AButtonHeldLongerThanAThirdOfASecondCountsAsTyping) {
    struct Case {
        const char* name;
        std::optional<double> left, right;
        bool dragging;
    };
    // 0.3 and 0.5 lie on either side of a third of a second. Either button can start a drag.
    const Case cases[] = {
        {"no button", std::nullopt, std::nullopt, false}, {"left held 0.2 s", 0.2, std::nullopt, false},
        {"left held 0.3 s", 0.3, std::nullopt, false},    {"left held 0.5 s", 0.5, std::nullopt, true},
        {"right held 0.5 s", std::nullopt, 0.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        AppModel& m = w.startWelcomed();
        w.input->reading.leftButtonHeldFor = c.left;
        w.input->reading.rightButtonHeldFor = c.right;
        w.tick();
        EXPECT_EQ(m.dragging(), c.dragging);
        // Dragging reads as a key pressed just now.
        EXPECT_EQ(m.typingNow(), c.dragging);
        // A drag has a mood of its own, so the face can tell it from plain waiting.
        EXPECT_EQ(m.typingAlongMood(), c.dragging ? PlumiMood::pulled : PlumiMood::waiting);
    }
}

TEST(AppModelTick, DictationCountsAsTypingWhileHoldingOffIsOn) {
    for (bool holdOff : {true, false}) {
        World w;
        PlumiSettings settings = fakes::quickRhythm();
        settings.holdOffWhileTyping = holdOff;
        AppModel& m = w.startWelcomed(settings);
        w.detector->seen.dictating = true;
        // Tick 1 polled before the flag was set, and the next poll is tick 4, three ticks on.
        w.ticks(3);  // the next poll sees it
        // The detector's answer is kept and worded as dictating whatever the setting says; the
        // setting decides only whether it counts as typing.
        EXPECT_TRUE(m.detectorStatus().dictating);
        EXPECT_EQ(m.typingNow(), holdOff);
        EXPECT_EQ(m.typingHoldVerb(), "dictating");
    }
}

TEST(AppModelTick, TypingNowStaysFalseOnceTheTypingHoldIsSpent) {
    World w;
    AppModel& m = w.startWelcomed();
    // The reading is left at 0.1 s for the whole test, so the typing never ends by itself and the
    // hold has to run out.
    w.input->reading.secondsSinceKeyDown = 0.1;
    ASSERT_TRUE(w.tickUntil([&] { return m.hold().has_value(); }));
    EXPECT_TRUE(m.typingNow());
    EXPECT_EQ(m.statusLine().rfind("Break waits for you to finish typing \u00B7 up to ", 0), 0u);
    ASSERT_TRUE(w.tickUntil([&] { return m.engine().typingHoldSpent(); }, 100));
    EXPECT_TRUE(w.working());
    // The input still reports a key 0.1 s ago. What makes this false is the spent hold, and
    // without that rule the user would be shown as holding a break that no longer waits.
    EXPECT_FALSE(m.typingNow());
}

TEST(AppModelTick, AnyOfLockedAsleepOrDisplaysOffReadsAsLocked) {
    for (int which = 0; which < 3; ++which) {
        World w;
        AppModel& m = w.startWelcomed();
        w.ticks(2);
        // One flag is raised per round, which proves that each is enough without the other two.
        w.activity->locked = which == 0;
        w.activity->displaysOff = which == 1;
        w.activity->asleep = which == 2;
        w.tick();
        const auto* paused = std::get_if<phase::Paused>(&m.phase());
        ASSERT_NE(paused, nullptr) << which;
        EXPECT_TRUE(std::holds_alternative<pause::Away>(paused->reason));
    }
}

TEST(AppModelTick, AScreenShareIsReportedOnlyUnderACall) {
    struct Case {
        const char* name;
        SmartActivity activity;
        bool settingOn, captured, ignored;
        std::optional<SmartActivity> liveShare;
    };
    // A share is reported when three things meet: the activity is a call, the sharing pause is on
    // and the screen is captured. It is named after the capturing app, "Meet", not after the
    // call's "Zoom". Ignoring the capture doesn't hide the share.
    const Case cases[] = {
        {"video while captured", SmartActivity::video("Player"), true, true, false, std::nullopt},
        {"call while captured", SmartActivity::meeting("Zoom"), true, true, false,
         SmartActivity::screenSharing("Meet")},
        {"call, capture ignored", SmartActivity::meeting("Zoom"), true, true, true,
         SmartActivity::screenSharing("Meet")},
        {"call, sharing pause off", SmartActivity::meeting("Zoom"), false, true, false, std::nullopt},
        {"call, nothing captured", SmartActivity::meeting("Zoom"), true, false, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        PlumiSettings settings = fakes::quickRhythm();
        settings.smartPauseScreenSharing = c.settingOn;
        AppModel& m = w.startWelcomed(settings, false);
        w.detector->answer = c.activity;
        w.detector->seen.screenCaptured = c.captured;
        w.detector->seen.captureApp = "Meet";
        w.detector->ignoring = c.ignored;
        // No tick has run so far, so this is the first, and the first tick polls.
        w.tick();
        EXPECT_EQ(m.liveShare(), c.liveShare);
    }
}

TEST(AppModelTick, TheBreaksEndLandsOnATick) {
    struct Case {
        double left;
        double delay;
    };
    // With one second or less left, the next tick is put a quarter second past the end: 0.6 gives
    // 0.85 and 1.0 gives 1.25. At 1.01 the usual one second beat stands.
    for (const Case& c : {Case{0.6, 0.85}, Case{1.0, 1.25}, Case{1.01, 1.0}, Case{5, 1.0}}) {
        World w;
        AppModel& m = w.startWelcomed();
        // Brings the model to the same time the engine gets on the next line, so both measure the
        // break from one moment.
        m.setNow(w.clock);
        m.handle(m.engine().startBreak(BreakKind::short_, 20.0, w.clock));
        // A single long step that stops with c.left seconds of the 20 second break to go, for
        // example after 19.4 seconds for 0.6.
        w.tick(20 - c.left);
        EXPECT_NEAR(m.nextTickDelay(), c.delay, 1e-6) << c.left;
    }
    // Without the timer nothing is moved.
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
    m.setNow(w.clock);
    m.handle(m.engine().startBreak(BreakKind::short_, 20.0, w.clock));
    w.tick(19.5);
    // Half a second is left, which would give 0.75 with the timer on.
    EXPECT_DOUBLE_EQ(m.nextTickDelay(), 1.0);
}

TEST(AppModelTick, FirstTickAfterMidnightBringsTheNewDaysPlumiAndGreetsIt) {
    World w;
    // Ten seconds before midnight leaves room for the fifth tick, which greets, while it is still
    // the old day.
    w.clock = *w.calendar.date(2026, 12, 14, 23, 59, 50);
    AppModel& m = w.startWelcomed();
    w.ticks(5);  // the greeting tick greets the old day
    ASSERT_EQ(m.life().greetedDay, std::optional<std::string>("2026-12-14"));
    // Cleared so that the count below covers the new day's greeting alone.
    w.toasts.shown.clear();

    ASSERT_TRUE(w.tickUntil([&] { return m.today().day != "2026-12-14"; }, 10));
    EXPECT_EQ(m.today().day, "2026-12-15");
    // The greeting comes in the tick that rolls the day and doesn't wait for the next greeting
    // tick. The life on disk must already carry it, or a restart would greet the same day twice.
    EXPECT_EQ(m.life().greetedDay, std::optional<std::string>("2026-12-15"));
    const PlumiLife onDisk = w.storage().loadLife();
    EXPECT_EQ(onDisk.days.count("2026-12-15"), 1u);
    EXPECT_EQ(onDisk.greetedDay, std::optional<std::string>("2026-12-15"));
    ASSERT_EQ(w.toasts.shown.size(), 1u);
    const Toast arrival = Toast::arrival(m.today());
    EXPECT_EQ(w.toasts.shown[0].title, arrival.title);
    EXPECT_EQ(w.toasts.shown[0].subtitle, arrival.subtitle);
}

TEST(AppModelTick, ACelebrationHeldAtMidnightClosesBeforeTheDayRolls) {
    World w;
    w.clock = *w.calendar.date(2026, 12, 14, 23, 59, 30);
    AppModel& m = w.startWelcomed();
    m.setNow(w.clock);
    m.handle(m.engine().startBreak(BreakKind::short_, 10.0, w.clock));
    // With the screen locked and no input for 30 seconds there is nobody to see the break's end,
    // so its reveal is held back and the break screen stays up.
    w.activity->locked = true;
    w.input->reading.secondsSinceAnyInput = 30;
    ASSERT_TRUE(w.tickUntil([&] { return m.heldReveal().has_value(); }, 15));
    ASSERT_TRUE(m.breakScreen());
    // The break ends about twenty seconds before midnight, so the reveal is still held when the
    // day changes.
    ASSERT_TRUE(w.tickUntil([&] { return m.today().day == "2026-12-15"; }, 30));
    EXPECT_FALSE(m.breakScreen());
    EXPECT_FALSE(m.heldReveal());
    // One hide shows that the screen was closed properly, not just forgotten along with the held
    // reveal.
    EXPECT_EQ(w.overlay.hides.size(), 1u);
}

TEST(AppModelTick, WorkForReviewWithNoSecondsOnlySetsTheFlags) {
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
    const Time before = m.now();
    const double left = m.secondsUntilBreak();
    // Zero seconds sets the flags without moving the clock or the engine. Dragging brings typing
    // with it here as well.
    ModelStaging(m).runForward(0, {.dragging = true, .handled = true});
    EXPECT_TRUE(m.dragging());
    EXPECT_TRUE(m.typingNow());
    EXPECT_EQ(m.now(), before);
    EXPECT_DOUBLE_EQ(m.secondsUntilBreak(), left);

    ModelStaging(m).runForward(30, {.handled = true});
    EXPECT_EQ(m.now(), before + 30);
    EXPECT_DOUBLE_EQ(m.secondsUntilBreak(), left - 30);
    // Time run forward this way isn't a tick: the count and the detector stay untouched, so a test
    // can mix it with real ticks without shifting their rhythm.
    EXPECT_EQ(m.tickCount(), 0);
    EXPECT_EQ(w.detector->polls, 0);
}

TEST(AppModelTick, CaptureChangesReachThePresentersAndNotAModelThatIsGone) {
    World w;
    AppModel& m = w.startWelcomed();
    ASSERT_TRUE(w.detector->handler);
    // A copy, so that it can still be called once the model and its own handler are gone.
    std::function<void()> handler = w.detector->handler;
    handler();
    EXPECT_EQ(w.headsUp.sharingUpdates, 1);
    EXPECT_EQ(w.toasts.sharingUpdates, 1);
    EXPECT_EQ(w.countdown.sharingUpdates, 1);

    // A close still pending when the model goes does nothing.
    m.setNow(w.clock);
    // A one second preview is over after the next tick. That leaves the break screen in its done
    // phase with a close still waiting in the scheduler.
    m.handle(m.engine().startPreview(1, w.clock));
    w.tick(1);
    ASSERT_EQ(m.breakScreen(), std::optional<BreakScreenPhase>(breakscreen::PreviewDone{}));
    w.model.reset();
    handler();
    // Long enough for the pending close to come due. Both it and the copied handler must notice
    // that the model is gone and leave the presenters alone.
    w.scheduler->advance(10);
    EXPECT_EQ(w.headsUp.sharingUpdates, 1);
    EXPECT_TRUE(w.overlay.hides.empty());
}

TEST(AppModelTick, PokesPlayTheirCueWhenPokeSoundsAreOn) {
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
    const double volume = m.settings().volume;
    for (auto [gesture, cue] :
         {std::pair{PlumiGesture::dizzy, Cue::dizzy}, std::pair{PlumiGesture::giggle, Cue::giggle},
          std::pair{PlumiGesture::boop, Cue::boop}, std::pair{PlumiGesture::wave, Cue::hello},
          std::pair{PlumiGesture::still, Cue::hello}}) {
        w.sounds->played.clear();
        m.poked(gesture);
        ASSERT_EQ(w.sounds->played.size(), 1u);
        // Pokes play at 0.7 of the set volume. Wave and still share the hello cue, so five
        // gestures use four cues.
        EXPECT_EQ(w.sounds->played[0], std::make_pair(cue, 0.7 * volume));
    }
    w.sounds->played.clear();
    m.update([](PlumiSettings& s) { s.pokeSoundsEnabled = false; });
    m.poked(PlumiGesture::boop);
    // Sounds are switched back on together with a volume of zero, so this second poke tests the
    // volume by itself.
    m.update([](PlumiSettings& s) {
        s.pokeSoundsEnabled = true;
        s.volume = 0;
    });
    m.poked(PlumiGesture::boop);
    EXPECT_TRUE(w.sounds->played.empty());
}

// The timer's own fire reads the wall clock beside one that counts suspend
// and hands the engine the step it sees.
TEST(AppModelTick, AClockSetForwardOrBackRecordsNoBreakWhileASleepDoes) {
    constexpr double day = 86400;
    // Comparing the two clocks tells a changed clock from a sleep: in a sleep both move together,
    // while a clock that was set moves alone.
    struct Move {
        double passed;  // seconds since boot between the fires
        double wall;    // how far the wall clock moved meanwhile
    };
    struct Case {
        const char* name;
        std::vector<Move> moves;
        std::size_t naturalBreaks;
    };
    // In the first row one second really passed though the wall clock jumped a day and a second.
    // In the last, both moved 600 seconds, which is a real absence and counts as a natural break.
    const Case cases[] = {
        {"set forward a day", {{1, day + 1}}, 0},
        {"set back three days, then forward again", {{1, 1 - 3 * day}, {1, 3 * day + 1}}, 0},
        {"asleep ten minutes", {{600, 600}}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        double boot = 5000;
        // Reads boot each time it is called, so fire() can move this clock separately from the
        // wall clock.
        w.sinceBoot = [&boot] { return boot; };
        PlumiSettings s = fakes::quickRhythm();
        // An hour of work keeps ordinary breaks out of the way; each run has about a minute of
        // counted work at most.
        s.workInterval = 3600;
        AppModel& m = w.startWelcomed(s);
        // Both clocks move before the tick, as they would have by the time a real timer fires.
        const auto fire = [&](double passed, double wall) {
            boot += passed;
            w.clock = w.clock + wall;
            m.tick();
        };
        for (int i = 0; i < 20; ++i) fire(1, 1);
        for (const Move& move : c.moves) {
            fire(move.passed, move.wall);
            // Goes on ticking after the move, so that a break recorded late, or work lost
            // afterwards, would show up too.
            for (int i = 0; i < 20; ++i) fire(1, 1);
        }
        std::size_t natural = 0;
        for (const BreakRecord& r : w.storage().loadHistory()) natural += r.kind == BreakKind::natural ? 1 : 0;
        EXPECT_EQ(natural, c.naturalBreaks);
        EXPECT_TRUE(std::holds_alternative<phase::Working>(m.phase()));
        if (c.naturalBreaks == 0) {
            // Each move is worth the one second that really passed, plus the 20 after it. One move
            // gives 20 + 21 = 41 seconds and two give 62, with nothing added or taken away by the
            // jump itself.
            EXPECT_EQ(m.engine().workElapsed(), 20 + 21 * static_cast<double>(c.moves.size()));
        }
    }
}
