/*
 * Drives the review inside the running app as one coroutine: start() schedules it, run() checks
 * the screen and plays the script, and runAndEnd() restores the settings, saves the log and quits.
 * The settings file is read in the constructor, before the script can change it, and put back at
 * the end. The steps share the app's model and one log, and they wait by awaiting sleep or
 * waitUntil.
 */
#include "Tamboro/Tools/EndToEnd/ReviewScenario.hpp"

#include <set>

#include <gtk/gtk.h>

#include <cmath>
#include <system_error>

#include "Platform/Host/ScreenSpace.hpp"
#include "PlumiCore/Storage/DataFileIO.hpp"
#include "Tamboro/System/X11/X11FrontApps.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewGate.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewText.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewWindows.hpp"

namespace plumi::e2e {

namespace {

// The menu-bar item's own window is no surface of the review.
bool isStatusItemWindow(const std::string& className) {
    return className.find("StatusBar") != std::string::npos || className.find("TrayIcon") != std::string::npos;
}

}  // namespace

ReviewScenario::ReviewScenario(ReviewApp app, std::filesystem::path directory, std::shared_ptr<Scheduler> scheduler,
                               ReviewLog::Clock clock, std::ostream& out)
    : app_(std::move(app)), model_(*app_.model), scheduler_(std::move(scheduler)),
      log_(std::move(directory), out, std::move(clock)) {
    const std::filesystem::path settings = model_.storage().directory() / Storage::settingsFileName;
    const fileio::ReadResult read = fileio::readWholeFile(settings, Storage::largestSettingsFile);
    // keptSettings_ has three states: a text to write back, an empty inner optional when there was
    // no file, and an empty outer one when the read ended in any other way.
    if (read.status == fileio::ReadStatus::ok) keptSettings_ = std::optional<std::string>(read.bytes);
    if (read.status == fileio::ReadStatus::missing) keptSettings_ = std::optional<std::string>();
    resetIdleTime();
}

ReviewScenario::~ReviewScenario() = default;

void ReviewScenario::start() {
    // Stored before it is scheduled, as the callback resumes it through task_.
    task_ = runAndEnd();
    scheduler_->after(0, alive_.guard([this] { task_.resume(); }));
}

ReviewTask ReviewScenario::runAndEnd() {
    co_await run();
    // A run that refused ends here too. "done" has to come before the save to be in log.txt, and
    // the settings go back before the app is told to quit.
    note("done");
    putSettingsBack();
    log_.save();
    finished_ = true;
    app_.terminate();
}

void ReviewScenario::putSettingsBack() {
    // Without a copy of the old state the file is left alone, neither rewritten nor removed.
    if (!keptSettings_) return;
    const std::filesystem::path settings = model_.storage().directory() / Storage::settingsFileName;
    if (*keptSettings_) {
        fileio::writeAtomically(settings, **keptSettings_);
    } else {
        std::error_code ignored;
        std::filesystem::remove(settings, ignored);
    }
}

ReviewTask ReviewScenario::run() {
    // The data folder was checked (and marked) before the app opened it.
    if (model_.activity().screenLocked()) {
        note("refusing to run: the screen is locked, so windows can't be shown or saved");
        noteReviewRefused();
        co_return;
    }
    note("data folder: " + model_.storage().directory().string());
    std::string screens;
    for (const platform::Screen& screen : platform::currentScreens()) {
        if (!screens.empty()) screens += ", ";
        screens += screen.name + " " + rectText(screen.frame);
    }
    note("screens: " + screens);
    co_await sleep(1.5);
    co_await script();
}

void ReviewScenario::note(const std::string& text) { log_.note(text); }

void ReviewScenario::state() {
    const DaySummary summary = model_.todaySummary();
    note("state \u00B7 " + model_.statusLine() + " \u00B7 phase " + phaseText(model_.phase()) + " \u00B7 today " +
         std::string(name(model_.today().base)) + ", revealed " + std::to_string(model_.today().revealed()) +
         " \u00B7 breaks " + std::to_string(summary.completed) + ", skipped " + std::to_string(summary.skipped));
}

void ReviewScenario::snap(const std::string& snapshot, const std::optional<std::string>& only) {
    // Holds the names used in this call, so two windows with the same label get two files; it does
    // not reach across calls.
    std::set<std::string> taken;
    for (const ReviewWindow& w : appWindows()) {
        if (!w.visible()) continue;
        if (isStatusItemWindow(w.className)) continue;
        const std::string label = windowLabel(w.identifier, w.className, w.title);
        if (only && label != *only) continue;
        const std::optional<double> width = contentWidth(w.window);
        // A window whose content width is unknown or at most 10 isn't saved.
        if (!width || *width <= 10) continue;
        const std::string file = uniqueFileName(snapshotFileName(snapshot, label), taken);
        taken.insert(file);
        saveContent(w.window, log_.directory() / file);
        note("  saved " + file + " \u00B7 frame " + rectText(w.frame) + " on " + w.screenName.value_or("?") +
             " \u00B7 level " + std::to_string(w.level) + (w.key ? " \u00B7 key" : ""));
    }
}

// Tests first and sleeps after, in steps of 0.1 s. Giving up only logs, so the awaiting script
// goes on; a timeout of 2.5 is logged as 2s, and one of 0 gives up without testing. Text and
// condition are taken by value because the coroutine can outlive the caller's temporaries.
ReviewTask ReviewScenario::waitUntil(std::string what, double timeout, std::function<bool()> condition) {
    const double start = log_.elapsed();
    while (log_.elapsed() - start < timeout) {
        if (condition()) co_return;
        co_await sleep(0.1);
    }
    note("\u26A0\uFE0F gave up waiting for " + what + " after " + std::to_string(clampedInt64(std::trunc(timeout))) +
         "s \u00B7 " + model_.statusLine());
}

Pause ReviewScenario::sleep(double seconds) {
    // Cuts to whole milliseconds: 0.0125 s becomes 12 ms, and a positive wait below 1 ms becomes
    // 0.
    const double milliseconds = std::trunc(seconds * 1000);
    return Pause{*scheduler_, milliseconds / 1000};
}

bool ReviewScenario::visible(const std::string& identifier) const {
    for (const ReviewWindow& w : appWindows())
        if (w.identifier == identifier && w.visible()) return true;
    return false;
}

void ReviewScenario::press(unsigned keyval, const std::string& characters) {
    GtkWindow* target = nullptr;
    const std::vector<ReviewWindow> windows = appWindows();
    for (const ReviewWindow& w : windows)
        if (w.key) target = w.window;
    // When no window is marked as key, the first break screen in the list gets the press.
    if (!target)
        for (const ReviewWindow& w : windows)
            if (w.identifier == "break-screen") {
                target = w.window;
                break;
            }
    // A key press is input: the session is no longer idle.
    resetIdleTime();
    postKeyDown(target, keyval, characters);
}

void ReviewScenario::breakNow(std::optional<BreakKind> kind) {
    // One reading serves both calls, so the model's current time and the break's start agree.
    const Time now = app_.clock();
    model_.setNow(now);
    model_.handle(model_.engine().startBreak(kind, std::nullopt, now));
}

void ReviewScenario::togglePopover() {
    if (model_.statusItem) model_.statusItem->toggle();
}

std::string ReviewScenario::frontAppName() {
    // Made at the first question and kept for later ones; no front app and one without a name both
    // give "?".
    if (!frontApps_) frontApps_ = std::make_unique<X11FrontApps>();
    const std::optional<app::FrontApps::App> front = frontApps_->frontmost();
    if (!front || front->name.empty()) return "?";
    return front->name;
}

}  // namespace plumi::e2e
