// The dispatcher: what the user sees and hears for each engine event.

#include <type_traits>

#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/Plumi/RevealCopy.hpp"

namespace plumi {

namespace {

// Shares of the user's volume, not absolute levels: with the volume at 0.5 the heads-up cue plays
// at 0.35 and a nudge at 0.3.
constexpr double headsUpCueShare = 0.7;
constexpr double nudgeCueShare = 0.6;
constexpr double nudgeLinger = 1.0;

bool alertsFor(const PlumiSettings& s, SmartActivity::Kind kind) {
    switch (kind) {
        case SmartActivity::Kind::meeting: return s.alertOnMeetings;
        case SmartActivity::Kind::screenSharing: return s.alertOnScreenSharing;
        case SmartActivity::Kind::video: return s.alertOnVideo;
        case SmartActivity::Kind::game: return s.alertOnGames;
        case SmartActivity::Kind::focusApp: return s.alertOnFocusApps;
    }
    // Reached only by a value outside the cases above, which then raises no alert.
    return false;
}

}  // namespace

// Runs the events in the order the engine gave them. A `return` inside the visitor ends the
// handling of that one event only; the rest of the batch and the closing sync still run. `asked_`
// is filled only while a snooze or wait command is on the stack, so the answers below go back to
// where the user asked, and with it empty they fall through to an ordinary toast.
void AppModel::handle(const std::vector<EngineEvent>& events) {
    for (const EngineEvent& event : events) {
        std::visit(
            [this](const auto& e) {
                using E = std::decay_t<decltype(e)>;
                const PlumiSettings& s = settings();
                if constexpr (std::is_same_v<E, event::HeadsUp>) {
                    // Checked before the popover, so a warning hidden by screen capture is dropped
                    // for good rather than left pending.
                    if (hidesWarnings()) return;
                    if (statusItem->popoverShown()) {
                        // Shown, if still wanted, once the popover closes.
                        headsUpPending_ = true;
                        return;
                    }
                    showHeadsUp();
                    if (s.alertSoundsEnabled)
                        services_.sounds->play(app::SoundPlayer::Cue::headsUp, headsUpCueShare * s.volume);
                } else if constexpr (std::is_same_v<E, event::BreakStarted>) {
                    // Passing false marks a fresh break: it draws new words, plays the start sound
                    // and may lock the screen, all of which a resumed break can skip.
                    beginBreakScreen(e.activeBreak, false);
                } else if constexpr (std::is_same_v<E, event::BreakAwaitingEnd>) {
                    // The screen keeps showing the break; sync marks it awaiting.
                } else if constexpr (std::is_same_v<E, event::BreakFinished>) {
                    finish(e.record);
                } else if constexpr (std::is_same_v<E, event::PreviewEnded>) {
                    // A preview leaves no record. One that ran to its end shows a closing phase
                    // that takes itself down after a delay; one cut short closes at once.
                    if (e.completed) {
                        showPreviewDone();
                    } else {
                        closeBreakScreen();
                    }
                } else if constexpr (std::is_same_v<E, event::Snoozed>) {
                    readingUntil_.set(now() + e.by);
                    // Also does its work when no break screen is up: it still lets go of the
                    // keep-awake hold and forgets a held celebration.
                    closeBreakScreen();
                    answer(Toast::snoozed(e.by), asked_);
                } else if constexpr (std::is_same_v<E, event::WentAway>) {
                    hideHeadsUp();
                } else if constexpr (std::is_same_v<E, event::Returned>) {
                    Revealed revealed;
                    // Recorded before the checks below, so history and growth are kept even when
                    // the user has turned return notices off.
                    if (e.natural) revealed = record(*e.natural);
                    // A held celebration is still waiting on the break screen for this same
                    // return, so no toast competes with it.
                    if (!s.showReturnNotice || !e.natural || heldReveal_) return;
                    if (e.natural->earnsGrowth(calendar_)) {
                        std::optional<std::string> grew;
                        // Set only when this very break revealed something: going from 3 to 4
                        // gives an announcement, staying at 3 leaves it empty.
                        if (revealed.after > revealed.before) grew = revealAnnouncement(today());
                        showToast(Toast::welcomeBack(e.awayFor, s.longBreaksEnabled, std::move(grew)));
                    } else {
                        showToast(Toast::freshStart(engine_->secondsUntilBreak()));
                    }
                } else if constexpr (std::is_same_v<E, event::Wellness>) {
                    // showToast would drop the toast by itself, but the sound would still play;
                    // leaving here keeps both quiet.
                    if (hidesToasts()) return;
                    if (s.reminderSoundsEnabled)
                        services_.sounds->play(app::SoundPlayer::Cue::reminder, nudgeCueShare * s.volume);
                    switch (e.kind) {
                        case WellnessKind::blink: showToast(Toast::blink(nudgeLinger, today())); break;
                        case WellnessKind::posture: showToast(Toast::posture(nudgeLinger, today())); break;
                        case WellnessKind::breath: showToast(Toast::breath(nudgeLinger, today())); break;
                    }
                } else if constexpr (std::is_same_v<E, event::SmartActivityChanged>) {
                    // An empty activity means the smart activity ended, which raises no notice.
                    // Otherwise both the general switch and the one for this kind must be on.
                    if (!e.activity || !s.smartPauseAlerts || !alertsFor(s, e.activity->kind)) return;
                    showToast(Toast::smartPause(*e.activity));
                } else if constexpr (std::is_same_v<E, event::OfficeHoursChanged>) {
                    // The clock at this moment, not the model's `now`.
                    const Time at = clockNow();
                    if (e.inside) {
                        showToast(plainToast("Plumi's up!",
                                             breaksOnUntil(s.officeHoursEnd(at, calendar_), at, calendar_),
                                             PlumiMood::peek, true));
                    } else {
                        const std::string when = seeYou(s.nextOfficeHoursStart(at, calendar_), at, calendar_);
                        showToast(plainToast("That's a wrap", "Plumi's going to sleep. See you " + when + "!",
                                             PlumiMood::sleeping, true));
                    }
                } else if constexpr (std::is_same_v<E, event::WaitingForPause>) {
                    answer(Toast::afterThis(), asked_);
                } else if constexpr (std::is_same_v<E, event::PauseEnded>) {
                    showToast(plainToast("Plumi's back", "Breaks are on again.", PlumiMood::peek, true));
                }
            },
            event);
    }
    // Once for the whole batch, and for an empty one too, so a tick without events still syncs.
    sync();
}

}  // namespace plumi
