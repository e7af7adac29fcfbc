// The crew of last week and of this month, the share sheet as a tall picture
// and as a wide video, the break screen in each of its states, and the
// first-run welcome page in three versions.

#include <memory>

#include "Platform/View/Dynamic.hpp"
#include "PlumiCore/Mascot/BreakWords.hpp"
#include "Tamboro/Plumi/RevealCopy.hpp"
#include "Tamboro/App/ModelStaging.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"
#include "Tamboro/Tools/Review/ReviewScenes.hpp"
#include "Tamboro/Tools/Review/ReviewViews.hpp"
#include "Tamboro/UI/BreakScreen/BreakView.hpp"
#include "Tamboro/UI/Crew/ShareExport.hpp"
#include "Tamboro/UI/Crew/ShareSheet.hpp"
#include "Tamboro/UI/Welcome/WelcomeView.hpp"

namespace plumi::PreviewRenderer {

namespace fs = std::filesystem;

namespace {

// Seven days of 86400 seconds; taken off the current time, it lands in the week before.
constexpr double week = 604800;
const platform::Size primary{1440, 900};
const platform::Size secondary{960, 600};

// The sheet and what makes its cards, kept alive while the still settles.
struct SheetVisit {
    // The sheet holds a raw pointer to the exporter, so the exporter is declared first: members
    // are destroyed in reverse order, and the sheet goes before what it points to.
    std::unique_ptr<ShareExport> exporter;
    std::unique_ptr<ShareSheet> sheet;
};

// Builds a share sheet that outlives this call: the returned view's closure holds the shared
// visit, so sheet and exporter live as long as the view does. A frozenAt value picks the moment of
// a video to show; the picture still passes none.
platform::View shareSheet(ReviewStage& stage, const fs::path& dataDir, const Recap& recap, ShareFormat format,
                          ShareShape shape, std::optional<double> frozenAt) {
    auto visit = std::make_shared<SheetVisit>();
    // Its share folder lies in the review's scratch data folder.
    visit->exporter = std::make_unique<ShareExport>(
        ShareExport::Options{.runtimeFolder = dataDir, .now = stage.clock(), .calendar = Calendar::current()});
    visit->sheet = std::make_unique<ShareSheet>(recap, format, shape, frozenAt,
                                                ShareSheetServices{.exporter = visit->exporter.get(),
                                                                   .scheduler = stage.scheduler(),
                                                                   .clock = stage.clock(),
                                                                   .calendar = Calendar::current()});
    // Called once here and not in the closure below, which may run again whenever the view is
    // rebuilt.
    visit->sheet->appeared();
    // The environment itself is not used. The reader puts off view() until the still is built, so
    // the sheet is asked for its content then and not when this function returns.
    return platform::EnvironmentReader([visit](const platform::Environment&) { return visit->sheet->view(); });
}

// Takes the break screen as the model stands now, with a new BreakStage for each still, so no
// on-screen state passes from one still to the next. The primary flag picks both the view's
// variant and the still's size, 1440 x 900 or 960 x 600.
void snapBreak(ReviewStage& stage, AppModel& model, const std::string& name, bool isPrimary = true,
               double settle = 0.5) {
    const BreakView view(model, isPrimary, std::make_shared<BreakStage>(), BreakView::Options{.clock = stage.clock()});
    stage.snap(view.body(), isPrimary ? primary : secondary, name, false, settle);
}

// An engine call at the review's current time, its events handled.
template <typename Call>
void engineCall(ReviewStage& stage, AppModel& model, Call call) {
    // The model's time must be set first, because the next line hands model.now() to the engine;
    // without this the call would run at the time of an earlier step.
    model.setNow(stage.now());
    model.handle(call(model.engine(), model.now()));
}

// Prefers the newest record added to the loaded history and falls back to the newest one in
// storage. The caller must make sure the history is not empty, since back() on an empty list is
// undefined.
BreakRecord lastRecord(AppModel& model) {
    if (!model.history().added().empty()) return model.history().added().back();
    return model.storage().loadHistory().back();
}

}  // namespace

// Runs on the one main model, so each step starts from what the last one left. Before another
// break starts, the running one is ended or skipped and its screen closed. The stills' order
// therefore matters: moving one means moving the engine calls and settings around it too.
void crewAndBreakScenes(ReviewRun& run) {
    ReviewStage& stage = run.stage;
    AppModel& main = run.main;

    stage.snap(
        settingsView(stage, main, SettingsPage::plumi, false, CrewAnchor{Recap::Period::week, stage.now() - week}),
        {800, 1100}, "20-crew-week", false);
    stage.snap(settingsView(stage, main, SettingsPage::plumi, false, CrewAnchor{Recap::Period::month, stage.now()}),
               {800, 1400}, "21-crew-month", false);
    // Uses the same moment as the crew-week still above, so the sheet and that page tell of the
    // same week.
    const Recap lastWeek = main.recap(Recap::Period::week, stage.now() - week);
    stage.snap(shareSheet(stage, run.dataDir, lastWeek, ShareFormat::picture, ShareShape::tall, std::nullopt),
               {ShareSheet::width, 640}, "22-share-tall-picture", false);
    stage.snap(shareSheet(stage, run.dataDir, lastWeek, ShareFormat::video, ShareShape::wide, 3.6),
               {ShareSheet::width, 640}, "23-share-wide-video", false);

    engineCall(stage, main,
               [](BreakEngine& e, Time now) { return e.startBreak(BreakKind::short_, std::nullopt, now); });
    const BreakWords::Words signature = BreakWords::signature();
    // Staged after the break has started, so that these words replace the ones it opened with.
    ModelStaging(main).setBreakTitle(signature.title);
    ModelStaging(main).setBreakSubtitle(signature.line);
    snapBreak(stage, main, "30-break-short");
    snapBreak(stage, main, "31-break-secondary", false);
    main.setBreakHint("Skip shows up in a moment");
    snapBreak(stage, main, "30b-break-esc-skip-soon");
    // The hint was set by hand and has to be cleared by hand, or it would show in the next still
    // as well.
    main.setBreakHint(std::nullopt);
    // Changed while the break runs, to show the same break under another enforcement; balanced is
    // put back right after the still.
    main.update([](PlumiSettings& s) { s.enforcement = Enforcement::casual; });
    snapBreak(stage, main, "30c-break-skip-ready");
    main.update([](PlumiSettings& s) { s.enforcement = Enforcement::balanced; });
    // The celebration needs a finished break to tell of. With an empty history this still is left
    // out, as lastRecord would have nothing to return.
    if (!main.history().empty()) {
        ModelStaging(main).setBreakScreen(breakscreen::Celebrating{lastRecord(main), revealAnnouncement(main.today())});
        snapBreak(stage, main, "32-break-done", true, 1.2);
    }

    // No engine call has ended the short break since it started above; the celebration was only a
    // staged screen. So there is still a break here to skip.
    engineCall(stage, main, [](BreakEngine& e, Time now) { return e.skip(now, true); });
    snapBreak(stage, main, "34-break-skipped", true, 0.75);
    engineCall(stage, main, [](BreakEngine& e, Time now) { return e.startPreview(10, now); });
    snapBreak(stage, main, "35-break-preview");
    // Stages the end screen directly, so the still need not wait for the preview of 10 to run out.
    ModelStaging(main).setBreakScreen(breakscreen::PreviewDone{});
    snapBreak(stage, main, "36-preview-done");

    engineCall(stage, main, [](BreakEngine& e, Time now) { return e.endBreak(now); });
    main.closeBreakScreen();
    main.update([](PlumiSettings& s) { s.holdUntilEndPressed = true; });
    // The break lasts 1.0 and the still settles for 1.5, so its time is up before the picture is
    // taken and the hold setting shows. The secondary still follows on the same finished break and
    // can settle for less.
    engineCall(stage, main, [](BreakEngine& e, Time now) { return e.startBreak(BreakKind::short_, 1.0, now); });
    snapBreak(stage, main, "37-break-hold-done", true, 1.5);
    snapBreak(stage, main, "37b-break-hold-done-secondary", false);

    engineCall(stage, main, [](BreakEngine& e, Time now) { return e.endBreak(now); });
    main.closeBreakScreen();
    // Turns the hold off again, so the following breaks do not wait at their end, and allows no
    // snoozes.
    main.update([](PlumiSettings& s) {
        s.holdUntilEndPressed = false;
        s.enforcement = Enforcement::casual;
        s.snoozesPerBreak = Limit::count(0);
    });
    engineCall(stage, main,
               [](BreakEngine& e, Time now) { return e.startBreak(BreakKind::short_, std::nullopt, now); });
    snapBreak(stage, main, "38-break-no-snoozes");

    engineCall(stage, main, [](BreakEngine& e, Time now) { return e.skip(now, true); });
    main.closeBreakScreen();
    // Lifts the limit of zero snoozes set for the still before, so that it does not carry over
    // into this one.
    main.update([](PlumiSettings& s) {
        s.enforcement = Enforcement::hardcore;
        s.snoozesPerBreak = Limit::unlimited();
    });
    engineCall(stage, main,
               [](BreakEngine& e, Time now) { return e.startBreak(BreakKind::short_, std::nullopt, now); });
    snapBreak(stage, main, "39-break-hardcore");

    engineCall(stage, main, [](BreakEngine& e, Time now) { return e.skip(now, true); });
    main.closeBreakScreen();
    // The last settings change of this chapter: it leaves the main model balanced, with the hold
    // off and snoozes unlimited.
    main.update([](PlumiSettings& s) { s.enforcement = Enforcement::balanced; });
    engineCall(stage, main, [](BreakEngine& e, Time now) { return e.startBreak(BreakKind::long_, std::nullopt, now); });
    // Fixed entries of the word lists keep this still's text the same from run to run; the title
    // list needs at least two entries.
    ModelStaging(main).setBreakTitle(std::string(BreakWords::longTitles[1].text));
    ModelStaging(main).setBreakSubtitle(std::string(BreakWords::longLines[0].text));
    snapBreak(stage, main, "30d-break-long", true, 1.5);

    engineCall(stage, main, [](BreakEngine& e, Time now) { return e.skip(now, true); });
    main.closeBreakScreen();
}

namespace {

// The welcome page at its own size, kept alive while the still settles.
void snapWelcome(ReviewStage& stage, AppModel& model, bool customizing, const std::string& name) {
    // The shared pointer keeps the page alive inside the view's closure. The page's callback does
    // nothing, since no one answers the page here.
    auto page = std::make_shared<WelcomeView>(model, customizing, [](bool) {});
    const platform::View view = platform::EnvironmentReader(
        [page](const platform::Environment&) { return page->body(); });
    // The width is fixed and the height comes from measuring the page, so the customizing version
    // can be taller than the plain one.
    stage.snap(view, stage.fitting(view, WelcomeView::width), name, false);
}

}  // namespace

void welcomeScenes(ReviewStage& stage) {
    if (auto folder = openScratch("plumi-welcome-", stage.output())) {
        // The model is a temporary that lives to the end of this statement, so it outlasts the
        // still and is gone before the folder is removed.
        snapWelcome(stage, *stage.model(folder->path()), false, "40-welcome");
        snapWelcome(stage, *stage.model(folder->path()), true, "40c-welcome-customize");
        removeScratch(*folder, stage.output());
    }
    // A second folder keeps the changed rhythm below apart from the first two stills. If no folder
    // can be opened, the stills that need it are skipped.
    if (auto folder = openScratch("plumi-welcome-", stage.output())) {
        {
            // The inner block destroys the model before removeScratch deletes the folder its
            // storage uses.
            const auto model = stage.model(folder->path());
            model->update([](PlumiSettings& s) {
                // Intervals of 25 minutes (1500 s) and two and a half hours (9000 s).
                s.workInterval = 1500;
                s.moveInterval = 9000;
            });
            snapWelcome(stage, *model, false, "40b-welcome-your-own");
        }
        removeScratch(*folder, stage.output());
    }
}

}  // namespace plumi::PreviewRenderer
