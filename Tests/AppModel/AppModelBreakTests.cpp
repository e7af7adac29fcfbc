// One break from the heads-up to the celebration and the close, and the
// user's answers (snooze, the break after this, skip, end) from each place
// they can come from.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"
#include "PlumiCore/Mascot/BreakWords.hpp"

using namespace plumi;
using namespace plumi::app;
using fakes::World;
using Cue = SoundPlayer::Cue;

namespace {

// A rhythm whose next break is a long one, as the break after this one needs.
PlumiSettings longRhythm() {
    PlumiSettings s = fakes::quickRhythm();
    // With eye breaks off, the long break is the one scheduled kind left, so startBreak with no
    // kind given picks a long one. The keep-awake tests rest on this.
    s.eyeBreaksEnabled = false;
    s.longBreaksEnabled = true;
    // Ten minutes of work lie ahead of the break, so a test that waits for this rhythm's heads-up
    // has to give tickUntil a larger limit, such as 700.
    s.moveInterval = 600;
    s.longBreakDuration = 60;
    return s;
}

// The model must be on a break: std::get throws std::bad_variant_access in any other phase. The
// reference points into the model's current phase, so callers ask again after each tick instead of
// keeping it.
const ActiveBreak& running(const AppModel& m) { return std::get<phase::OnBreak>(m.phase()).activeBreak; }

}  // namespace

// The stages must stay in this order. Each tickUntil moves the world on until the next stage has
// begun, and the checks after it look at the model before anything later can change it.
TEST(AppModelBreak, WholeBreakFromHeadsUpToCelebrationAndClose) {
    World w;
    AppModel& m = w.startWelcomed();
    // The cue checks are relative to the user's volume: the heads-up plays at 0.7 of it, the start
    // and the end of the break at the full value.
    const double volume = m.settings().volume;

    // The rhythm has 60 s of work and the heads-up comes with 15 s left, so this stops after 45 s
    // of work.
    ASSERT_TRUE(w.tickUntil([&] { return m.headsUpVisible(); }));
    EXPECT_DOUBLE_EQ(m.secondsUntilBreak(), 15);
    EXPECT_EQ(w.headsUp.shows, 1);
    ASSERT_EQ(w.sounds->played.size(), 1u);
    EXPECT_EQ(w.sounds->played[0].first, Cue::headsUp);
    EXPECT_DOUBLE_EQ(w.sounds->played[0].second, 0.7 * volume);
    EXPECT_EQ(m.mood(), PlumiMood::peek);

    ASSERT_TRUE(w.tickUntil([&] { return m.countdownVisible(); }));
    EXPECT_FALSE(m.headsUpVisible());

    ASSERT_TRUE(w.tickUntil([&] { return w.onBreak(); }));
    ASSERT_EQ(w.overlay.shows.size(), 1u);
    EXPECT_EQ(w.overlay.shows[0].kind, BreakKind::short_);
    EXPECT_DOUBLE_EQ(w.overlay.shows[0].duration, 20);
    EXPECT_EQ(m.breakScreen(), std::optional<BreakScreenPhase>(breakscreen::Resting{}));
    EXPECT_FALSE(m.countdownVisible());
    EXPECT_EQ(w.sounds->played.back(), std::make_pair(Cue::breakStart, volume));
    // Daytime, no rests yet: the first quick title, and the once-a-day line
    // for a Plumi without eyes.
    EXPECT_EQ(m.breakTitle(), "Look at something far away");
    EXPECT_EQ(m.breakSubtitle(), "Look far for both of you. Plumi's eyes aren't open yet.");
    EXPECT_EQ(m.previousApp(), std::optional<FrontApps::App>(w.apps->front));
    EXPECT_EQ(w.shown.back(), AppModel::Shown::breakScreenUp());
    EXPECT_FALSE(m.keepAwakeHeld());  // a quick break lets the machine sleep
    EXPECT_EQ(m.statusLine(), "On a break \u00B7 0:20 left");

    // The timer is moved so that the end lands on a tick.
    ASSERT_TRUE(w.tickUntil([&] { return running(m).endsAt() - m.now() <= 1.0; }));
    // With at most 1 s left the model asks for 1.25 s instead of the usual 1.0, so the next tick
    // falls at least 0.25 s after endsAt. The test has to tick by the model's own delay to land
    // there; afterwards the delay is back at 1.0.
    EXPECT_DOUBLE_EQ(m.nextTickDelay(), 1.25);
    w.tick(m.nextTickDelay());
    EXPECT_DOUBLE_EQ(m.nextTickDelay(), 1.0);

    ASSERT_TRUE(w.working());
    ASSERT_EQ(m.history().size(), 1u);
    // The reference is used down to the end of the test, because the celebration carries the
    // record and both the shown and the hidden phase are compared with it. No further break
    // finishes here, so the history does not grow under it.
    const BreakRecord& record = m.history().added()[0];
    EXPECT_EQ(record.outcome, BreakOutcome::completed);
    // The history line and the day's rest count are read back from disk while the celebration is
    // still up: a finished break is stored at its end, not when its screen closes.
    EXPECT_EQ(fakes::lineCount(w.file("history.jsonl")), 1u);
    EXPECT_EQ(m.today().rests, 1);
    EXPECT_EQ(w.storage().loadLife().days.at(m.today().day).rests, 1);
    EXPECT_EQ(w.sounds->played.back(), std::make_pair(Cue::breakEnd, volume));
    EXPECT_EQ(m.breakScreen(),
              std::optional<BreakScreenPhase>(breakscreen::Celebrating{record, std::string("Little eyes!")}));
    // Two separate times run from here. The mascot celebrates for 5 s, while the screen closes
    // after 3 s.
    EXPECT_EQ(m.celebrateUntil(), std::optional<Time>(m.now() + 5.0));
    EXPECT_EQ(m.mood(), PlumiMood::celebrate);
    EXPECT_EQ(m.todaySummary().completed, 1);
    // What grew is heard as well as seen.
    EXPECT_EQ(w.a11y->announced, std::vector<std::string>{"Little eyes!"});

    // A trait grew: the celebration closes 3 s later and the user's app comes back.
    w.wait(2.9);
    EXPECT_TRUE(m.breakScreen());
    w.wait(0.2);
    EXPECT_FALSE(m.breakScreen());
    ASSERT_EQ(w.overlay.hides.size(), 1u);
    // The hide is given the phase that was on the screen, here the celebration and not Resting.
    EXPECT_EQ(w.overlay.hides[0], std::optional<BreakScreenPhase>(breakscreen::Celebrating{record, "Little eyes!"}));
    // Closing brings the remembered app to the front once and then forgets it, so a later close
    // has no old app to bring back.
    ASSERT_EQ(w.apps->activated.size(), 1u);
    EXPECT_EQ(w.apps->activated[0].name, "Editor");
    EXPECT_FALSE(m.previousApp());

    // The only toast of the road was the day's greeting on the fifth tick.
    EXPECT_EQ(w.toasts.titles(), std::vector<std::string>{Toast::arrival(m.today()).title});
}

// How long the celebration stays depends on whether a trait grew: 3 s when there is an
// announcement to read, 2 s when there is none.
TEST(AppModelBreak, SecondBreakOfTheDayWithoutAGrowingTraitClosesAfterTwoSeconds) {
    World w;
    PlumiSettings settings = fakes::quickRhythm();
    w.saveSettings(settings);
    {
        // Six rests already: nothing more to reveal.
        Storage s = w.storage();
        // The life is saved before the model is made and started, so that the model begins with
        // these six rests rather than with an empty day.
        PlumiLife life;
        life.welcomed = true;
        // Calling today() puts the day's entry into the life; without it, days.at() below would
        // throw for a missing key. The function passed in answers 0 each time, so the day comes
        // out the same on every run.
        PlumiDay day = life.today(w.clock, w.calendar, [](std::int64_t) { return std::int64_t{0}; });
        life.days.at(day.day).rests = 6;
        s.save(life);
    }
    AppModel& m = w.make();
    m.start(true);
    ASSERT_TRUE(w.tickUntil([&] { return w.onBreak(); }));
    ASSERT_TRUE(w.tickUntil([&] { return !w.onBreak(); }));
    // get_if gives null when another phase is up, and the ASSERT then stops the test before the
    // announcement is read.
    const auto* celebrating = std::get_if<breakscreen::Celebrating>(&*m.breakScreen());
    ASSERT_NE(celebrating, nullptr);
    EXPECT_FALSE(celebrating->announcement);
    EXPECT_TRUE(w.a11y->announced.empty()) << "nothing grew, yet something was announced";
    w.wait(1.9);
    EXPECT_TRUE(m.breakScreen());
    w.wait(0.2);
    EXPECT_FALSE(m.breakScreen());
}

// The place a snooze was asked from decides where its answer appears. The heads-up note answers in
// the note itself, and an open menu and the break screen have it read aloud. A closed menu leaves
// nothing on screen to answer in, so a toast comes up.
TEST(AppModelBreak, SnoozeAnswersWhereItWasAsked) {
    struct Case {
        const char* name;
        AppModel::Asked from;
        // Whether the menu is open at the moment of the snooze. It splits the two menu cases: open
        // gives a spoken answer and the okay gesture, closed gives a toast.
        bool popover;
        bool duringBreak;
        // Exactly one of inNote, asToast and announced is true in each case, so an answer is given
        // once and in one place. The okay flag comes on top of a spoken answer.
        bool inNote, asToast, announced, okay;
    };
    const Case cases[] = {
        {"heads-up note", AppModel::Asked::headsUp, false, false, true, false, false, false},
        {"menu, open", AppModel::Asked::menu, true, false, false, false, true, true},
        {"menu, closed", AppModel::Asked::menu, false, false, false, true, false, false},
        {"break screen", AppModel::Asked::breakScreen, false, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        AppModel& m = w.startWelcomed();
        ASSERT_TRUE(w.tickUntil([&] { return c.duringBreak ? w.onBreak() : m.headsUpVisible(); }));
        // Toasts from the way here, such as the day's greeting on the fifth tick, would otherwise
        // be counted as answers to the snooze.
        w.toasts.shown.clear();
        w.statusItem.popover = c.popover;

        // 300 s is what the title words as "5 min", and it is also how far readingUntil lies ahead
        // of the clock.
        m.snooze(300, c.from);
        EXPECT_FALSE(m.asked());
        EXPECT_TRUE(w.working());
        EXPECT_FALSE(m.breakScreen());
        EXPECT_EQ(m.readingUntil(), std::optional<Time>(w.clock + 300));
        EXPECT_FALSE(m.headsUpVisible());
        EXPECT_EQ(w.headsUp.answers.size(), c.inNote ? 1u : 0u);
        if (c.inNote) {
            EXPECT_EQ(w.headsUp.answers[0].title, "Snoozed for 5 min");
            EXPECT_EQ(w.headsUp.answers[0].subtitle, "Got it! Plumi will hum to itself until then.");
        }
        EXPECT_EQ(w.toasts.titles(),
                  c.asToast ? std::vector<std::string>{"Snoozed for 5 min"} : std::vector<std::string>{});
        EXPECT_EQ(w.a11y->announced,
                  c.announced
                      ? std::vector<std::string>{"Snoozed for 5 min. Got it! Plumi will hum to itself until then."}
                      : std::vector<std::string>{});
        // The okay gesture lasts 1.4 s and belongs to the open menu alone; elsewhere okayUntil
        // stays empty.
        EXPECT_EQ(m.okayUntil(), c.okay ? std::optional<Time>(w.clock + 1.4) : std::nullopt);
        if (c.duringBreak) {
            // A snooze during the break takes the resting screen down at once, without a
            // celebration in between.
            ASSERT_EQ(w.overlay.hides.size(), 1u);
            EXPECT_EQ(w.overlay.hides[0], std::optional<BreakScreenPhase>(breakscreen::Resting{}));
        }
    }
}

// Asking for the break after this one gives the same subtitle in both places. The engine then
// waits for a pause in the typing, which is why this subtitle differs from the plain snooze's.
TEST(AppModelBreak, TheBreakAfterThisAnswersInTheNoteOrAsAToast) {
    for (AppModel::Asked from : {AppModel::Asked::headsUp, AppModel::Asked::menu}) {
        World w;
        AppModel& m = w.startWelcomed(longRhythm());
        // The rhythm works for 600 s before its break, so the limit is raised to 700 to reach the
        // heads-up.
        ASSERT_TRUE(w.tickUntil([&] { return m.headsUpVisible(); }, 700));
        w.toasts.shown.clear();

        m.afterThis(from);
        EXPECT_FALSE(m.asked());
        EXPECT_TRUE(m.engine().waitingForPause());
        const std::string title = "Snoozed for 5 min";
        const std::string subtitle = "Got it! If you're still typing then, Plumi will wait.";
        if (from == AppModel::Asked::headsUp) {
            ASSERT_EQ(w.headsUp.answers.size(), 1u);
            EXPECT_EQ(w.headsUp.answers[0].subtitle, subtitle);
            EXPECT_TRUE(w.toasts.shown.empty());
        } else {
            ASSERT_EQ(w.toasts.shown.size(), 1u);
            EXPECT_EQ(w.toasts.shown[0].title, title);
            EXPECT_EQ(w.toasts.shown[0].subtitle, subtitle);
            EXPECT_FALSE(w.toasts.shown[0].closable);
        }
    }
}

TEST(AppModelBreak, SkipFromTheBreakScreenClosesItAndSaysSo) {
    World w;
    AppModel& m = w.startWelcomed();
    ASSERT_TRUE(w.tickUntil([&] { return w.onBreak(); }));
    w.ticks(6);  // a balanced break may be skipped after 5 s
    // The count is taken before the skip so that the check below can show that skipping adds no
    // cue, neither an end sound nor another.
    const auto cuesBefore = w.sounds->played.size();

    // The engine returns its events and handle turns them into what is seen, heard and stored. The
    // model's time is set first, so that both steps use the same moment; the other direct engine
    // calls in these tests keep this order.
    m.setNow(w.clock);
    m.handle(m.engine().skip(w.clock));
    EXPECT_TRUE(w.working());
    EXPECT_FALSE(m.breakScreen());
    EXPECT_EQ(w.overlay.hides.size(), 1u);
    ASSERT_EQ(m.history().size(), 1u);
    EXPECT_EQ(m.history().added()[0].outcome, BreakOutcome::skipped);
    EXPECT_EQ(m.today().skips, 1);
    EXPECT_EQ(m.today().rests, 0);
    EXPECT_EQ(w.a11y->announced, std::vector<std::string>{"Break skipped"});
    EXPECT_EQ(w.sounds->played.size(), cuesBefore);
    EXPECT_FALSE(m.celebrateUntil());
}

// No break screen is up yet, so there is nothing for the overlay to hide. The skip is still
// recorded in the history and read aloud, just as one from the break screen is.
TEST(AppModelBreak, SkipFromTheMenuAheadOfTimeOnlyHidesTheNoteAndSaysSo) {
    World w;
    PlumiSettings settings = fakes::quickRhythm();
    settings.allowSkipInAdvance = true;
    AppModel& m = w.startWelcomed(settings);
    ASSERT_TRUE(w.tickUntil([&] { return m.headsUpVisible(); }));

    m.setNow(w.clock);
    m.handle(m.engine().skip(w.clock));
    EXPECT_FALSE(m.headsUpVisible());
    EXPECT_TRUE(w.overlay.hides.empty());
    ASSERT_EQ(m.history().size(), 1u);
    EXPECT_EQ(m.history().added()[0].outcome, BreakOutcome::skipped);
    EXPECT_EQ(w.a11y->announced, std::vector<std::string>{"Break skipped"});
}

TEST(AppModelBreak, EndFromTheBreakScreenAfterTheBreakAwaitedTheUser) {
    World w;
    PlumiSettings settings = fakes::quickRhythm();
    settings.holdUntilEndPressed = true;
    AppModel& m = w.startWelcomed(settings);
    ASSERT_TRUE(w.tickUntil([&] { return w.onBreak(); }));
    // When its time is up the break stays in the OnBreak phase with awaitingEnd set, which is why
    // running() still works here and nothing is in the history yet.
    ASSERT_TRUE(w.tickUntil([&] { return running(m).awaitingEnd; }));
    // Waiting for the user: the screen stays and the timer is not moved.
    EXPECT_EQ(m.breakScreen(), std::optional<BreakScreenPhase>(breakscreen::Resting{}));
    w.ticks(3);
    EXPECT_DOUBLE_EQ(m.nextTickDelay(), 1.0);
    EXPECT_TRUE(m.history().empty());

    m.setNow(w.clock);
    // Ending a break that waited for the user counts as completed, not as skipped, so it leads to
    // the celebration.
    m.handle(m.engine().endBreak(w.clock));
    ASSERT_EQ(m.history().size(), 1u);
    EXPECT_EQ(m.history().added()[0].outcome, BreakOutcome::completed);
    EXPECT_TRUE(std::holds_alternative<breakscreen::Celebrating>(*m.breakScreen()));
    // "Back to work" closes at once.
    m.closeBreakScreen();
    EXPECT_FALSE(m.breakScreen());
    // This wait runs past the moment at which the celebration would have closed by itself. The
    // count of hides stays at 1, so the close that was still scheduled does nothing after the
    // user's own.
    w.wait(5);
    EXPECT_EQ(w.overlay.hides.size(), 1u);
}

TEST(AppModelBreak, LongBreakKeepsTheMachineAwakeAndLocksTheScreenWhenAsked) {
    World w;
    PlumiSettings settings = longRhythm();
    settings.lockMacWhenBreakStarts = true;
    AppModel& m = w.startWelcomed(settings);
    m.setNow(w.clock);
    // With neither kind nor duration given, the engine picks the next break of the rhythm, here
    // the long one.
    m.handle(m.engine().startBreak(std::nullopt, std::nullopt, w.clock));
    EXPECT_EQ(running(m).kind, BreakKind::long_);
    EXPECT_EQ(w.awake->holds, std::vector<std::string>{"Tamboro long break"});
    EXPECT_EQ(m.breakTitle(), BreakWords::longTitles[0].text);

    // The lock comes 1.5 s after the start, not with it: none at 1.4 s, one at 1.6 s.
    w.wait(1.4);
    EXPECT_EQ(w.lock->locks, 0);
    w.wait(0.2);
    EXPECT_EQ(w.lock->locks, 1);

    // Taken once, released once at the close.
    m.handle(m.engine().skip(w.clock, true));
    // One hold must be matched by one release carrying its id. A hold left over would keep the
    // machine awake after the break.
    EXPECT_EQ(w.awake->holds.size(), 1u);
    EXPECT_EQ(w.awake->releases, std::vector<std::uint32_t>{w.awake->nextId});
    EXPECT_FALSE(m.keepAwakeHeld());
}

// The settings are those of the test above, so the missing hold and the missing lock come from the
// preview alone.
TEST(AppModelBreak, PreviewTakesNoHoldNeverLocksAndEndsItself) {
    World w;
    PlumiSettings settings = longRhythm();
    settings.lockMacWhenBreakStarts = true;
    AppModel& m = w.startWelcomed(settings);
    m.setNow(w.clock);
    m.handle(m.engine().startPreview(12, w.clock));
    EXPECT_TRUE(running(m).isPreview());
    EXPECT_TRUE(w.awake->holds.empty());
    // Moments are off for a preview: a drawn line, not the no-eyes moment.
    EXPECT_EQ(m.breakSubtitle(), "Plumi's already picked something. It won't say what.");

    ASSERT_TRUE(w.tickUntil([&] { return !w.onBreak(); }));
    EXPECT_EQ(m.breakScreen(), std::optional<BreakScreenPhase>(breakscreen::PreviewDone{}));
    EXPECT_TRUE(m.history().empty());
    // The preview's last screen stays for 4 s, longer than a celebration. By then the 1.5 s after
    // which a real break locks the screen are long past, so the lock count at the end is
    // meaningful.
    w.wait(3.9);
    EXPECT_TRUE(m.breakScreen());
    w.wait(0.2);
    EXPECT_FALSE(m.breakScreen());
    EXPECT_EQ(w.lock->locks, 0);
}

// The preview's close is due 4 s after its end. A real break starts 1 s into that time, and the 5
// s wait then runs past the old close. The new break lasts 30 s, so its screen must still be up
// and no hide may have happened.
TEST(AppModelBreak, ANewBreakMakesAPendingCloseDoNothing) {
    World w;
    AppModel& m = w.startWelcomed();
    m.setNow(w.clock);
    m.handle(m.engine().startPreview(2, w.clock));
    ASSERT_TRUE(
        w.tickUntil([&] { return m.breakScreen() == std::optional<BreakScreenPhase>(breakscreen::PreviewDone{}); }));
    w.wait(1);
    m.setNow(w.clock);
    m.handle(m.engine().startBreak(BreakKind::short_, 30.0, w.clock));
    w.wait(5);
    EXPECT_EQ(m.breakScreen(), std::optional<BreakScreenPhase>(breakscreen::Resting{}));
    EXPECT_TRUE(w.overlay.hides.empty());
}

// The length of a custom break chooses its words, so 120 s takes the first of the user's long
// titles. The machine is not kept awake for it, although its words are those of a long break.
TEST(AppModelBreak, CustomBreakOfTwoMinutesGetsLongWordsAndCustomTitlesButNoHold) {
    World w;
    PlumiSettings settings = fakes::quickRhythm();
    settings.customLongTitles = {"Walk the dog", "Water the plants"};
    AppModel& m = w.startWelcomed(settings);
    m.setNow(w.clock);
    m.handle(m.engine().startBreak(BreakKind::custom, 120.0, w.clock));
    EXPECT_EQ(m.breakTitle(), "Walk the dog");
    // The line is still the picker's: the no-eyes moment of a long break.
    EXPECT_EQ(m.breakSubtitle(), "Move for both of you. Plumi's still waking up.");
    EXPECT_TRUE(w.awake->holds.empty());
}

TEST(AppModelBreak, StartedFromThisAppsOwnMenuBringsBackTheAppFromBefore) {
    World w;
    AppModel& m = w.startWelcomed();
    m.setNow(w.clock);
    m.handle(m.engine().startPreview(2, w.clock));
    ASSERT_EQ(m.previousApp(), std::optional<FrontApps::App>(w.apps->front));
    ASSERT_TRUE(w.tickUntil([&] { return !w.onBreak(); }));
    // The preview's end is still up, with this app in front, when the user
    // starts a real break from its menu.
    w.apps->front = FrontApps::App{1, 0, "Tamboro", true};
    m.setNow(w.clock);
    m.handle(m.engine().startBreak(std::nullopt, std::nullopt, w.clock));
    // The app in front is now this one, yet the app remembered from before the preview is kept.
    // Otherwise the close would bring Tamboro itself to the front instead of the user's editor.
    EXPECT_EQ(m.previousApp()->name, "Editor");
    ASSERT_TRUE(w.tickUntil([&] { return !w.onBreak(); }));
    w.wait(5);
    EXPECT_FALSE(m.breakScreen());
    // The real break took over the preview's screen without a close between them, so the editor is
    // brought back once, not twice.
    ASSERT_EQ(w.apps->activated.size(), 1u);
    EXPECT_EQ(w.apps->activated[0].name, "Editor");
}

// Runs once with a trait growing and once without, because the replay has to keep the close time
// of each: 3 s and 2 s.
TEST(AppModelBreak, CelebrationWaitsWhileTheScreenIsLockedAndReplaysForALateReturn) {
    for (bool grew : {true, false}) {
        SCOPED_TRACE(grew);
        World w;
        PlumiSettings settings = fakes::quickRhythm();
        w.saveSettings(settings);
        {
            Storage s = w.storage();
            PlumiLife life;
            life.welcomed = true;
            PlumiDay day = life.today(w.clock, w.calendar, [](std::int64_t) { return std::int64_t{0}; });
            if (!grew) life.days.at(day.day).rests = 6;
            s.save(life);
        }
        AppModel& m = w.make();
        m.start(true);
        ASSERT_TRUE(w.tickUntil([&] { return w.onBreak(); }));
        w.ticks(10);
        // The screen locks; the engine sees it but a running break runs on.
        w.activity->locked = true;
        // Both signs of absence are set, the lock and a minute without input, and they are taken
        // back one at a time below to show that unlocking alone is not enough.
        w.input->reading.secondsSinceAnyInput = 60;
        ASSERT_TRUE(w.tickUntil([&] { return !w.onBreak(); }));
        ASSERT_TRUE(std::holds_alternative<breakscreen::Celebrating>(*m.breakScreen()));
        ASSERT_TRUE(m.heldReveal());
        EXPECT_EQ(m.heldReveal()->grew, grew);
        // Both values are read before the return: finishedAt to place the return exactly, the
        // token to see that the reveal starts anew.
        const Time finishedAt = m.heldReveal()->finishedAt;
        const Uuid token = m.revealToken();

        // Many ticks away: the celebration stays.
        w.ticks(15);
        EXPECT_TRUE(m.breakScreen());
        EXPECT_TRUE(m.heldReveal());

        // Unlocked but no input yet: still waiting.
        w.activity->locked = false;
        w.tick();
        EXPECT_TRUE(m.heldReveal());

        // The user touches the mouse, 20 s after the break finished.
        w.input->reading.secondsSinceAnyInput = 0.2;
        // The length of this tick is whatever is missing to 20 s after the end. If 16 s have
        // passed, it is 4 s long.
        w.tick(20 - (w.clock - finishedAt));
        EXPECT_FALSE(m.heldReveal());
        EXPECT_NE(m.revealToken(), token);
        // The close is timed from the return and not from the end of the break, so the user gets
        // the whole celebration.
        w.wait(grew ? 2.9 : 1.9);
        EXPECT_TRUE(m.breakScreen());
        w.wait(0.2);
        EXPECT_FALSE(m.breakScreen());
    }
}

TEST(AppModelBreak, CompletedBreakWithItsScreenAlreadyClosedBecomesAToast) {
    World w;
    AppModel& m = w.startWelcomed();
    ASSERT_TRUE(w.tickUntil([&] { return w.onBreak(); }));
    // Closing the screen does not end the break: the engine runs on, and the break still
    // completes. With no screen left to celebrate on, the news comes as a toast.
    m.closeBreakScreen();
    w.toasts.shown.clear();
    ASSERT_TRUE(w.tickUntil([&] { return !w.onBreak(); }));
    ASSERT_EQ(w.toasts.shown.size(), 1u);
    const Toast& toast = w.toasts.shown[0];
    EXPECT_EQ(toast.title, "Little eyes!");
    EXPECT_EQ(toast.subtitle, "Eyes acquired. Opinions pending.");
    EXPECT_EQ(toast.mood, PlumiMood::celebrate);
    EXPECT_EQ(toast.placement, Toast::Placement::top);
    EXPECT_TRUE(toast.closable);
    EXPECT_DOUBLE_EQ(toast.duration, 4.0);
    EXPECT_FALSE(m.breakScreen());
}

TEST(AppModelBreak, ClosingWithNoScreenStillReleasesTheHoldAndForgetsAHeldReveal) {
    World w;
    AppModel& m = w.startWelcomed(longRhythm());
    m.setNow(w.clock);
    m.handle(m.engine().startBreak(std::nullopt, std::nullopt, w.clock));
    ASSERT_TRUE(m.keepAwakeHeld());
    m.closeBreakScreen();
    EXPECT_FALSE(m.keepAwakeHeld());
    // A second close finds nothing left to undo, so the counts of releases and hides stay at 1.
    m.closeBreakScreen();
    EXPECT_EQ(w.awake->releases.size(), 1u);
    EXPECT_EQ(w.overlay.hides.size(), 1u);
}

TEST(AppModelBreak, OnlyTheLaterOfTwoScheduledClosesActs) {
    World w;
    AppModel& m = w.startWelcomed();
    m.setNow(w.clock);
    m.handle(m.engine().startPreview(1, w.clock));
    w.tickUntil([&] { return !w.onBreak(); });  // the preview's close is now 4 s away
    w.wait(1);
    // A second close, 2 s after this one.
    m.handle(m.engine().startPreview(1, w.clock));
    w.tickUntil([&] { return !w.onBreak(); });
    const Time secondDone = w.clock;
    // The first close, due 4 s after the first preview ended, is already past here; the second,
    // due 4 s after secondDone, is not. The screen still being up shows that the outdated close
    // did nothing.
    w.wait(3.5);
    EXPECT_TRUE(m.breakScreen());
    // Measured from secondDone rather than as a fixed 0.6 s, so the check falls 4.1 s after the
    // second end wherever the last wait stopped.
    w.wait(secondDone + 4.1 - w.clock);
    EXPECT_FALSE(m.breakScreen());
}

// A period goes between title and subtitle unless the title already ends in a period, an
// exclamation or question mark, or an ellipsis. In the subtitle a middle dot with spaces around it
// becomes a comma, and one without them stays: "a·b · c" is read as "a·b, c". With no subtitle the
// title is read as it is, with no period added.
TEST(AppModelBreak, AnswersReadAloudJoinTitleAndSubtitleAsSentences) {
    struct Case {
        std::string title;
        std::optional<std::string> subtitle;
        std::string spoken;
    };
    const Case cases[] = {
        {"Plumi's back", std::string("Breaks are on again."), "Plumi's back. Breaks are on again."},
        {"Welcome back!", std::string("5 min away"), "Welcome back! 5 min away"},
        {"Really?", std::string("Yes"), "Really? Yes"},
        {"Wait\u2026", std::string("for it"), "Wait\u2026 for it"},
        {"Done.", std::string("3 Plumis \u00B7 12 breaks \u00B7 ok"), "Done. 3 Plumis, 12 breaks, ok"},
        {"", std::string("Only a subtitle"), ". Only a subtitle"},
        {"Only a title", std::nullopt, "Only a title"},
        {"Break 2", std::string("x"), "Break 2. x"},
        {"A\u00B7B", std::string("a\u00B7b \u00B7 c"), "A\u00B7B. a\u00B7b, c"},
    };
    for (const Case& c : cases) {
        // Any toast would do as a base, since the two fields that are read aloud are replaced
        // right away.
        Toast toast = Toast::snoozed(60);
        toast.title = c.title;
        toast.subtitle = c.subtitle;
        EXPECT_EQ(AppModel::spokenAnswer(toast), c.spoken) << c.title;
    }
}
