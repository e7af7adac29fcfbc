// Every settings page as it first opens, four pages with every section
// unfolded, a deep link to a row, the Breaks page under three rhythms and
// with eye breaks off, the custom-time stepper, and Plumi switched off.

#include <memory>

#include "Platform/View/Dynamic.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/Tools/Review/ReviewScenes.hpp"
#include "Tamboro/Tools/Review/ReviewViews.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Settings/BreakLayers.hpp"
#include "Tamboro/UI/Settings/SettingsKit.hpp"

namespace plumi::PreviewRenderer {

namespace {

void page(ReviewRun& run, SettingsPage page, const std::string& name, double height = 640, bool full = false) {
    run.stage.snap(settingsView(run.stage, run.main, page, full), {800, height}, name, false);
}

// The "Quick breaks every" stepper alone, at 25 minutes, on the page colour.
platform::View customTime() {
    const settingsui::CustomTime stepper{
        .range = {.title = "Quick breaks every", .lower = 300, .upper = 5400, .step = 60, .start = 1200},
        .label = BreakLayers::moveLabel,
        .set = [](double) {},
    };
    // The stepper's own state, as its popover keeps it.
    auto value = std::make_shared<double>(1500);
    return platform::EnvironmentReader([stepper, value](const platform::Environment&) {
               return stepper.view("review.customTime", *value, [value](double v) { *value = v; });
           })
        .padding(16)
        .background(platform::Fill(Role::page()));
}

}  // namespace

void settingsScenes(ReviewRun& run) {
    ReviewStage& stage = run.stage;
    AppModel& main = run.main;

    page(run, SettingsPage::breaks, "10-settings-breaks");
    page(run, SettingsPage::smartPause, "11-settings-smart-pause");
    page(run, SettingsPage::reminders, "12-settings-wellness");
    page(run, SettingsPage::general, "13-settings-schedule");
    page(run, SettingsPage::plumi, "14-settings-plumi");

    main.update([](PlumiSettings& s) {
        s.enforcement = Enforcement::hardcore;
        s.customShortTitles = {"Water the basil", "Stretch your wrists"};
    });
    page(run, SettingsPage::breaks, "10b-settings-breaks-hardcore-full", 2000, true);
    main.update([](PlumiSettings& s) {
        s.enforcement = Enforcement::balanced;
        s.customShortTitles.clear();
    });
    page(run, SettingsPage::smartPause, "11b-settings-smart-pause-full", 2300, true);
    page(run, SettingsPage::reminders, "12b-settings-wellness-full", 900, true);
    page(run, SettingsPage::general, "13b-settings-general-full", 1100, true);

    {
        // A model of its own carries the deep link; the main model never
        // holds a pending request.
        const auto linked = stage.model(run.dataDir);
        linked->setSettingsTurn(SettingsTurn{.page = SettingsPage::reminders,
                                             .row = "Hide them from screenshots, recordings, and shares",
                                             .crew = std::nullopt});
        stage.snap(settingsView(stage, *linked, SettingsPage::breaks), {800, 900}, "12d-settings-wellness-shown",
                   false, 1.2);
    }

    const PlumiSettings defaults;
    main.update([](PlumiSettings& s) {
        s.workInterval = 1800;
        s.shortBreakDuration = 45;
    });
    page(run, SettingsPage::breaks, "10f-settings-breaks-every-2nd");
    main.update([&](PlumiSettings& s) { s.shortBreakDuration = defaults.shortBreakDuration; });
    main.update([](PlumiSettings& s) {
        s.workInterval = 1500;
        s.moveInterval = 9000;
    });
    page(run, SettingsPage::breaks, "10c-settings-breaks-your-own", 900);
    const platform::View stepper = customTime();
    stage.snap(stepper, stage.fitting(stepper), "10e-settings-custom-time", false);

    main.update([&](PlumiSettings& s) {
        s.workInterval = defaults.workInterval;
        s.moveInterval = defaults.moveInterval;
    });
    main.update([](PlumiSettings& s) { s.eyeBreaksEnabled = false; });
    page(run, SettingsPage::breaks, "10d-settings-breaks-nudges-only");
    page(run, SettingsPage::reminders, "12c-settings-wellness-nudges-only");
    main.update([](PlumiSettings& s) { s.eyeBreaksEnabled = true; });

    awayCountsToast(run);

    main.toggleRunning();
    page(run, SettingsPage::breaks, "16-settings-off");
    main.toggleRunning();

    timeGridReview(main, stage);
}

}  // namespace plumi::PreviewRenderer
