#pragma once

// The surfaces the review's scenes draw, built the way the running app
// builds them but with nothing behind them: no panel, no window, no
// presenter.

#include <memory>
#include <optional>
#include <string>

#include "Platform/View/View.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/Tools/Review/ReviewStage.hpp"
#include "Tamboro/UI/Notes/NudgeReach.hpp"

namespace plumi::PreviewRenderer {

// The settings window's content on `page`, drawn from the window's state
// as it stands when the still is copied (after its settle). `showsAll`
// unfolds every extra-options section; a crew anchor opens the Plumi page's
// crew there.
platform::View settingsView(ReviewStage& stage, AppModel& model, SettingsPage page, bool showsAll = false,
                            std::optional<CrewAnchor> crew = std::nullopt);

// The menu framed 350 x 420, on nothing, settling 0.5 s.
void snapMenuFixed(ReviewStage& stage, AppModel& model, const std::string& name);
// The heads-up note, on the backdrop, 410 x 132; an answer shows in place
// of the countdown, framed at the top.
void snapHeadsUp(ReviewStage& stage, AppModel& model, const std::string& name,
                 std::optional<Toast> answer = std::nullopt);
// The countdown pill laid out to the full width, on the backdrop.
void snapCountdown(ReviewStage& stage, AppModel& model, const std::string& name, double width);
// A toast card, 420 x 96, on the backdrop.
void snapToast(ReviewStage& stage, const Toast& toast, const PlumiDay& day, const std::string& name);
// A nudge card, 340 x 146, on the backdrop.
void snapCard(ReviewStage& stage, const Toast& toast, const PlumiDay& day, const std::string& name, double settle,
              std::shared_ptr<NudgeReach> reach = nullptr);

platform::View headsUpView(AppModel& model);
platform::View countdownView(AppModel& model);
platform::View toastView(const Toast& toast, const PlumiDay& day);
platform::View reminderView(const Toast& toast, const PlumiDay& day, std::shared_ptr<NudgeReach> reach = nullptr);

}  // namespace plumi::PreviewRenderer
