/*
 * Two layers: the view functions turn a model or a toast into a view, and the snap functions hand
 * such a view to the stage with the fixed size and backdrop of its still. Most of these views are
 * plain values that point at the caller's model. The settings content is different: it has a real
 * window and crew page behind it, and the returned view keeps both alive. The caller must keep the
 * model alive for as long as a view made from it is in use.
 */
#include "Tamboro/Tools/Review/ReviewViews.hpp"

#include <limits>

#include "Platform/View/Dynamic.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Crew/CollageView.hpp"
#include "Tamboro/UI/MenuBar/MenuView.hpp"
#include "Tamboro/UI/Notes/CountdownView.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"
#include "Tamboro/UI/Notes/ReminderView.hpp"
#include "Tamboro/UI/Notes/ToastView.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi::PreviewRenderer {

namespace {

// One visit of the settings window and the crew page it shows.
struct SettingsVisit {
    // Members are destroyed in reverse order, so the window goes first and the crew page it may be
    // showing goes after it.
    std::unique_ptr<CollageView> collage;
    std::unique_ptr<settingsui::SettingsWindow> window;
};

}  // namespace

platform::View settingsView(ReviewStage& stage, AppModel& model, SettingsPage page, bool showsAll,
                            std::optional<CrewAnchor> crew) {
    // Shared because the returned view outlives this call: the closure inside the view holds the
    // visit, and with it the window.
    auto visit = std::make_shared<SettingsVisit>();
    settingsui::SettingsWindowServices services;
    services.scheduler = stage.scheduler();
    const auto clock = stage.clock();
    // A raw pointer on purpose. The visit owns the window and the window gets this callback, so a
    // shared pointer here would form a cycle and the visit would never be freed.
    SettingsVisit* v = visit.get();
    services.crew = [v, clock, &model](std::optional<CrewAnchor> anchor) {
        // The crew page is made on the first call and reused after that, so an anchor passed later
        // has no effect here. Without an anchor it opens on the week of the review's clock, not of
        // the wall clock.
        if (!v->collage) {
            const CrewAnchor at = anchor.value_or(CrewAnchor{Recap::Period::week, clock()});
            v->collage = std::make_unique<CollageView>(model, at.period, at.date);
            v->collage->appeared();
        }
        return v->collage->view();
    };
    // A request the model holds opens the window where it asks (a deep link).
    const bool linked = model.settingsTurn().has_value();
    // The pending request was looked up before this point, so `linked` speaks of one the caller
    // set and not of the crew request made just below.
    visit->window = std::make_unique<settingsui::SettingsWindow>(model, std::move(services));
    if (crew && !linked) {
        // The window's own deep link to a week or month, handled at once;
        // the page then opens at its top, as a window made with the anchor.
        model.setSettingsTurn(SettingsTurn{.page = page, .row = std::nullopt, .crew = crew});
        visit->window->handleTurn();
    }
    // With a request pending, both `page` and `crew` are ignored, and the request alone decides
    // where the window opens.
    if (!linked) visit->window->setTab(settingsui::rawValue(page));
    // The window is asked for its view each time the reader is evaluated, not once here, so what
    // changes while the still settles is drawn.
    platform::View view = platform::EnvironmentReader(
        [visit](const platform::Environment&) { return visit->window->view(); });
    if (showsAll) view = view.environment(settingsui::settingsShowsAllKey, true);
    return view;
}

void snapMenuFixed(ReviewStage& stage, AppModel& model, const std::string& name) {
    stage.snap(MenuView{.model = &model}.body(), {MenuView::width, 420}, name, false);
}

platform::View headsUpView(AppModel& model) { return HeadsUpView{.model = &model, .showsButtons = true}.body(); }

// Without an answer the note draws from the model alone. With one, the answer is given to the view
// and the model is not told of it, so the model's own state stays as it was.
void snapHeadsUp(ReviewStage& stage, AppModel& model, const std::string& name, std::optional<Toast> answer) {
    const platform::Size size{HeadsUpView::width, HeadsUpView::height};
    if (!answer) {
        stage.snap(headsUpView(model), size, name, true);
        return;
    }
    // Given ten seconds ago: the answer has settled in place.
    const auto given = std::make_shared<HeadsUpAnswer>(std::move(answer), stage.now() - 10);
    const platform::View note = HeadsUpView{.model = &model, .answer = given, .showsButtons = true}.body();
    stage.snap(note.frame(platform::FrameSpec{size.width, size.height, platform::Alignment::top()}), size, name, true);
}

// The unbounded maximum width makes the pill's frame take all the width it is offered, with the
// pill at the leading edge, so the caller's still size decides the layout.
platform::View countdownView(AppModel& model) {
    return CountdownView{.model = &model}.body().frame(platform::FlexFrameSpec{
        .maxWidth = std::numeric_limits<double>::infinity(), .alignment = platform::Alignment::leading()});
}

void snapCountdown(ReviewStage& stage, AppModel& model, const std::string& name, double width) {
    stage.snap(countdownView(model), {width, CountdownView::pillHeight}, name, true);
}

platform::View toastView(const Toast& toast, const PlumiDay& day) {
    return ToastView{.toast = toast, .day = day, .onTap = [] {}}.body();
}

void snapToast(ReviewStage& stage, const Toast& toast, const PlumiDay& day, const std::string& name) {
    stage.snap(toastView(toast, day), {420, 96}, name, true);
}

platform::View reminderView(const Toast& toast, const PlumiDay& day, std::shared_ptr<NudgeReach> reach) {
    return ReminderView{.toast = toast, .day = day, .scale = 1, .reach = std::move(reach)}.body();
}

// `settle` goes straight to the stage, so the caller picks the moment the card is caught; the
// other snaps here keep the stage's default of 0.5 s.
void snapCard(ReviewStage& stage, const Toast& toast, const PlumiDay& day, const std::string& name, double settle,
              std::shared_ptr<NudgeReach> reach) {
    stage.snap(reminderView(toast, day, std::move(reach)), {ReminderView::width, ReminderView::height}, name, true,
               settle);
}

}  // namespace plumi::PreviewRenderer
