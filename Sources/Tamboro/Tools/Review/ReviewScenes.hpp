#pragma once

// The chapters of the UX review, in the order the review runs them. Each
// takes its stills on the review's stage; the main model and the review's
// scratch data folder come from the start of the run.

#include <filesystem>

#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/Tools/Review/ReviewStage.hpp"

namespace plumi::PreviewRenderer {

struct ReviewRun {
    ReviewStage& stage;
    std::filesystem::path dataDir;
    AppModel& main;
};

// The token sheet, the menu plain, poked, paused and off, the meeting that
// holds a break, the last minute and the breather after the meeting.
void firstScenes(ReviewRun& run);
// Breaks that wait for a video, sharing, a call, a focus app or a remote
// capture, and the answer "Don't wait this time".
void renderDontWait(ReviewStage& stage, const std::filesystem::path& dataDir);
// Breaks that wait for a full-screen game.
void renderGamePause(ReviewStage& stage, const std::filesystem::path& dataDir);
// Typing hold, work hours, streaks, heads-up, countdown and snoozes.
void typingHoldScenes(ReviewRun& run);
// Toasts, nudge cards, the menu-bar icons and the mascot sheets.
void noteScenes(ReviewRun& run);
// The toast of a return from time away (taken among the settings scenes).
void awayCountsToast(ReviewRun& run);
// Every settings page in its telling states; ends with the time-grid review.
void settingsScenes(ReviewRun& run);
// The work-hours stills; leaves the work hours off with the default days.
// The edit they show first: work hours on, Monday 09:00 to 17:30, Tuesday
// from 09:07.
void editWorkHoursForReview(PlumiSettings& settings);
void timeGridReview(AppModel& model, ReviewStage& stage);
// The crew, the share sheet and the break screen in each of its states.
void crewAndBreakScenes(ReviewRun& run);
// The first-run welcome page, each on a throwaway data folder of its own.
void welcomeScenes(ReviewStage& stage);

}  // namespace plumi::PreviewRenderer
