// The review's first chapter: the token sheet, the menu plain, poked, paused
// and off, a meeting that holds the break, the last minute before a break,
// and the heads-up note that offers a breather after the meeting.

#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/App/ModelStaging.hpp"
#include "Tamboro/Tools/Review/ReviewScenes.hpp"
#include "Tamboro/Tools/TokenSheet/TokenSheet.hpp"
#include "Tamboro/UI/MenuBar/MenuView.hpp"
#include "Tamboro/UI/Notes/HeadsUpView.hpp"

namespace plumi::PreviewRenderer {

namespace {

constexpr platform::Size menuSize{MenuView::width, 420};
// The Plumi in the menu's header.
constexpr platform::Point mascotInMenu{58, 70};

platform::View menu(AppModel& model, ReviewStage& stage) {
    // The mascot keeps its state across the settle, so a poke shows.
    return MenuView{.model = &model, .mascot = std::make_shared<PlumiViewState>(stage.clock())}.body();
}

const SmartActivity zoomMeeting = SmartActivity::meeting("Zoom");

}  // namespace

void firstScenes(ReviewRun& run) {
    ReviewStage& stage = run.stage;
    AppModel& main = run.main;

    stage.snap(TokenSheet{}.body(), {1280, 1180}, "00-token-sheet", false);
    stage.snap(menu(main, stage), menuSize, "01-menu", false);
    stage.snap(menu(main, stage), menuSize, "01b-menu-poked", false, 0.5, mascotInMenu);

    main.pause(1800.0);
    stage.snap(menu(main, stage), menuSize, "01c-menu-paused", false);

    main.setNow(stage.now());
    main.engine().resume(main.now());
    main.sync();
    main.toggleRunning();
    stage.snap(menu(main, stage), menuSize, "01d-menu-off", false);
    main.toggleRunning();

    const auto meeting = stage.model(run.dataDir);
    ModelStaging(*meeting).runForward(workSeconds(meeting->settings().workInterval, -1200), {.smart = zoomMeeting});
    stage.snapMenu(*meeting, "01e-menu-meeting");
    ModelStaging(*meeting).runForward(1230, {.smart = zoomMeeting});
    stage.snapMenu(*meeting, "01f-menu-meeting-due");
    ModelStaging(*meeting).runForward(5);
    stage.snapMenu(*meeting, "01g-menu-cooldown");

    const auto lastMinute = stage.model(run.dataDir);
    ModelStaging(*lastMinute).runForward(1);
    ModelStaging(*lastMinute).runForward(workSeconds(lastMinute->secondsUntilBreak(), -45));
    stage.snapMenu(*lastMinute, "01r-menu-last-minute");

    stage.snap(HeadsUpView{.model = meeting.get(), .showsButtons = true}.body(),
               {HeadsUpView::width, HeadsUpView::height}, "02d-heads-up-breather", true);
}

}  // namespace plumi::PreviewRenderer
