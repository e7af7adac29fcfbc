// The dispatcher: each engine event and what the user sees and hears for it.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"
#include "Tamboro/App/ModelStaging.hpp"

using namespace plumi;
using namespace plumi::app;
using fakes::World;
using Cue = SoundPlayer::Cue;

namespace {

// Work that the engine counts without the dispatcher seeing its events.
void work(AppModel& m, int seconds, std::optional<SmartActivity> smart = std::nullopt) {
    // Since the events go nowhere, 45 s of work bring the timer to where the heads-up is due
    // without the note coming up. A test can then pass in the event itself and look at its effect
    // alone.
    ModelStaging(m).runForward(seconds, {.smart = std::move(smart)});
}

// The record is built backwards from its end, so a break can be made to begin on the day before:
// an end at 00:10 with 1200 s away gives a start at 23:50.
BreakRecord naturalBreak(Time end, double away) {
    BreakRecord r;
    r.id = Uuid::random();
    r.kind = BreakKind::natural;
    r.outcome = BreakOutcome::completed;
    r.start = end - away;
    r.end = end;
    r.scheduledDuration = away;
    return r;
}

}  // namespace

// Whether the note comes is decided when the menu closes, by the state at that moment and not by
// the one in which the event arrived. The waiting heads-up is dropped either way.
TEST(AppModelEvents, AHeadsUpWaitsBehindTheOpenMenuAndComesWhenItCloses) {
    struct Case {
        const char* name;
        int workedBefore;                    // seconds of the 60 s rhythm
        std::optional<SmartActivity> smart;  // an activity that began meanwhile
        bool captured;                       // warnings hidden meanwhile
        bool shows;
    };
    const Case cases[] = {
        {"still ahead", 44, std::nullopt, false, true},
        {"too close by now", 52, std::nullopt, false, false},
        {"a smart hold began", 44, SmartActivity::video("Player"), false, false},
        {"the screen is captured", 44, std::nullopt, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
        // One more second passes in the tick below. 44 s of work thus leave 15 s when the menu
        // closes, enough for the note, while 52 s leave 7 s, too few for it.
        work(m, c.workedBefore);
        w.statusItem.popover = true;
        m.handle({event::HeadsUp{BreakKind::short_, 16}});
        // The second event must not queue a second note: after the menu closes, shows is 1 at
        // most.
        m.handle({event::HeadsUp{BreakKind::short_, 16}});
        EXPECT_TRUE(m.headsUpPending());
        EXPECT_FALSE(m.headsUpVisible());
        EXPECT_EQ(w.headsUp.shows, 0);
        // The cue waits together with the note, so nothing is heard while the menu is open.
        EXPECT_TRUE(w.sounds->played.empty());

        w.detector->seen.screenCaptured = c.captured;
        w.tick();  // the first tick polls the detector
        if (c.smart) work(m, 1, c.smart);
        w.statusItem.popover = false;
        m.popoverDidClose();
        EXPECT_FALSE(m.headsUpPending());
        EXPECT_EQ(m.headsUpVisible(), c.shows);
        EXPECT_EQ(w.headsUp.shows, c.shows ? 1 : 0);
        EXPECT_EQ(w.sounds->cues(), c.shows ? std::vector<Cue>{Cue::headsUp} : std::vector<Cue>{});
    }
}

TEST(AppModelEvents, AHeadsUpWhileTheNoteShowsOnlyPlaysTheCueAgain) {
    for (bool sounds : {true, false}) {
        World w;
        PlumiSettings settings = fakes::quickRhythm();
        settings.alertSoundsEnabled = sounds;
        AppModel& m = w.startWelcomed(settings, false);
        work(m, 45);
        m.handle({event::HeadsUp{BreakKind::short_, 15}});
        // The note is already up, so this event does not show it again; the single entry in
        // w.shown confirms it. With alert sounds on the cue plays a second time, and with them off
        // both events are silent.
        m.handle({event::HeadsUp{BreakKind::short_, 14}});
        EXPECT_EQ(w.headsUp.shows, 1);
        EXPECT_EQ(w.sounds->played.size(), sounds ? 2u : 0u);
        EXPECT_EQ(w.shown, std::vector<AppModel::Shown>{AppModel::Shown::headsUpNote()});
    }
}

TEST(AppModelEvents, ACapturedScreenHidesWarningsUntilTheUserStopsWaitingButNeverNudges) {
    World w;
    PlumiSettings settings = fakes::quickRhythm();
    // Reminder sounds are on, so a silent nudge is due to the captured screen and not to the
    // setting.
    settings.reminderSoundsEnabled = true;
    AppModel& m = w.startWelcomed(settings, false);
    w.detector->seen.screenCaptured = true;
    w.detector->answer = SmartActivity::video("Player");
    // The capture is known to the model only after a tick has asked the detector, so this has to
    // come before the events.
    w.tick();
    ASSERT_TRUE(m.detectorStatus().screenCaptured);
    work(m, 44, SmartActivity::video("Player"));

    m.handle({event::HeadsUp{BreakKind::short_, 15}});
    m.handle({event::Wellness{WellnessKind::blink}});
    EXPECT_EQ(w.headsUp.shows, 0);
    EXPECT_TRUE(w.toasts.shown.empty());
    EXPECT_TRUE(w.sounds->played.empty());

    // Ignoring is possible only while a smart activity holds the breaks, which is why the detector
    // reports a video as well as the capture.
    ASSERT_TRUE(m.canIgnoreSmartPause());
    m.ignoreSmartPause();
    ASSERT_TRUE(m.ignoringSmartPause());
    EXPECT_EQ(w.a11y->announced, std::vector<std::string>{"Not waiting until your next break"});
    m.handle({event::HeadsUp{BreakKind::short_, 15}});
    EXPECT_EQ(w.headsUp.shows, 1);
    // Toasts stay hidden: ignoring the smart pause lifts only the warnings.
    m.handle({event::Wellness{WellnessKind::blink}, event::PauseEnded{}});
    EXPECT_TRUE(w.toasts.shown.empty());
    // One cue in all: the heads-up that came through after the user chose not to wait. The nudges
    // before and after it made no sound.
    EXPECT_EQ(w.sounds->cues(), std::vector<Cue>{Cue::headsUp});
    // The unguarded step still shows.
    m.previewToast(Toast::snoozed(60));
    EXPECT_EQ(w.toasts.shown.size(), 1u);
}

TEST(AppModelEvents, NudgesComeWithTheirCardAndCue) {
    struct Case {
        WellnessKind kind;
        std::string title;
        PlumiMood mood;
        double duration;
    };
    const Case cases[] = {
        {WellnessKind::blink, "Blink slowly 3 times", PlumiMood::blinking, 5.3},
        {WellnessKind::posture, "Sit up tall", PlumiMood::sittingUp, 5.6},
        {WellnessKind::breath, "Take 3 slow breaths", PlumiMood::breathing, 33.0},
    };
    for (bool sounds : {false, true}) {
        World w;
        PlumiSettings settings = fakes::quickRhythm();
        settings.reminderSoundsEnabled = sounds;
        AppModel& m = w.startWelcomed(settings, false);
        for (const Case& c : cases) {
            m.handle({event::Wellness{c.kind}});
            // Taken anew for each case, because the list grows with every nudge and a reference
            // kept from an earlier one might no longer be valid.
            const Toast& t = w.toasts.shown.back();
            EXPECT_EQ(t.title, c.title);
            EXPECT_FALSE(t.subtitle);
            EXPECT_EQ(t.mood, c.mood);
            EXPECT_NEAR(t.duration, c.duration, 1e-9);
            EXPECT_EQ(t.placement, Toast::Placement::center);
            EXPECT_TRUE(t.closable);
        }
        // The cards come with sounds on or off; the setting decides about the cue alone. That cue
        // is softer than the heads-up's, at 0.6 of the volume against 0.7.
        EXPECT_EQ(w.sounds->played.size(), sounds ? 3u : 0u);
        if (sounds) {
            EXPECT_EQ(w.sounds->played[0], std::make_pair(Cue::reminder, 0.6 * settings.volume));
        }
    }
}

TEST(AppModelEvents, ReturningFromANaturalBreak) {
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);

    // Without a record nothing happens.
    m.handle({event::Returned{120, false, std::nullopt}});
    EXPECT_TRUE(w.toasts.shown.empty());
    EXPECT_TRUE(m.history().empty());

    // A natural break that grows the Plumi.
    m.handle({event::Returned{600, true, naturalBreak(w.clock, 600)}});
    ASSERT_EQ(m.history().size(), 1u);
    EXPECT_EQ(m.today().rests, 1);
    ASSERT_EQ(w.toasts.shown.size(), 1u);
    EXPECT_EQ(w.toasts.shown[0].title, "Little eyes!");
    EXPECT_EQ(w.toasts.shown[0].subtitle, "Welcome back! 10 min away counts as a break.");
    EXPECT_EQ(w.toasts.shown[0].mood, PlumiMood::celebrate);

    // One that began yesterday does not grow today's Plumi: a fresh start.
    w.toasts.shown.clear();
    const Time midnight = *w.calendar.date(2026, 12, 14, 0, 0, 0);
    // The break ends at 00:10 and lasted 1200 s, so it began at 23:50 the day before. It goes into
    // the history, but it earns today's Plumi nothing, and the toast names the next break instead,
    // 60 s away.
    m.handle({event::Returned{1200, true, naturalBreak(midnight + 600, 1200)}});
    EXPECT_EQ(m.history().size(), 2u);
    ASSERT_EQ(w.toasts.shown.size(), 1u);
    EXPECT_EQ(w.toasts.shown[0].title, "Welcome back!");
    EXPECT_EQ(w.toasts.shown[0].subtitle, "Fresh start: next break in 1 min.");
}

// The setting covers the toast and nothing else. The history line and the day's rest are written
// to disk as usual.
TEST(AppModelEvents, ANaturalBreakIsStoredEvenWhenTheReturnNoticeIsOff) {
    World w;
    PlumiSettings settings = fakes::quickRhythm();
    settings.showReturnNotice = false;
    AppModel& m = w.startWelcomed(settings, false);
    m.handle({event::Returned{600, true, naturalBreak(w.clock, 600)}});
    EXPECT_EQ(m.today().rests, 1);
    EXPECT_EQ(fakes::lineCount(w.file("history.jsonl")), 1u);
    EXPECT_EQ(w.storage().loadLife().days.at("2026-12-14").rests, 1);
    EXPECT_TRUE(w.toasts.shown.empty());
}

TEST(AppModelEvents, NoReturnNoticeWhileACelebrationIsHeld) {
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
    m.setNow(w.clock);
    // A break of 10 s started by hand, so that the limit of 15 below is enough to reach its end.
    m.handle(m.engine().startBreak(BreakKind::short_, 10.0, w.clock));
    w.activity->locked = true;
    // Locked and without input, the user counts as away when the break ends, so the celebration is
    // held for the return.
    w.input->reading.secondsSinceAnyInput = 100;
    ASSERT_TRUE(w.tickUntil([&] { return m.heldReveal().has_value(); }, 15));
    w.toasts.shown.clear();
    m.handle({event::Returned{600, true, naturalBreak(w.clock, 600)}});
    // Two rests: the break that just finished and the natural one. The second is counted although
    // its notice is held back in favour of the celebration.
    EXPECT_EQ(m.today().rests, 2);
    EXPECT_TRUE(w.toasts.shown.empty());
}

// The alerts switch covers every activity, and the one for video applies to videos only: a call is
// announced with onVideo off, and nothing is announced with alerts off. The end of a hold, an
// event without an activity, shows no toast either.
TEST(AppModelEvents, SmartPauseNoticesFollowTheAlertSettings) {
    struct Case {
        const char* name;
        std::optional<SmartActivity> activity;
        bool alerts, onVideo;
        std::optional<std::string> subtitle;
    };
    const Case cases[] = {
        {"the hold ended", std::nullopt, true, true, std::nullopt},
        {"video, its alert off", SmartActivity::video("Player"), true, false, std::nullopt},
        {"video, its alert on", SmartActivity::video("Player"), true, true,
         std::string("Watching video in Player. Breaks wait until the video stops.")},
        {"a call", SmartActivity::meeting("Zoom"), true, false,
         std::string("On a call in Zoom. Breaks wait until your call ends.")},
        {"alerts off", SmartActivity::meeting("Zoom"), false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        PlumiSettings settings = fakes::quickRhythm();
        settings.smartPauseAlerts = c.alerts;
        settings.alertOnVideo = c.onVideo;
        AppModel& m = w.startWelcomed(settings, false);
        m.handle({event::SmartActivityChanged{c.activity}});
        if (!c.subtitle) {
            EXPECT_TRUE(w.toasts.shown.empty());
            continue;
        }
        ASSERT_EQ(w.toasts.shown.size(), 1u);
        EXPECT_EQ(w.toasts.shown[0].title, "Plumi will wait");
        EXPECT_EQ(w.toasts.shown[0].subtitle, c.subtitle);
        EXPECT_EQ(w.toasts.shown[0].mood, PlumiMood::humming);
    }
}

TEST(AppModelEvents, WorkHoursBeginAndEnd) {
    struct Case {
        int day, hour;
        bool inside;
        std::string title, subtitle;
        PlumiMood mood;
    };
    // December 14, 2026 is a Monday and the 18th a Friday, so the farewell says "tomorrow" on the
    // first and "Monday" on the second. At 8:00 the day's hours are still to come, so it names
    // their start. At 20:00 the end at 7:00 PM is already past, so the greeting leaves it out.
    const Case cases[] = {
        {14, 10, true, "Plumi's up!", "Breaks are on until 7:00\u202FPM.", PlumiMood::peek},
        {14, 20, true, "Plumi's up!", "Breaks are on.", PlumiMood::peek},
        {14, 19, false, "That's a wrap", "Plumi's going to sleep. See you tomorrow!", PlumiMood::sleeping},
        {18, 19, false, "That's a wrap", "Plumi's going to sleep. See you Monday!", PlumiMood::sleeping},
        {15, 8, false, "That's a wrap", "Plumi's going to sleep. See you at 10:00\u202FAM!", PlumiMood::sleeping},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subtitle);
        World w;
        PlumiSettings settings = fakes::quickRhythm();
        settings.officeHoursEnabled = true;
        // The clock is set before the model starts, because the wording depends on the day and
        // hour at which the event is handled.
        w.clock = *w.calendar.date(2026, 12, c.day, c.hour, 0, 0);
        AppModel& m = w.startWelcomed(settings, false);
        m.handle({event::OfficeHoursChanged{c.inside}});
        ASSERT_EQ(w.toasts.shown.size(), 1u);
        const Toast& t = w.toasts.shown[0];
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.subtitle, c.subtitle);
        EXPECT_EQ(t.mood, c.mood);
        EXPECT_TRUE(t.closable);
        // The time on screen follows the length of the text, unlike the fixed 4 s of the notice
        // that a pause has ended.
        EXPECT_EQ(t.duration, Toast::readingTime(c.title, c.subtitle));
    }
}

TEST(AppModelEvents, PauseEndedAndWentAway) {
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
    work(m, 45);
    m.handle({event::HeadsUp{BreakKind::short_, 15}});
    ASSERT_TRUE(m.headsUpVisible());
    // A user who has left cannot read the note, so it is hidden once and no answer or toast takes
    // its place; the only toast below comes from the end of the pause.
    m.handle({event::WentAway{w.clock}});
    EXPECT_FALSE(m.headsUpVisible());
    EXPECT_EQ(w.headsUp.hides, 1);

    m.handle({event::PauseEnded{}});
    ASSERT_EQ(w.toasts.shown.size(), 1u);
    const Toast& t = w.toasts.shown[0];
    EXPECT_EQ(t.title, "Plumi's back");
    EXPECT_EQ(t.subtitle, "Breaks are on again.");
    EXPECT_EQ(t.mood, PlumiMood::peek);
    EXPECT_DOUBLE_EQ(t.duration, 4.0);
    EXPECT_TRUE(t.closable);
    EXPECT_EQ(m.lastToast(), t);
}

// A preview that runs to its end shows PreviewDone for 4 s. One that is skipped goes straight from
// Resting to closed, and neither is stored in the history.
TEST(AppModelEvents, AnUnfinishedPreviewClosesAtOnce) {
    World w;
    AppModel& m = w.startWelcomed(fakes::quickRhythm(), false);
    m.setNow(w.clock);
    m.handle(m.engine().startPreview(12, w.clock));
    ASSERT_TRUE(m.breakScreen());
    m.handle(m.engine().skip(w.clock));
    EXPECT_FALSE(m.breakScreen());
    EXPECT_EQ(w.overlay.hides, std::vector<std::optional<BreakScreenPhase>>{breakscreen::Resting{}});
    EXPECT_TRUE(m.history().empty());
}

TEST(AppModelEvents, PresentersThatAreNotAttachedAreSkipped) {
    World w;
    w.saveSettings(fakes::quickRhythm());
    w.saveWelcomedLife();
    // The model is made without its presenters. Its own state, the sounds and the timed close must
    // work all the same, so a break is run from start to finish.
    AppModel& m = w.make(false);
    m.start(true);
    ASSERT_TRUE(w.tickUntil([&] { return std::holds_alternative<phase::OnBreak>(m.phase()); }));
    ASSERT_TRUE(w.tickUntil([&] { return !std::holds_alternative<phase::OnBreak>(m.phase()); }));
    // The phase of the break screen lives in the model, so it is set even with no overlay to show
    // it, and the 3 s close still clears it.
    EXPECT_TRUE(m.breakScreen());
    EXPECT_EQ(w.sounds->cues(), (std::vector<Cue>{Cue::headsUp, Cue::breakStart, Cue::breakEnd}));
    w.wait(3.1);
    EXPECT_FALSE(m.breakScreen());
    // A toast is remembered even when there is no presenter to show it.
    EXPECT_TRUE(m.lastToast());
}
