// The work-hours controls: the General page with work hours on and two days
// edited, the same page after every enabled day took the first one's hours,
// and the time picker in three locales.

#include "Tamboro/Tools/Review/ReviewScenes.hpp"
#include "Tamboro/Tools/Review/ReviewViews.hpp"
#include "Tamboro/Tools/Review/TimeGridSheet.hpp"

namespace plumi::PreviewRenderer {

void editWorkHoursForReview(PlumiSettings& settings) {
    settings.officeHoursEnabled = true;
    // Monday and Tuesday of the Sunday-first week; a shorter list (never
    // stored by the app) is filled with the defaults first.
    if (settings.officeHours.size() < 3) settings.officeHours = PlumiSettings{}.officeHours;
    settings.officeHours[1].startMinute = 540;
    settings.officeHours[1].endMinute = 1050;
    settings.officeHours[2].startMinute = 547;
}

void timeGridReview(AppModel& model, ReviewStage& stage) {
    model.update(editWorkHoursForReview);
    stage.snap(settingsView(stage, model, SettingsPage::general), {800, 1240}, "17-time-grid-settings", false);
    model.update([](PlumiSettings& s) { s.shareFirstWorkdayHours(); });
    stage.snap(settingsView(stage, model, SettingsPage::general), {800, 1240}, "17b-time-grid-settings-same", false);
    model.update([](PlumiSettings& s) {
        s.officeHoursEnabled = false;
        s.officeHours = PlumiSettings{}.officeHours;
    });
    stage.snap(TimeGridSheet{}.body(), {1130, 290}, "17c-time-grid-open", false);
}

}  // namespace plumi::PreviewRenderer
