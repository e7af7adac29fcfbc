// Breaks that wait for the user: a video, screen sharing, a call, a call
// while sharing, a focus app, a remote capture that is not sharing and a
// full-screen game, and the answer "Don't wait this time".

#include "PlumiCore/Sensing/GameDetection.hpp"
#include "Tamboro/Tools/Review/ReviewScenes.hpp"
#include "Tamboro/App/ModelStaging.hpp"
#include "Tamboro/Tools/Review/ReviewViews.hpp"

namespace plumi::PreviewRenderer {

namespace fs = std::filesystem;

namespace {

// The settings window's Auto-pause page, every section open, at `height`.
void snapAutoPause(ReviewStage& stage, AppModel& model, const std::string& name, double height, bool showsAll = true) {
    stage.snap(settingsView(stage, model, SettingsPage::smartPause, showsAll), {800, height}, name, false);
}

// Runs the model `count` seconds under one unchanging situation. No `smart` value means nothing
// asks the break to wait; `liveShare` is passed separately so that a call and a screen share can
// be on together.
void work(AppModel& model, std::int64_t count, std::optional<SmartActivity> smart,
          std::optional<SmartActivity> liveShare = std::nullopt) {
    ModelStaging(model).runForward(count, {.smart = std::move(smart), .liveShare = std::move(liveShare)});
}

// A fresh model worked up to `offset` seconds past its work interval.
std::unique_ptr<AppModel> worked(ReviewStage& stage, const fs::path& dataDir, std::int64_t offset,
                                 std::optional<SmartActivity> smart,
                                 std::optional<SmartActivity> liveShare = std::nullopt) {
    // A positive offset ends past the moment the break falls due, a negative one before it. With a
    // work interval of 1200 s, 180 runs 1380 s and -600 runs 600 s; an offset below -1200 would
    // run none, since workSeconds stops at zero.
    auto model = stage.model(dataDir);
    work(*model, workSeconds(model->settings().workInterval, offset), std::move(smart), std::move(liveShare));
    return model;
}

// The status the settings page reads, set apart from the activity that the run feeds the model;
// the stills of a game need both to name the same one.
DetectorStatus namedGame() {
    DetectorStatus status;
    status.gameApp = "Hades";
    status.gameFillsScreen = true;
    status.frontmostName = "Hades";
    return status;
}

}  // namespace

// Order matters here: `call` is drawn while it holds the break, then told not to wait, then run on
// and drawn again, so its later stills depend on the earlier steps.
void renderDontWait(ReviewStage& stage, const fs::path& dataDir) {
    const SmartActivity zoomCall = SmartActivity::meeting("Zoom");

    // The temporary model lives to the end of the full statement, which covers the whole still.
    stage.snapMenu(*worked(stage, dataDir, 180, SmartActivity::video("Safari")), "01j-menu-video-due");
    stage.snapMenu(*worked(stage, dataDir, 240, SmartActivity::screenSharing("Google Chrome")), "01k-menu-sharing-due");
    stage.snapMenu(*worked(stage, dataDir, 240, zoomCall, SmartActivity::screenSharing("Zoom")),
                   "01n-menu-meeting-sharing");

    const auto call = worked(stage, dataDir, 360, zoomCall);
    snapAutoPause(stage, *call, "11c-settings-right-now-holding", 2300);

    // Ten minutes short of the interval and with no activity, so no break is due and the page has
    // only the remote capture to report.
    const auto remote = worked(stage, dataDir, -600, std::nullopt);
    DetectorStatus capture;
    capture.captureNotSharing = DetectorStatus::NotSharing{"Screen Sharing", CaptureAttribution::Kind::remote};
    ModelStaging(*remote).setDetectorStatus(capture);
    snapAutoPause(stage, *remote, "11h-settings-right-now-remote", 2300);

    // The menu is drawn right after the answer, before another second has run.
    call->ignoreSmartPause();
    stage.snapMenu(*call, "01l-menu-not-waiting");
    // The call is still on during these four seconds, so the heads-up appears in spite of it and
    // not because it ended.
    work(*call, 4, zoomCall);
    snapHeadsUp(stage, *call, "02c-heads-up-not-waiting");
    snapAutoPause(stage, *call, "11d-settings-right-now-not-waiting", 2300);

    const SmartActivity finalCut = SmartActivity::focusApp("Final Cut Pro");
    const auto focus = worked(stage, dataDir, 60, finalCut);
    focus->ignoreSmartPause();
    work(*focus, 4, finalCut);
    snapHeadsUp(stage, *focus, "02e-heads-up-not-waiting-focus");

    // Here the answer comes 13 minutes before the break would fall due, where the earlier ones
    // came after it.
    const auto earlyCall = worked(stage, dataDir, -780, zoomCall);
    earlyCall->ignoreSmartPause();
    work(*earlyCall, 3, zoomCall);
    stage.snapMenu(*earlyCall, "01m-menu-not-waiting-early");
}

void renderGamePause(ReviewStage& stage, const fs::path& dataDir) {
    const SmartActivity hades = SmartActivity::game("Hades");

    stage.snapMenu(*worked(stage, dataDir, -720, hades), "01o-menu-game");

    // One model serves six stills, from the game holding a due break to the game having ended, so
    // these steps can't be reordered.
    const auto game = worked(stage, dataDir, 180, hades);
    stage.snapMenu(*game, "01p-menu-game-due");
    ModelStaging(*game).setDetectorStatus(namedGame());
    snapAutoPause(stage, *game, "11e-settings-smart-pause-games", 640, false);
    snapAutoPause(stage, *game, "11f-settings-smart-pause-game-holding", 2400);
    // Copied from the named status, so the game still fills the screen and just the two names
    // change.
    DetectorStatus unnamed = namedGame();
    unnamed.gameApp = GameDetection::unnamed;
    unnamed.frontmostName = "wine64-preloader";
    ModelStaging(*game).setDetectorStatus(unnamed);
    snapAutoPause(stage, *game, "11g-settings-smart-pause-unnamed-game", 2400);
    // Two seconds without the game are run while the break is overdue, which brings the model to
    // the stills of the game having ended.
    work(*game, 2, std::nullopt);
    stage.snapMenu(*game, "01q-menu-game-ended");
    snapHeadsUp(stage, *game, "02f-heads-up-game-ended");

    const auto notWaiting = worked(stage, dataDir, 60, hades);
    notWaiting->ignoreSmartPause();
    work(*notWaiting, 4, hades);
    snapHeadsUp(stage, *notWaiting, "02g-heads-up-not-waiting-game");
}

}  // namespace plumi::PreviewRenderer
