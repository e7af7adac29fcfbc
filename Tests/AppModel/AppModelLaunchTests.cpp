// Construction from the data folder, sync() and the start of the tick.

#include <gtest/gtest.h>

#include <fstream>

#include "Support/FakesWorld.hpp"
#include "Tamboro/App/ModelStaging.hpp"

using namespace plumi;
using namespace plumi::app;
using fakes::World;

namespace {

// Builds an AppModel over a fake World whose folder may already hold a life, settings or an engine
// snapshot, then checks what construction, start(), sync() and the settings toast make of them.
// Files have to be in place before make(), because construction reads them. start(true) runs the
// first tick at once, while start(false) leaves time to runForward(), which lets the tests count
// seconds exactly. The fakes record shows, hides, sounds and toasts, and the assertions read those
// records.
bool isTyping(const std::optional<HoldReason>& hold) { return hold && std::holds_alternative<hold::Typing>(*hold); }

}  // namespace

TEST(AppModelLaunch, EmptyFolderWritesTheLifeAndStaysStoppedUntilWelcomed) {
    World w;
    AppModel& m = w.make();

    // Construction alone writes the life file. Settings that still equal the defaults leave no
    // file behind.
    EXPECT_TRUE(std::filesystem::exists(w.file("plumi.json")));
    EXPECT_FALSE(std::filesystem::exists(w.file("settings.json")));
    EXPECT_EQ(m.settings(), PlumiSettings::defaults());
    EXPECT_TRUE(m.history().empty());
    EXPECT_EQ(m.now(), w.clock);
    EXPECT_EQ(m.today().day, "2026-12-14");
    // The mark is an explicit false here, not an absent one. The next test shows that absent means
    // something else.
    EXPECT_EQ(m.life().welcomed, std::optional<bool>(false));
    ASSERT_EQ(m.life().days.size(), 1u);

    const PlumiLife onDisk = w.storage().loadLife();
    EXPECT_EQ(onDisk.welcomed, std::optional<bool>(false));
    EXPECT_EQ(onDisk.days.count("2026-12-14"), 1u);

    // The engine is working after construction; start() is what stops it for a life that isn't
    // welcomed yet.
    EXPECT_TRUE(w.working());
    m.start(true);
    EXPECT_TRUE(w.stopped());
    EXPECT_TRUE(w.detector->logStarted);
    // One poll and one tick come from start(true) itself, even though the engine is stopped.
    EXPECT_EQ(w.detector->polls, 1);
    EXPECT_EQ(m.tickCount(), 1);
    EXPECT_TRUE(w.toasts.shown.empty());
    EXPECT_GT(w.statusItem.refreshes, 0);
    EXPECT_EQ(m.statusLine(), "Plumi is off");
}

TEST(AppModelLaunch, OlderLifeWithDaysButNoMarkCountsAsWelcomed) {
    World w;
    {
        Storage s = w.storage();
        PlumiLife life;
        // Asking for a day adds it to the life, so this leaves one entry three days old and no
        // welcomed mark.
        life.today(w.clock - 3 * 86400.0, w.calendar);
        ASSERT_FALSE(life.welcomed);
        s.save(life);
    }
    AppModel& m = w.make();
    EXPECT_FALSE(m.life().welcomed.has_value());
    // The old day plus today, which construction added.
    EXPECT_EQ(m.life().days.size(), 2u);
    m.start(true);
    EXPECT_TRUE(w.working());
}

TEST(AppModelLaunch, RestoredBreakComesBackOnScreenWhenTheTickStarts) {
    World w;
    PlumiSettings settings = fakes::quickRhythm();
    settings.lockMacWhenBreakStarts = true;
    w.saveSettings(settings);
    w.saveWelcomedLife();
    {
        // A separate engine plays the earlier run: the break began ten seconds ago and was saved
        // five seconds ago, so the model finds a long break under way.
        BreakEngine engine(settings, w.clock - 10, w.calendar);
        engine.startBreak(BreakKind::long_, std::nullopt, w.clock - 10);
        Storage s = w.storage();
        s.save(engine.snapshot(w.clock - 5));
    }
    AppModel& m = w.make();
    EXPECT_TRUE(w.onBreak());
    // Construction restores the break but does not show it.
    EXPECT_TRUE(w.overlay.shows.empty());
    EXPECT_FALSE(m.breakScreen());

    m.start(false);
    ASSERT_EQ(w.overlay.shows.size(), 1u);
    EXPECT_EQ(w.overlay.shows[0].kind, BreakKind::long_);
    EXPECT_EQ(m.breakScreen(), std::optional<BreakScreenPhase>(breakscreen::Resting{}));
    EXPECT_FALSE(m.breakTitle().empty());
    // Resumed: no start cue and no lock, but a long break keeps the machine awake.
    EXPECT_TRUE(w.sounds->played.empty());
    // Time passes before the check, so a lock that came a little after the start would be caught
    // too.
    w.wait(5);
    EXPECT_EQ(w.lock->locks, 0);
    EXPECT_EQ(w.awake->holds, std::vector<std::string>{"Tamboro long break"});
    EXPECT_TRUE(m.keepAwakeHeld());
}

TEST(AppModelLaunch, SyncWithoutEngineChangeAnnouncesNothing) {
    World w;
    w.saveWelcomedLife();
    AppModel& m = w.make();
    m.start(false);
    // Moves the model well short of the 60 second rhythm, so no warning is due when the count is
    // taken.
    ModelStaging(m).runForward(10, {.handled = true});
    const auto before = m.registrar().changes();
    m.sync();
    m.sync();
    // Observers are told of a change only when a value differs, so a sync() that finds the same
    // engine state has to leave the count alone.
    EXPECT_EQ(m.registrar().changes(), before);
}

TEST(AppModelLaunch, CountdownPillShowsForTheLastSecondsAndReplacesTheHeadsUp) {
    World w;
    w.saveSettings(fakes::quickRhythm());
    w.saveWelcomedLife();
    AppModel& m = w.make();
    m.start(false);

    // The quick rhythm is 60 seconds, so 45 seconds of work leave 15, the point where the heads-up
    // is due.
    ModelStaging(m).runForward(45, {.handled = true});
    EXPECT_TRUE(m.headsUpVisible());
    EXPECT_EQ(w.headsUp.shows, 1);

    // 45 + 9 = 54 seconds worked leaves 6, one second too early for the pill. The next step leaves
    // 5 and brings it.
    ModelStaging(m).runForward(9, {.handled = true});
    EXPECT_DOUBLE_EQ(m.secondsUntilBreak(), 6);
    EXPECT_FALSE(m.countdownVisible());

    ModelStaging(m).runForward(1, {.handled = true});
    EXPECT_DOUBLE_EQ(m.secondsUntilBreak(), 5);
    EXPECT_TRUE(m.countdownVisible());
    EXPECT_EQ(w.countdown.shows, 1);
    EXPECT_EQ(w.shown.back(), AppModel::Shown::countdownPill());
    // The pill replaces the note on the way to a break.
    EXPECT_FALSE(m.headsUpVisible());
    EXPECT_GE(w.headsUp.hides, 1);

    // A panel that grew is set back to the pill's size while it stays.
    w.countdown.size = CountdownController::Size{300, 120};
    m.sync();
    EXPECT_EQ(w.countdown.resizes, std::vector<CountdownController::Size>{CountdownController::pillSize});

    // A smart hold takes the pill away.
    ModelStaging(m).runForward(1, {.smart = SmartActivity::video("Player"), .handled = true});
    EXPECT_FALSE(m.countdownVisible());
    EXPECT_EQ(w.countdown.hides, 1);
}

TEST(AppModelLaunch, CountdownPillForATypingHoldKeepsTheHeadsUp) {
    World w;
    PlumiSettings settings = fakes::quickRhythm();
    // Zero turns the countdown off. It is turned on again further down, in the middle of a hold.
    settings.countdownDuration = 0;
    w.saveSettings(settings);
    w.saveWelcomedLife();
    AppModel& m = w.make();
    m.start(false);

    // Without a countdown there is never a pill, not even while typing holds the break.
    ModelStaging(m).runForward(59, {.handled = true});
    ModelStaging(m).runForward(2, {.typing = true, .handled = true});
    // 59 + 2 seconds is past the 60 second mark, so the break is due and typing is what keeps it
    // back.
    ASSERT_TRUE(isTyping(m.hold()));
    EXPECT_TRUE(m.headsUpVisible());
    EXPECT_FALSE(m.countdownVisible());
    EXPECT_EQ(w.countdown.shows, 0);

    const int hidesBefore = w.headsUp.hides;
    // The changed setting takes effect at once, without another tick, and the pill joins the note
    // instead of replacing it as it does on the way to a break.
    m.update([](PlumiSettings& s) { s.countdownDuration = 5; });
    EXPECT_TRUE(m.countdownVisible());
    EXPECT_TRUE(m.headsUpVisible());
    EXPECT_EQ(w.headsUp.hides, hidesBefore);
}

TEST(AppModelLaunch, CountdownPillLeavesWhileWarningsAreHiddenFromACapturedScreen) {
    World w;
    w.saveSettings(fakes::quickRhythm());
    w.saveWelcomedLife();
    AppModel& m = w.make();
    m.start(true);
    ASSERT_TRUE(w.tickUntil([&] { return m.countdownVisible(); }));
    w.detector->seen.screenCaptured = true;
    // The detector is polled every third tick, so three ticks are enough for the capture to be
    // seen.
    ASSERT_TRUE(w.tickUntil([&] { return !m.countdownVisible(); }, 3));
    EXPECT_EQ(w.countdown.hides, 1);
}

// A settings file with values of the wrong form costs those settings alone:
// the model keeps every other value, the old file is kept aside at once, and
// one toast names what was reset and the kept copy, once.
TEST(AppModelLaunch, ResetSettingsAreToldOnceWithTheKeptCopy) {
    World w;
    w.saveWelcomedLife();
    {
        std::ofstream out(w.file("settings.json"));
        // Two values have the wrong form, a style of "solid" and a "yes" where a flag belongs. The
        // volume and the interval are good and must survive.
        out << R"({"breakScreenStyle":"solid","nudgesOnAllScreens":"yes","volume":0.2,"workInterval":1500})";
    }
    AppModel& m = w.make();
    EXPECT_EQ(m.settings().volume, 0.2);
    EXPECT_EQ(m.settings().workInterval, 1500);
    EXPECT_EQ(m.settings().breakScreenStyle, PlumiSettings::defaults().breakScreenStyle);

    std::vector<std::filesystem::path> kept;
    // Looks for the kept copy before start(), which shows that construction itself puts the old
    // file aside.
    for (const auto& entry : std::filesystem::directory_iterator(w.folder.path()))
        if (entry.path().filename().string().rfind("settings.json.unreadable", 0) == 0) kept.push_back(entry.path());
    ASSERT_EQ(kept.size(), 1u);

    m.start(true);
    // Called twice on purpose: the second call must find nothing left to tell, so one toast is
    // expected below.
    m.tellResetSettings();
    m.tellResetSettings();
    ASSERT_EQ(w.toasts.shown.size(), 1u);
    const Toast& toast = w.toasts.shown[0];
    EXPECT_EQ(toast.title, "2 settings were reset");
    ASSERT_TRUE(toast.subtitle.has_value());
    EXPECT_NE(toast.subtitle->find("the old file as " + kept[0].filename().string()), std::string::npos)
        << *toast.subtitle;

    // The file was written back whole: the next start has nothing to tell.
    World again;
    std::filesystem::copy_file(w.file("settings.json"), again.file("settings.json"));
    again.saveWelcomedLife();
    // Loads the rewritten file in a fresh folder. The volume of 0.2 is still there, and no value
    // needs a reset any more.
    AppModel& next = again.make();
    next.start(true);
    next.tellResetSettings();
    EXPECT_EQ(next.settings().volume, 0.2);
    EXPECT_TRUE(again.toasts.shown.empty());
}

TEST(AppModelLaunch, ResetSettingsToastNamesAFewKeys) {
    // Up to three short keys are named in full, while five give the first two and a count: 5 - 2 =
    // 3 more. Names aren't always listed, as the two longer keys in the test above give "2
    // settings were reset".
    EXPECT_EQ(AppModel::resetSettingsToast({"volume"}, "k").title, "volume was reset");
    EXPECT_EQ(AppModel::resetSettingsToast({"a", "b", "c"}, "k").title, "a, b and c were reset");
    EXPECT_EQ(AppModel::resetSettingsToast({"a", "b", "c", "d", "e"}, "k").title, "a, b and 3 more were reset");
}
