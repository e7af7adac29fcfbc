// The situations around a break falling due: held while the user types,
// drags or dictates; the work-hours pause; a day streak of one and of two
// days; the heads-up before a quick break, its snoozed answer and the plain
// countdown; and the long break asked to wait for a pause in the work.

#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Mascot/PlumiLife.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"
#include "Tamboro/App/ModelStaging.hpp"
#include "Tamboro/Tools/Review/ReviewScenes.hpp"
#include "Tamboro/Tools/Review/ReviewViews.hpp"
#include "Tamboro/Tools/Review/StreakRecords.hpp"

namespace plumi::PreviewRenderer {

namespace {

// One value at a time, so typing and dragging never overlap in a run. Dictation is not among them:
// it is set through the detector status.
enum class Input { quiet, typing, dragging };

// Runs the model `count` seconds with the same input throughout; quiet leaves both flags false.
void work(AppModel& model, std::int64_t count, Input input, bool withinOfficeHours = true) {
    ModelStaging(model).runForward(count, {.typing = input == Input::typing,
                                           .dragging = input == Input::dragging,
                                           .withinOfficeHours = withinOfficeHours});
}

// Seconds to run to land `offset` from the due moment: with an interval of 1200 s, 5 gives 1205
// and -3 gives 1197.
std::int64_t workInterval(const AppModel& model, std::int64_t offset) {
    return workSeconds(model.settings().workInterval, offset);
}

// The wider pill is for the stills where typing, dragging or dictating holds a quick break; the
// other two countdowns use the narrower one.
constexpr double wideCountdown = 244;
constexpr double countdown = 184;

// A throwaway folder with one completed quick break on each of the last
// `days` days, and the menu of a model made on it.
void streakStill(ReviewStage& stage, int days) {
    const std::string name = "01s-menu-streak-" + std::to_string(days);
    // Without a folder the still is skipped and the scenes after it go on.
    std::optional<ScratchFolder> folder = openScratch("plumi-streak-", stage.output());
    if (!folder) return;
    {
        // The inner block ends the storage's life before a model opens the same folder.
        Storage storage(folder->path());
        PlumiLife life;
        const Calendar calendar = Calendar::current();
        // Each break goes to two places, the stored history and the mascot's life, so that the two
        // agree when the model loads them.
        for (const BreakRecord& record : streakRecords(days, stage.now(), calendar)) {
            storage.append(record);
            life.record(record, calendar, stage.random());
        }
        // Saved once, after the loop, so it holds all the days.
        storage.save(life);
    }
    {
        // This block destroys the model before its folder is removed below.
        const auto model = stage.model(folder->path());
        snapMenuFixed(stage, *model, name);
    }
    removeScratch(*folder, stage.output());
}

}  // namespace

// Most situations get a fresh model on the run's shared data folder, so one can't carry its held
// break into the next. The streaks and the long break use throwaway folders, as they need a
// history or settings of their own.
void typingHoldScenes(ReviewRun& run) {
    ReviewStage& stage = run.stage;

    const auto typing = stage.model(run.dataDir);
    // Five seconds past due with typing all along, so the break is already being held when the
    // stills are taken.
    work(*typing, workInterval(*typing, 5), Input::typing);
    snapMenuFixed(stage, *typing, "01h-menu-typing");
    snapHeadsUp(stage, *typing, "02b-heads-up-typing");
    snapCountdown(stage, *typing, "03b-countdown-typing", wideCountdown);

    const auto early = stage.model(run.dataDir);
    // Three seconds before it is due, so the countdown is still running while the user types.
    work(*early, workInterval(*early, -3), Input::typing);
    snapCountdown(stage, *early, "03e-countdown-typing-early", wideCountdown);

    const auto dragging = stage.model(run.dataDir);
    work(*dragging, workInterval(*dragging, 5), Input::dragging);
    snapCountdown(stage, *dragging, "03c-countdown-dragging", wideCountdown);

    // Uses the typing model again, whose break is already overdue, and changes the detector status
    // without running it further.
    DetectorStatus dictating;
    dictating.dictating = true;
    ModelStaging(*typing).setDetectorStatus(dictating);
    snapCountdown(stage, *typing, "03d-countdown-dictating", wideCountdown);

    const auto offHours = stage.model(run.dataDir);
    offHours->update([](PlumiSettings& s) { s.officeHoursEnabled = true; });
    // One second is enough, as the pause comes from being outside work hours and not from time
    // worked. The setting is on just for this still.
    work(*offHours, 1, Input::quiet, false);
    snapMenuFixed(stage, *offHours, "01i-menu-off-hours");
    offHours->update([](PlumiSettings& s) { s.officeHoursEnabled = false; });

    streakStill(stage, 1);
    streakStill(stage, 2);

    const auto headsUp = stage.model(run.dataDir);
    work(*headsUp, workInterval(*headsUp, -60), Input::quiet);
    snapHeadsUp(stage, *headsUp, "02-heads-up");
    // The model was 60 s short of the break, so 55 more leave 5 s on the countdown.
    work(*headsUp, 55, Input::quiet);
    snapCountdown(stage, *headsUp, "03-countdown", countdown);
    // The snooze is given to the note and not to the model, so this shows the answer without
    // moving the break.
    snapHeadsUp(stage, *headsUp, "04-heads-up-snoozed", Toast::snoozed(300));
    snapToast(stage, Toast::snoozed(300), run.main.today(), "04b-toast-snoozed");

    // These are the last stills of the scene, so returning early when there is no folder loses no
    // others.
    std::optional<ScratchFolder> longFolder = openScratch("plumi-long-", stage.output());
    if (!longFolder) return;
    {
        const auto longModel = stage.model(longFolder->path());
        // With eye breaks off, the long break is the one that comes next, so the run below is
        // measured by the move interval.
        longModel->update([](PlumiSettings& s) {
            s.eyeBreaksEnabled = false;
            s.breakSoundsEnabled = false;
            s.alertSoundsEnabled = false;
        });
        work(*longModel, workSeconds(longModel->settings().moveInterval, -60), Input::quiet);
        snapHeadsUp(stage, *longModel, "02h-heads-up-long");
        // The answer is first drawn on the note alone; the model is told on the next line, and the
        // menu stills after it show a real snooze.
        snapHeadsUp(stage, *longModel, "04c-heads-up-long-snoozed", Toast::afterThis());
        longModel->afterThis(AppModel::Asked::menu);
        snapMenuFixed(stage, *longModel, "01t-menu-long-snoozed");
        // Read after the snooze, so the count covers the time still left and then 30 s more, with
        // the user typing throughout.
        work(*longModel, workSeconds(longModel->secondsUntilBreak(), 30), Input::typing);
        snapMenuFixed(stage, *longModel, "01u-menu-long-snooze-typing");
        snapCountdown(stage, *longModel, "03f-countdown-long-snooze-typing", countdown);
    }
    removeScratch(*longFolder, stage.output());
}

}  // namespace plumi::PreviewRenderer
