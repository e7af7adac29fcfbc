// The review's script: one pass through the app's main surfaces on the real
// clock, with a snapshot at each stage and a log line of what it saw.

#include <gdk/gdkkeysyms.h>

#include <cmath>

#include "Platform/Host/ScreenSpace.hpp"
#include "PlumiCore/Mascot/RevealStep.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewScenario.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewText.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewWindows.hpp"

namespace plumi::e2e {

namespace {

// Passed to press() beside the GDK key value, as the text that the key types.
constexpr const char* escape = "\x1B";
constexpr const char* carriageReturn = "\r";
constexpr const char* settingsTitle = "Tamboro settings";
// Used in two ways: escBeforeAndAfterUnlock matches it as a prefix of window identifiers, and
// snap() gets it to limit a snapshot to one kind of window.
constexpr const char* breakScreen = "break-screen";

// A quick rhythm: a break every half minute, short notes, nothing that
// holds a break off and no sounds. The script waits for a heads-up before a
// short break, which the default (long breaks only) never shows.
void applyReviewSettings(AppModel& model) {
    // These times are in seconds and fit the waits in workRhythm. In a stretch of 30 s the
    // heads-up is due with 15 s to go, hides with about 9 s left, and the countdown takes the last
    // 5 s. The limits there (25, 20, 20 and 15 s) leave some slack, so check them when a number
    // here changes.
    model.update([](PlumiSettings& s) {
        s.headsUp = HeadsUpMode::all;
        s.workInterval = 30;
        s.shortBreakDuration = 12;
        s.longBreakDuration = 15;
        s.headsUpLead = 15;
        s.headsUpVisibleFor = 6;
        s.countdownDuration = 5;
        // The script's pauses and wait limits add up to about 235 s, so a run without real input
        // stays well under this.
        s.pauseAfterInactivity = 900;
        s.holdOffWhileTyping = false;
        s.smartPauseMeetings = false;
        s.smartPauseScreenSharing = false;
        s.smartPauseVideo = false;
        s.smartPauseGames = false;
        s.officeHoursEnabled = false;
        s.lockMacWhenBreakStarts = false;
        s.blinkEnabled = false;
        s.postureEnabled = false;
        s.breathEnabled = false;
        s.breakSoundsEnabled = false;
        s.reminderSoundsEnabled = false;
        s.alertSoundsEnabled = false;
    });
}

std::string boolText(bool value) { return value ? "true" : "false"; }

bool onBreak(const AppModel& model) { return std::holds_alternative<phase::OnBreak>(model.phase()); }

// Reads the break screen, not the engine's phase. The test for an open screen must come first, as
// an empty optional must not be dereferenced.
bool celebrating(const AppModel& model) {
    return model.breakScreen() && std::holds_alternative<breakscreen::Celebrating>(*model.breakScreen());
}

std::string hintText(const AppModel& model) { return model.breakHint().value_or("none"); }

std::string revealedText(const AppModel& model) { return std::to_string(model.today().revealed()); }

}  // namespace

bool skipUnlocked(const AppModel& model, Time now) {
    // An empty result means there is no time left to wait, and it counts only once onBreak holds.
    return onBreak(model) && !model.engine().skipUnlocksIn(now).has_value();
}

ReviewTask ReviewScenario::script() {
    // Each stage runs to its end before the next starts, and several rely on what the one before
    // left behind. workRhythm applies the quick settings and ends on a running break, which
    // escBeforeAndAfterUnlock uses and celebration then sees out. celebration in turn ends by
    // waiting for the heads-up that snoozeThenEscEsc snoozes.
    co_await launchAndMenu();
    co_await nudges();
    co_await workRhythm();
    co_await escBeforeAndAfterUnlock();
    co_await celebration();
    co_await snoozeThenEscEsc();
    co_await longBreak();
    co_await pauseAndResume();
    co_await settingsAndCrew();
}

// `mark` has to come from log_.elapsed(); a time from app_.clock() belongs to another clock.
std::string ReviewScenario::since(double mark) const { return secondsText(log_.elapsed() - mark); }

// Asks with the app's clock, the one that break start times are compared with in this script, not
// with the log's.
bool ReviewScenario::skipHasUnlocked() const { return skipUnlocked(model_, app_.clock()); }

// 1-2: the launch look and the menu.
ReviewTask ReviewScenario::launchAndMenu() {
    note("first launch");
    state();
    snap("01-launch");
    togglePopover();
    co_await sleep(1.0);
    snap("02-menu");
    // The second toggle closes the menu again, so that it is not in the way of the next stage.
    togglePopover();
    co_await sleep(0.5);
}

// 3-6: the blink and posture nudges.
ReviewTask ReviewScenario::nudges() {
    AppModel& model = model_;
    const auto reminderGone = [this] { return !visible("reminder"); };
    model.previewToast(Toast::blink(1, model.today()));
    // Taken before the pause and the snapshot, so the logged length covers both.
    const double blinkStart = log_.elapsed();
    // Gives the reminder time to appear. Without the pause reminderGone could hold at once and the
    // wait would end before anything was shown.
    co_await sleep(1.0);
    snap("03-blink");
    co_await waitUntil("the blink reminder to go", 12, reminderGone);
    note("blink reminder lasted " + since(blinkStart));
    model.previewToast(Toast::posture(1, model.today()));
    co_await sleep(1.4);
    snap("04-posture");
    co_await waitUntil("the posture reminder to go", 12, reminderGone);
    // The dim is a window of its own, so the reminder being gone does not mean that the dim has
    // lifted.
    co_await waitUntil("the dim behind it to lift", 1, [this] { return !visible("reminder-dim"); });
}

// 7-13: a quick work rhythm: heads-up, countdown, break.
ReviewTask ReviewScenario::workRhythm() {
    AppModel& model = model_;
    applyReviewSettings(model);
    // Starts a fresh stretch under the new settings, so the waits below count from its beginning.
    model.restartTimers();
    const bool hiding = model.settings().hideRemindersFromScreenRecordings && model.detectorStatus().screenCaptured;
    note("work stretch restarted \u00B7 " + model.statusLine() +
         " \u00B7 hiding for screen capture: " + boolText(hiding));
    co_await waitUntil("the heads-up", 25, [&model] { return model.headsUpVisible(); });
    const double headsUpSeen = log_.elapsed();
    // Rounded down here but up for the countdown below: 14.9 s left is logged as 14 for the
    // heads-up, while 4.3 s left is logged as 5 for the countdown.
    note("heads-up appeared with " + std::to_string(clampedInt64(std::trunc(model.secondsUntilBreak()))) +
         "s to go \u00B7 mood " + moodName(model.mood()));
    co_await sleep(0.8);
    snap("05-heads-up");
    co_await waitUntil("the heads-up to hide", 20, [&model] { return !model.headsUpVisible(); });
    note("heads-up stayed " + since(headsUpSeen));
    co_await waitUntil("the countdown", 20, [this] { return visible("countdown"); });
    note("countdown appeared with " + std::to_string(clampedInt64(std::ceil(model.secondsUntilBreak()))) + "s to go");
    co_await sleep(0.6);
    snap("06-countdown");
    // Read before the break starts, so the log can be compared with the "front app after" that
    // celebration notes once the screen has closed.
    const std::string frontBefore = frontAppName();
    co_await waitUntil("the break", 15, [&model] { return onBreak(model); });
    note("break started: \"" + model.breakTitle() + "\" \u00B7 front app before: " + frontBefore);
    co_await sleep(1.2);
}

// 14-16: the Esc rules before and after skipping unlocks.
ReviewTask ReviewScenario::escBeforeAndAfterUnlock() {
    AppModel& model = model_;
    snap("07-break");
    int overlays = 0;
    std::string keyWindow = "none";
    for (const ReviewWindow& w : appWindows()) {
        // Matches the start of the identifier, so "break-screen" with any suffix counts too. The
        // total is logged next to the number of screens for comparison.
        if (w.visible() && w.identifier.rfind(breakScreen, 0) == 0) ++overlays;
        // A key window without an identifier leaves the text at "none".
        if (w.key && !w.identifier.empty()) keyWindow = w.identifier;
    }
    note("overlays: " + std::to_string(overlays) + " for " + std::to_string(platform::currentScreens().size()) +
         " screens \u00B7 key window: " + keyWindow + " \u00B7 app active: " + boolText(appActive()));
    press(GDK_KEY_Escape, escape);
    // The key press is queued, so the main loop needs a turn to handle it before the hint is read.
    co_await sleep(0.4);
    note("one Esc \u2192 hint: " + hintText(model));
    co_await waitUntil("skip to unlock", 10, [this] { return skipHasUnlocked(); });
    // No unlock is reported for a break that isn't running.
    if (const auto* running = std::get_if<phase::OnBreak>(&model.phase()))
        note("skip unlocked " + secondsText(app_.clock() - running->activeBreak.startedAt) + " into the break");
    else note("no break is running, so skip never unlocked");
    snap("08-skip-unlocked", breakScreen);
}

// 17-19: the celebration.
ReviewTask ReviewScenario::celebration() {
    AppModel& model = model_;
    co_await waitUntil("the celebration", 20, [&model] { return celebrating(model); });
    const double celebrationSeen = log_.elapsed();
    // Checked again because the wait also has a time limit; std::get on another state would throw,
    // and an exception in a ReviewTask ends the process.
    if (celebrating(model)) {
        // This reference points into the model. It is used up before the next co_await, since the
        // main loop may change the break screen during a suspension.
        const auto& c = std::get<breakscreen::Celebrating>(*model.breakScreen());
        note("celebrating: " + c.announcement.value_or("no new feature") + " \u00B7 revealed " + revealedText(model) +
             " of " + std::to_string(EnumCases<RevealStep>::all.size()));
    }
    co_await sleep(0.8);
    snap("09-celebrate", breakScreen);
    co_await waitUntil("the break screen to close", 10, [&model] { return !model.breakScreen(); });
    co_await sleep(0.8);
    note("celebration closed after " + since(celebrationSeen) + " \u00B7 front app after: " + frontAppName());
    state();
    // Starts another 30 s stretch, whose heads-up comes after about 15 s and is left up for the
    // snooze in the next stage.
    model.restartTimers();
    co_await waitUntil("the heads-up", 25, [&model] { return model.headsUpVisible(); });
}

// 20-25: a snooze from the heads-up, then Esc Esc before and after the unlock.
ReviewTask ReviewScenario::snoozeThenEscEsc() {
    AppModel& model = model_;
    model.snooze(60, AppModel::Asked::headsUp);
    co_await sleep(0.8);
    snap("10-snoozed");
    // An empty value stands for no limit and is logged as the infinity sign.
    const std::optional<std::int64_t> left = model.snoozesRemaining();
    note("+1m from the heads-up \u2192 " + model.statusLine() + " \u00B7 snoozes left: " +
         (left ? std::to_string(*left) : "\u221E") + " \u00B7 mood " + moodName(model.mood()));
    breakNow(std::nullopt);
    co_await sleep(1.2);
    // Two presses 0.2 s apart, about 1.2 s into the break and so ahead of the unlock; the same
    // pair is sent again after it to compare the outcomes.
    press(GDK_KEY_Escape, escape);
    co_await sleep(0.2);
    press(GDK_KEY_Escape, escape);
    co_await sleep(0.4);
    note("Esc Esc right away \u2192 hint: " + hintText(model) + " \u00B7 still on break: " + boolText(onBreak(model)));
    co_await waitUntil("skip to unlock", 10, [this] { return skipHasUnlocked(); });
    press(GDK_KEY_Escape, escape);
    co_await sleep(0.2);
    press(GDK_KEY_Escape, escape);
    co_await sleep(0.6);
    note("Esc Esc after unlock \u2192 screen: " + breakScreenText(model.breakScreen()) + " \u00B7 skipped today: " +
         std::to_string(model.todaySummary().skipped) + " \u00B7 revealed " + revealedText(model));
    // Lets the old break screen go first, so longBreak does not take its snapshot of that one.
    co_await waitUntil("the break screen to close", 10, [&model] { return !model.breakScreen(); });
}

// 26-29: a long break, ended with Return on its celebration.
ReviewTask ReviewScenario::longBreak() {
    AppModel& model = model_;
    breakNow(BreakKind::long_);
    co_await sleep(1.5);
    snap("12-long-break", breakScreen);
    note("long break: \"" + model.breakTitle() + "\"");
    // The long break lasts 15 s and 1.5 s of it have gone by, so 25 s leaves room for a late
    // finish.
    co_await waitUntil("the long break to finish", 25, [&model] { return celebrating(model); });
    co_await sleep(0.8);
    snap("13-long-done", breakScreen);
    // Has to arrive while the celebration is still up, hence the short pause before it.
    press(GDK_KEY_Return, carriageReturn);
    co_await sleep(0.8);
    note("Return on the celebration \u2192 closed: " + boolText(!model.breakScreen()));
}

// 29-32: a pause and a resume from the menu.
ReviewTask ReviewScenario::pauseAndResume() {
    // Half an hour, far longer than this stage, so it is resumeNow that ends the pause and not its
    // own expiry.
    model_.pause(1800);
    co_await sleep(0.8);
    snap("14-paused");
    togglePopover();
    co_await sleep(1.0);
    snap("15-paused-menu");
    togglePopover();
    model_.resumeNow();
    co_await sleep(0.5);
    note("resumed \u2192 " + model_.statusLine());
}

// 32-34: the settings window and the crew page.
ReviewTask ReviewScenario::settingsAndCrew() {
    app_.showSettings();
    co_await sleep(1.2);
    snap("16-settings");
    // Closed before the second showSettings, so the crew page is reached from a newly requested
    // window.
    closeWindowTitled(settingsTitle);
    const Time crewDate = app_.clock();
    app_.showSettings();
    model_.setSettingsTurn(
        SettingsTurn{SettingsPage::plumi, std::nullopt, CrewAnchor{Recap::Period::week, crewDate}, Uuid::random()});
    co_await sleep(1.5);
    snap("17-crew");
    // The same title finds the window on either page. It is closed before state() writes the last
    // entry.
    closeWindowTitled(settingsTitle);
    state();
}

}  // namespace plumi::e2e
