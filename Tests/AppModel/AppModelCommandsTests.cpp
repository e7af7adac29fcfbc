// Settings changes and the user's commands.

#include <gtest/gtest.h>

#include "Support/FakesWorld.hpp"

using namespace plumi;
using namespace plumi::app;
using fakes::World;

namespace {

// An empty result has two meanings: the model is not in a manual pause, or it is in one without an
// end. A caller that must tell them apart checks the phase first, as the test of the pause answers
// does.
std::optional<Time> manualPauseEnd(const AppModel& m) {
    const auto* paused = std::get_if<phase::Paused>(&m.phase());
    if (!paused) return std::nullopt;
    const auto* manual = std::get_if<pause::Manual>(&paused->reason);
    return manual ? manual->until : std::nullopt;
}

}  // namespace

// The counts are taken after the start, so that what starting itself does is not mistaken for an
// effect of the updates.
TEST(AppModelCommands, AnUpdateThatChangesNothingDoesNothing) {
    World w;
    w.saveWelcomedLife();
    AppModel& m = w.make();
    m.start(false);
    int appearanceCalls = 0;
    m.appearanceChanged = [&](Appearance) { ++appearanceCalls; };
    const auto changes = m.registrar().changes();
    const int refreshes = w.statusItem.refreshes;

    m.update([](PlumiSettings& s) { s.volume = s.volume; });
    // Fitting puts the long-break interval back on a multiple of the eye breaks.
    m.update([](PlumiSettings& s) { s.moveInterval = 3700; });

    EXPECT_EQ(m.registrar().changes(), changes);
    EXPECT_EQ(appearanceCalls, 0);
    EXPECT_EQ(w.statusItem.refreshes, refreshes);  // no sync
    // The world stored a life but no settings, so the file would exist only if one of the two
    // updates had saved.
    EXPECT_FALSE(std::filesystem::exists(w.file("settings.json")));
}

TEST(AppModelCommands, ChangingTheAppearanceTellsTheShellOnceAndSaves) {
    World w;
    w.saveWelcomedLife();
    AppModel& m = w.make();
    std::vector<Appearance> told;
    m.appearanceChanged = [&](Appearance a) { told.push_back(a); };
    m.update([](PlumiSettings& s) { s.appearance = Appearance::dark; });
    EXPECT_EQ(told, std::vector<Appearance>{Appearance::dark});
    EXPECT_EQ(m.engine().settings().appearance, Appearance::dark);
    EXPECT_EQ(w.storage().loadSettings().appearance, Appearance::dark);

    // A change to another setting reaches the engine and the disk in the same way, but the shell
    // is not told again: the callback follows the appearance, not each update.
    m.update([](PlumiSettings& s) { s.workInterval = 1800; });
    EXPECT_EQ(told.size(), 1u);
    EXPECT_EQ(m.engine().settings().workInterval, 1800);
    EXPECT_EQ(w.storage().loadSettings().workInterval, 1800);
}

TEST(AppModelCommands, PausingShowsItsAnswerFromTheMenu) {
    struct Case {
        std::optional<double> seconds;
        bool popover;
        std::string title;
    };
    const Case cases[] = {
        {1800, false, "Paused for 30 min"},
        {std::nullopt, false, "Paused until you resume"},
        {3600, true, "Paused for 1 hr"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        World w;
        AppModel& m = w.startWelcomed();
        // Five ticks let the day's greeting come and go, so that the list cleared next holds the
        // pause's answer alone.
        w.ticks(5);
        w.toasts.shown.clear();
        w.statusItem.popover = c.popover;
        m.pause(c.seconds);
        ASSERT_TRUE(std::holds_alternative<phase::Paused>(m.phase()));
        // A pause without a length has no end. The ASSERT above has already made sure that the
        // model is paused, so an empty value here can mean nothing else.
        EXPECT_EQ(manualPauseEnd(m), c.seconds ? std::optional<Time>(w.clock + *c.seconds) : std::nullopt);
        EXPECT_EQ(m.mood(), PlumiMood::sleeping);
        // With the menu open the answer is read aloud and no toast is shown, so the toast checks
        // below are left out for this case.
        if (c.popover) {
            EXPECT_TRUE(w.toasts.shown.empty());
            EXPECT_EQ(w.a11y->announced, std::vector<std::string>{c.title + ". Plumi will nap until then."});
            continue;
        }
        ASSERT_EQ(w.toasts.shown.size(), 1u);
        const Toast& t = w.toasts.shown[0];
        EXPECT_EQ(t.title, c.title);
        EXPECT_EQ(t.subtitle, "Plumi will nap until then.");
        EXPECT_EQ(t.mood, PlumiMood::sleeping);
        EXPECT_DOUBLE_EQ(t.duration, 4.0);
        EXPECT_FALSE(t.closable);
        EXPECT_EQ(t.placement, Toast::Placement::top);
        EXPECT_FALSE(t.action);
    }
}

TEST(AppModelCommands, PausingUntilTomorrowEndsAtTheNextMidnight) {
    struct Case {
        const char* zone;
        int day, hour, minute;
        int endDay;
    };
    const Case cases[] = {
        {"UTC", 14, 23, 59, 15},
        {"UTC", 15, 0, 1, 16},
        // A 25-hour day: 86,400 s after 00:30 is still the same day, whose
        // midnight is already past.
        {"America/New_York", 1, 0, 30, 2},
        // A 23-hour day.
        {"America/New_York", 8, 23, 30, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.day));
        World w;
        // The calendar has to be replaced before the clock is set and the model started, since the
        // dates below and the model's idea of midnight both depend on its zone.
        w.calendar = Calendar(c.zone, "en_US");
        // The month follows from the case: December for UTC, and in New York November for day 1
        // and March for day 8, the days in 2026 on which the clocks change.
        const int month = std::string(c.zone) == "UTC" ? 12 : (c.day == 1 ? 11 : 3);
        w.clock = *w.calendar.date(2026, month, c.day, c.hour, c.minute, 0);
        AppModel& m = w.startWelcomed();
        m.pauseUntilTomorrow();
        const auto end = manualPauseEnd(m);
        ASSERT_TRUE(end);
        EXPECT_EQ(*end, *w.calendar.date(2026, month, c.endDay, 0, 0, 0));
        // Adding a fixed 86,400 s would fail here: from 00:30 on the 25-hour day it leads to 23:30
        // of the same day, and the midnight of that day lies before the clock.
        EXPECT_GT(*end, w.clock);
        ASSERT_EQ(w.toasts.shown.size(), 1u);
        EXPECT_EQ(w.toasts.shown[0].title, "Paused until tomorrow");
        EXPECT_EQ(w.toasts.shown[0].subtitle, "Breaks pick up again tomorrow.");
    }
}

// The switch does not act as a resume button. From a manual pause it leads to stopped, as it does
// from work; only from stopped does it lead back to work.
TEST(AppModelCommands, TheOnOffSwitchStopsEveryPhaseButStopped) {
    World w;
    AppModel& m = w.startWelcomed();
    ASSERT_TRUE(w.tickUntil([&] { return m.headsUpVisible(); }));
    m.toggleRunning();
    EXPECT_TRUE(w.stopped());
    EXPECT_FALSE(m.headsUpVisible());
    EXPECT_EQ(m.mood(), PlumiMood::sleeping);
    m.toggleRunning();
    EXPECT_TRUE(w.working());

    m.pause(600.0);
    m.toggleRunning();
    EXPECT_TRUE(w.stopped());
}

TEST(AppModelCommands, SwitchingOffDuringABreakTakesTheScreenDownAndLetsTheMachineSleep) {
    World w;
    PlumiSettings settings = fakes::quickRhythm();
    settings.longBreaksEnabled = true;
    settings.eyeBreaksEnabled = false;
    settings.moveInterval = 600;
    AppModel& m = w.startWelcomed(settings);
    m.setNow(w.clock);
    // Eye breaks are off, so this starts a long break, the kind that takes a keep-awake hold. The
    // test needs one to see it released.
    m.handle(m.engine().startBreak(std::nullopt, std::nullopt, w.clock));
    ASSERT_TRUE(m.keepAwakeHeld());
    ASSERT_TRUE(m.breakScreen());

    m.toggleRunning();
    EXPECT_TRUE(w.stopped());
    EXPECT_FALSE(m.breakScreen());
    EXPECT_FALSE(m.keepAwakeHeld());
    EXPECT_EQ(w.awake->releases.size(), 1u);
    ASSERT_EQ(w.overlay.hides.size(), 1u);
    // Switching off closes the screen in full, so the user's app is brought back here too.
    EXPECT_EQ(w.apps->activated.size(), 1u);
    // Nothing was recorded for the abandoned break.
    EXPECT_TRUE(m.history().empty());
}

TEST(AppModelCommands, RenamingThePlumi) {
    World w;
    AppModel& m = w.make();
    m.renamePlumi("Mochi");
    EXPECT_EQ(w.storage().loadLife().name, "Mochi");
    // An empty name falls back to "Plumi", in memory and on disk. Spaces are not trimmed, so a
    // name of two spaces is kept as it is.
    m.renamePlumi("");
    EXPECT_EQ(m.life().name, "Plumi");
    EXPECT_EQ(w.storage().loadLife().name, "Plumi");
    m.renamePlumi("  ");
    EXPECT_EQ(w.storage().loadLife().name, "  ");
}

TEST(AppModelCommands, ResumeRestartAndWaitAgain) {
    World w;
    AppModel& m = w.startWelcomed();
    // This pause has no end of its own, so after the 30 s it is resumeNow that brings the work
    // phase back.
    m.pause(std::nullopt);
    w.wait(30);
    m.resumeNow();
    EXPECT_TRUE(w.working());

    ASSERT_TRUE(w.tickUntil([&] { return m.headsUpVisible(); }));
    m.restartTimers();
    EXPECT_FALSE(m.headsUpVisible());
    // The whole 60 s are ahead again, although the heads-up had already come with 15 s left.
    EXPECT_DOUBLE_EQ(m.secondsUntilBreak(), 60);

    // "Don't wait this time", then waiting again.
    w.detector->answer = SmartActivity::video("Player");
    w.ticks(3);
    ASSERT_TRUE(m.canIgnoreSmartPause());
    m.ignoreSmartPause();
    ASSERT_TRUE(m.ignoringSmartPause());
    // The nod belongs to the choice not to wait, so waiting again has to clear it together with
    // the choice itself.
    EXPECT_TRUE(m.nodUntil());
    m.waitAgain();
    EXPECT_FALSE(m.ignoringSmartPause());
    EXPECT_FALSE(m.nodUntil());
    EXPECT_EQ(w.a11y->announced.back(), "Plumi will wait again");
}
