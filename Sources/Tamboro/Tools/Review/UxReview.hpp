#pragma once

#include <filesystem>
#include <iosfwd>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Mascot/RandomIndex.hpp"
#include "PlumiCore/Settings/SettingsEnums.hpp"

namespace plumi::PreviewRenderer {

// One still of the review: its name and its size in points (0 x 0: the
// view's own fitting size).
struct ReviewStill {
    const char* name;
    double width;
    double height;
};

// Every still of the review, in the order it is written.
inline constexpr ReviewStill uxReviewStills[] = {
    // The start and the first scenes.
    {"00-token-sheet", 1280, 1180},
    {"01-menu", 350, 420},
    {"01b-menu-poked", 350, 420},
    {"01c-menu-paused", 350, 420},
    {"01d-menu-off", 350, 420},
    {"01e-menu-meeting", 0, 0},
    {"01f-menu-meeting-due", 0, 0},
    {"01g-menu-cooldown", 0, 0},
    {"01r-menu-last-minute", 0, 0},
    {"02d-heads-up-breather", 410, 132},
    // Breaks that wait for a call, a video, sharing or a game.
    {"01j-menu-video-due", 0, 0},
    {"01k-menu-sharing-due", 0, 0},
    {"01n-menu-meeting-sharing", 0, 0},
    {"11c-settings-right-now-holding", 800, 2300},
    {"11h-settings-right-now-remote", 800, 2300},
    {"01l-menu-not-waiting", 0, 0},
    {"02c-heads-up-not-waiting", 410, 132},
    {"11d-settings-right-now-not-waiting", 800, 2300},
    {"02e-heads-up-not-waiting-focus", 410, 132},
    {"01m-menu-not-waiting-early", 0, 0},
    {"01o-menu-game", 0, 0},
    {"01p-menu-game-due", 0, 0},
    {"11e-settings-smart-pause-games", 800, 640},
    {"11f-settings-smart-pause-game-holding", 800, 2400},
    {"11g-settings-smart-pause-unnamed-game", 800, 2400},
    {"01q-menu-game-ended", 0, 0},
    {"02f-heads-up-game-ended", 410, 132},
    {"02g-heads-up-not-waiting-game", 410, 132},
    // Typing hold, work hours, streaks, heads-up, countdown and snoozes.
    {"01h-menu-typing", 350, 420},
    {"02b-heads-up-typing", 410, 132},
    {"03b-countdown-typing", 244, 56},
    {"03e-countdown-typing-early", 244, 56},
    {"03c-countdown-dragging", 244, 56},
    {"03d-countdown-dictating", 244, 56},
    {"01i-menu-off-hours", 350, 420},
    {"01s-menu-streak-1", 350, 420},
    {"01s-menu-streak-2", 350, 420},
    {"02-heads-up", 410, 132},
    {"03-countdown", 184, 56},
    {"04-heads-up-snoozed", 410, 132},
    {"04b-toast-snoozed", 420, 96},
    {"02h-heads-up-long", 410, 132},
    {"04c-heads-up-long-snoozed", 410, 132},
    {"01t-menu-long-snoozed", 350, 420},
    {"01u-menu-long-snooze-typing", 350, 420},
    {"03f-countdown-long-snooze-typing", 184, 56},
    // Toasts, nudge cards and the mascot.
    {"05-toast-smart", 420, 96},
    {"05b-toast-new-plumi", 420, 96},
    {"05g-toast-welcome-back", 420, 96},
    {"05c-toast-recap", 420, 96},
    {"05d-toast-paused", 420, 96},
    {"05e-toast-paused-tomorrow", 420, 96},
    {"05f-toast-explore-first", 420, 96},
    {"06-reminder-blink", 340, 146},
    {"07-reminder-posture", 340, 146},
    {"15-menubar-icons", 460, 110},
    {"06b-reminder-over-code", 340, 146},
    {"06c-reminder-over-doc", 340, 146},
    {"06f-notes-on-white-and-dark", 936, 520},
    {"07b-reminder-breath-in", 340, 146},
    {"07c-reminder-breath-out", 340, 146},
    {"06d-reminder-blink-done", 340, 146},
    {"07d-reminder-posture-done", 340, 146},
    {"06e-reminder-blink-x", 340, 146},
    {"07i-reminder-posture-x", 340, 146},
    {"07j-reminder-breath-x", 340, 146},
    {"07e-nudge-on-screen-dark", 1440, 900},
    {"07f-nudge-on-screen-dark-dimmed", 1440, 900},
    {"07g-nudge-on-screen-light", 1440, 900},
    {"07h-nudge-on-screen-light-dimmed", 1440, 900},
    {"09b-hop-headroom", 1410, 280},
    {"09c-sit-up-tall", 720, 810},
    {"08-reminder-blink-clump", 340, 146},
    {"09-celebrate-eyes", 240, 240},
    // Settings.
    {"10-settings-breaks", 800, 640},
    {"11-settings-smart-pause", 800, 640},
    {"12-settings-wellness", 800, 640},
    {"13-settings-schedule", 800, 640},
    {"14-settings-plumi", 800, 640},
    {"10b-settings-breaks-hardcore-full", 800, 2000},
    {"11b-settings-smart-pause-full", 800, 2300},
    {"12b-settings-wellness-full", 800, 900},
    {"13b-settings-general-full", 800, 1100},
    {"12d-settings-wellness-shown", 800, 900},
    {"10f-settings-breaks-every-2nd", 800, 640},
    {"10c-settings-breaks-your-own", 800, 900},
    {"10e-settings-custom-time", 0, 0},
    {"10d-settings-breaks-nudges-only", 800, 640},
    {"12c-settings-wellness-nudges-only", 800, 640},
    {"05h-toast-away-counts", 420, 96},
    {"16-settings-off", 800, 640},
    // Work hours.
    {"17-time-grid-settings", 800, 1240},
    {"17b-time-grid-settings-same", 800, 1240},
    {"17c-time-grid-open", 1130, 290},
    // The crew, sharing, the break screen and the welcome page.
    {"20-crew-week", 800, 1100},
    {"21-crew-month", 800, 1400},
    {"22-share-tall-picture", 600, 640},
    {"23-share-wide-video", 600, 640},
    {"30-break-short", 1440, 900},
    {"31-break-secondary", 960, 600},
    {"30b-break-esc-skip-soon", 1440, 900},
    {"30c-break-skip-ready", 1440, 900},
    {"32-break-done", 1440, 900},
    {"34-break-skipped", 1440, 900},
    {"35-break-preview", 1440, 900},
    {"36-preview-done", 1440, 900},
    {"37-break-hold-done", 1440, 900},
    {"37b-break-hold-done-secondary", 960, 600},
    {"38-break-no-snoozes", 1440, 900},
    {"39-break-hardcore", 1440, 900},
    {"30d-break-long", 1440, 900},
    {"40-welcome", 0, 0},
    {"40c-welcome-customize", 0, 0},
    {"40b-welcome-your-own", 0, 0},
};

// The stills above whose subject cannot fit its size with our fonts, each
// grown by the least that holds it, on the side it needs: the countdown
// pill runs wider than its still, the sit-up card's steps hang below its
// frame. Every other still is exactly its size.
inline constexpr const char* uxReviewStillsGrownToSubject[] = {
    "03-countdown",           "03b-countdown-typing",    "03e-countdown-typing-early",
    "03c-countdown-dragging", "03d-countdown-dictating", "03f-countdown-long-snooze-typing",
    "07-reminder-posture",    "07i-reminder-posture-x",
};

// `--ux-review`: walks the app's surfaces through a fixed script of
// situations on seeded scratch data and writes each as a PNG still into
// `folder` (made with its parents), headless, in the given look, on the
// review's own virtual clock from 10:00 on the day of `now`, drawing from
// `random` (seeded, so two runs on one day write the same stills). Never touches the user's data folder; every
// scratch folder is removed. One "wrote <name>" line per still; answers 0,
// or 1 when anything could not be written or removed.
int uxReview(const std::filesystem::path& folder, plumi::Appearance appearance, plumi::Time now,
             plumi::RandomIndex random, std::ostream* out = nullptr, std::ostream* err = nullptr);

}  // namespace plumi::PreviewRenderer
