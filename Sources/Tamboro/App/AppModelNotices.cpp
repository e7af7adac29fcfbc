// The heads-up note, the screen-recording rule for warnings and toasts, the
// smart-pause controls and the countdown pill's early looks at typing.

#include <algorithm>

#include "Tamboro/App/AppModel.hpp"

namespace plumi {

namespace {

bool isWorking(const Phase& phase) { return std::holds_alternative<phase::Working>(phase); }

// The empty check must come first, since an empty optional may not be dereferenced.
bool isSmartHold(const std::optional<HoldReason>& hold) { return hold && std::holds_alternative<hold::Smart>(*hold); }

}  // namespace

// Needs both the setting and a capture seen at the last detector poll, so the answer can lag the
// screen by a few ticks.
bool AppModel::hidesToasts() const {
    return settings().hideRemindersFromScreenRecordings && detectorStatus().screenCaptured;
}

// "Don't wait this time" brings the warnings back even while the screen is
// captured; it does not bring back the toasts.
bool AppModel::hidesWarnings() const { return hidesToasts() && !engine_->ignoringSmartPause(); }

// True only while working, with no smart hold, and close enough to the break for a warning.
bool AppModel::shouldShowHeadsUp() const {
    if (!isWorking(phase()) || isSmartHold(hold())) return false;
    const PlumiSettings& s = settings();
    const bool leads = s.headsUp == HeadsUpMode::all ||
                       (s.headsUp == HeadsUpMode::longOnly && upcomingKind() == BreakKind::long_);
    // A mode that doesn't cover the coming break gives no lead, leaving the countdown's length to
    // decide. With a lead of 60 and a countdown of 10, the limit is 60 plus the slack; in
    // long-only mode before a short break it is 10 plus the slack.
    const double lead = leads ? s.headsUpLead : 0;
    return secondsUntilBreak() <= std::max(lead, s.countdownDuration) + headsUpSlack;
}

void AppModel::showHeadsUp() {
    // A repeated call neither shows the note again nor reports it as shown twice.
    if (headsUpVisible()) return;
    headsUpVisible_.set(true);
    headsUp->show();
    didShow(Shown::headsUpNote());
}

void AppModel::hideHeadsUp() {
    headsUpVisible_.set(false);
    // Called even when the flag is already false: answer() clears the flag while the note stays up
    // with its reply, and this still takes it down.
    headsUp->hide();
}

void AppModel::headsUpTimeIsUp() { hideHeadsUp(); }

void AppModel::popoverDidClose() {
    if (!headsUpPending_) return;
    // Cleared before the checks, so a warning that no longer fits is dropped instead of coming
    // back at a later close.
    headsUpPending_ = false;
    const PlumiSettings& s = settings();
    // Too close to the break by now: the pill takes over.
    if (hidesWarnings() || !shouldShowHeadsUp() || !(secondsUntilBreak() > s.countdownDuration + replayMargin)) return;
    now_.set(clockNow());
    showHeadsUp();
    if (s.alertSoundsEnabled) services_.sounds->play(app::SoundPlayer::Cue::headsUp, 0.7 * s.volume);
}

// The gate for toasts under screen capture. previewToast skips it and shows the toast regardless.
void AppModel::showToast(const Toast& toast) {
    if (hidesToasts()) return;
    previewToast(toast);
}

void AppModel::previewToast(const Toast& toast) {
    // watchSaving compares this id with its own notice to tell whether that notice is still the
    // latest toast; a toast dropped by showToast never gets here and so doesn't replace it.
    lastToast_ = toast;
    toasts->show(toast);
    didShow(Shown::ofToast(toast));
}

void AppModel::announce(const std::string& text) { services_.a11y->announce(text); }

Toast AppModel::plainToast(std::string title, std::string subtitle, PlumiMood mood, bool closable) {
    return Toast::reading(std::move(title), std::move(subtitle), mood, closable);
}

void AppModel::ignoreSmartPause() {
    if (!canIgnoreSmartPause()) return;
    now_.set(clockNow());
    engine_->ignoreSmartPause(now());
    // The engine may not have taken the request; then there is no nod and nothing is announced.
    if (!engine_->ignoringSmartPause()) return;
    if (!services_.a11y->reduceMotion()) nodUntil_.set(now() + nodTime);
    sync();
    announce("Not waiting until your next break");
}

void AppModel::ignoreCurrentCapture() {
    app::SmartPauseDetector& d = *services_.detector;
    // Polled right away instead of at the next third tick, and the status is read after the poll
    // so that it reflects the new choice.
    d.setIgnoreCurrentCapture(true);
    // The engine sees the new answer at the next tick.
    smartCache_ = d.poll(settings());
    detectorStatus_.set(d.status());
}

// Shown only while the choice has an effect: a smart activity is still there, yet it isn't holding
// the break.
bool AppModel::notWaitingShown() const {
    return ignoringSmartPause() && isWorking(phase()) && rawSmartActivity().has_value() && !isSmartHold(hold());
}

std::optional<std::string> AppModel::shareKeepsWaitingNote() const {
    if (!isWorking(phase()) || !isSmartHold(hold()) || !liveShare()) return std::nullopt;
    // std::get would throw on another kind of hold; the isSmartHold check above rules that out.
    if (std::get<hold::Smart>(*hold()).activity.kind != SmartActivity::Kind::meeting) return std::nullopt;
    if (detectorStatus().captureIgnored) return "Your screen may be shared too, so Plumi keeps waiting";
    return "You're sharing your screen too, so Plumi keeps waiting";
}

// Either button will do, held strictly longer than the threshold; a button with no reading counts
// as not held.
bool AppModel::dragging(const app::ActivityInput::Reading& input) {
    return (input.leftButtonHeldFor && *input.leftButtonHeldFor > dragThreshold) ||
           (input.rightButtonHeldFor && *input.rightButtonHeldFor > dragThreshold);
}

// Only ever sets the flags; the next tick clears them.
void AppModel::noticeTyping() {
    if (!settings().holdOffWhileTyping && !engine_->waitingForPause()) return;
    // Once the hold is spent the tick keeps the typing flag off, so raising it here would only
    // make it flicker.
    if (engine_->typingHoldSpent()) return;
    const app::ActivityInput::Reading input = services_.input->read();
    const bool drag = dragging(input);
    // Set before the early return below, so a drag is noted even when the typing flag is already
    // up.
    if (drag) dragging_.set(true);
    if (typingNow()) return;
    if (drag || input.secondsSinceKeyDown < typingWindow) typingNow_.set(true);
}

void AppModel::noticeDictation() {
    if (!settings().holdOffWhileTyping) return;
    app::SmartPauseDetector& d = *services_.detector;
    d.refreshDictation(settings());
    const bool dictating = d.status().dictating;
    if (dictating == detectorStatus().dictating) return;
    // Only the dictation field changes; the capture fields stay as the last full poll left them.
    DetectorStatus status = detectorStatus();
    status.dictating = dictating;
    detectorStatus_.set(std::move(status));
    // The end of dictation doesn't lower the flag here; the next tick works it out afresh.
    if (dictating && !engine_->typingHoldSpent()) typingNow_.set(true);
}

}  // namespace plumi
