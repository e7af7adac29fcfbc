#pragma once

// The end-to-end review: drives the running app through a scripted pass of
// breaks, notes and windows on the real clock, logs every step with its
// time, saves snapshots of the app's windows and then quits the app.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewLog.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewTask.hpp"

namespace plumi::app {
class FrontApps;
}

namespace plumi::e2e {

// What the review drives of the running app.
struct ReviewApp {
    AppModel* model = nullptr;
    AppModel::Clock clock;
    std::function<void()> showSettings = [] {};
    // The normal quit path (final saves included).
    std::function<void()> terminate = [] {};
};

// Whether skipping a break has unlocked: only ever on a break that runs, so
// a break that never started never reads as unlocked.
bool skipUnlocked(const AppModel& model, Time now);

class ReviewScenario {
public:
    // `scheduler` runs the pauses (the main loop's); `clock` gives the log's
    // and the waits' seconds.
    ReviewScenario(ReviewApp app, std::filesystem::path directory, std::shared_ptr<Scheduler> scheduler,
                   ReviewLog::Clock clock, std::ostream& out = std::cout);
    ~ReviewScenario();
    ReviewScenario(const ReviewScenario&) = delete;
    ReviewScenario& operator=(const ReviewScenario&) = delete;

    // Starts the run once the caller's work has returned: the opening checks,
    // the script, then "done", "log.txt", settings.json put back, and quit.
    void start();
    bool finished() const { return finished_; }

    void note(const std::string& text);
    void state();
    void snap(const std::string& name, const std::optional<std::string>& only = std::nullopt);
    ReviewTask waitUntil(std::string what, double timeout, std::function<bool()> condition);
    Pause sleep(double seconds);
    bool visible(const std::string& identifier) const;
    // `keyval` is a GDK key value, such as GDK_KEY_Escape.
    void press(unsigned keyval, const std::string& characters);

    const ReviewLog& log() const { return log_; }

private:
    ReviewTask runAndEnd();
    ReviewTask run();
    // The script, one named stage after another.
    ReviewTask script();
    ReviewTask launchAndMenu();
    ReviewTask nudges();
    ReviewTask workRhythm();
    ReviewTask escBeforeAndAfterUnlock();
    ReviewTask celebration();
    ReviewTask snoozeThenEscEsc();
    ReviewTask longBreak();
    ReviewTask pauseAndResume();
    ReviewTask settingsAndCrew();
    // The seconds since `mark` on the log's clock, as the log writes them.
    std::string since(double mark) const;
    bool skipHasUnlocked() const;
    void breakNow(std::optional<BreakKind> kind);
    void togglePopover();
    std::string frontAppName();
    void putSettingsBack();

    ReviewApp app_;
    AppModel& model_;
    std::shared_ptr<Scheduler> scheduler_;
    ReviewLog log_;
    std::unique_ptr<app::FrontApps> frontApps_;
    // settings.json as the review found it: its bytes, or none when it was
    // missing; not known when it could not be read (then it stays as it is).
    std::optional<std::optional<std::string>> keptSettings_;
    bool finished_ = false;
    LifetimeGuard alive_;
    ReviewTask task_;
};

}  // namespace plumi::e2e
