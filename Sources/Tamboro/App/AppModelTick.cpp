// The one-second tick: from the user's activity to the engine's events, and
// the chores that hang on it (typing flag, held celebrations, the day's roll,
// snapshot saves, recaps and the greeting).

#include "Tamboro/App/AppModel.hpp"

#include <algorithm>

#include "PlumiCore/Mascot/DayKey.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"

namespace plumi {

namespace {

constexpr std::int64_t detectorPollEvery = 3;
constexpr std::int64_t snapshotEvery = 15;
// An unchanged snapshot is still written this often, so its time stays recent.
constexpr double unchangedSnapshotEvery = 120;
constexpr std::int64_t greetingEvery = 60;
constexpr std::int64_t greetingTick = 5;
constexpr double pokeShare = 0.7;

}  // namespace

void AppModel::start(bool ticking) {
    // Every mascot's poke plays its cue, for as long as this model lives.
    auto gesture = std::make_shared<PlumiGesture>();
    PlumiView::onPoke = [gesture, play = alive_.guard([this, gesture] { poked(*gesture); })](PlumiGesture g) {
        *gesture = g;
        play();
    };
    if (ticking) {
        services_.detector->setCaptureChangeHandler(alive_.guard([this] { captureChanged(); }));
        services_.detector->startCaptureLog();
        ticking_ = true;
        startedAt_ = clockNow();
    }
    // Breaks stay off until the welcome is done; an absent mark is an older
    // life that counts as welcomed.
    if (life().welcomed == false) engine_->stop(clockNow());
    // A break that was running when the app last quit comes back on screen.
    if (auto active = engine_->activeBreak(); active && std::holds_alternative<phase::OnBreak>(engine_->phase()))
        beginBreakScreen(*active, true);
    if (ticking) tick();
    else sync();
}

void AppModel::tick() {
    const Time at = clockNow();
    const double step = services_.sinceBoot ? clockSteps_.step(at, services_.sinceBoot()) : 0.0;
    tick(at, services_.input->read(), step);
}

void AppModel::tick(Time at, const app::ActivityInput::Reading& input, double clockStep) {
    // A step of the clock is no time passing: what the model dates by the
    // clock moves with it, as the engine's times do.
    if (clockStep != 0) {
        if (startedAt_) *startedAt_ += clockStep;
        if (heldReveal_) heldReveal_->finishedAt += clockStep;
        for (auto* until : {&readingUntil_, &celebrateUntil_, &nodUntil_, &okayUntil_})
            if (const std::optional<Time> ends = until->get()) until->set(*ends + clockStep);
    }
    if (tickCount_ % detectorPollEvery == 0) {
        smartCache_ = services_.detector->poll(settings());
        detectorStatus_.set(services_.detector->status());
    }
    dragging_.set(dragging(input));

    Signals signals;
    signals.now = at;
    signals.idleSeconds = input.secondsSinceAnyInput;
    if (startedAt_) signals.idleSeconds = std::min(signals.idleSeconds, std::max(0.0, at - *startedAt_));
    // Dictating and dragging count as typing.
    signals.secondsSinceKeyDown = detectorStatus().dictating || dragging() ? 0 : input.secondsSinceKeyDown;
    signals.screenLocked = services_.activity->locked();
    signals.smartActivity = smartCache_;
    signals.liveShare = shareUnderCall();
    signals.withinOfficeHours = settings().isWithinOfficeHours(at, calendar_);
    signals.clockStep = clockStep;
    step(signals);
    endOnTheBeat();
}

std::optional<SmartActivity> AppModel::shareUnderCall() const {
    if (!smartCache_ || smartCache_->kind != SmartActivity::Kind::meeting) return std::nullopt;
    if (!settings().smartPauseScreenSharing) return std::nullopt;
    const DetectorStatus& status = detectorStatus();
    if (!status.screenCaptured && !status.captureIgnored) return std::nullopt;
    return SmartActivity::screenSharing(status.captureApp);
}

void AppModel::step(const Signals& signals) {
    now_.set(signals.now);
    ++tickCount_;
    handle(engine_->tick(signals));

    const bool holdsForTyping = settings().holdOffWhileTyping || engine_->waitingForPause();
    typingNow_.set(holdsForTyping && signals.secondsSinceKeyDown < typingWindow && !engine_->typingHoldSpent());

    releaseHeldReveal(signals);
    rollDayIfNeeded();
    if (tickCount_ % snapshotEvery == 0) {
        retryFailedSaves();
        saveSnapshotIfChanged();
    }
    watchSaving();
    if (tickCount_ % greetingEvery == greetingTick) {
        announceFinishedRecaps();
        greetToday();
        tellResetSettings();
    }
}

// Each save flushes the file to disk twice: skip it while nothing moves.
void AppModel::saveSnapshotIfChanged() {
    EngineSnapshot snapshot = engine_->snapshot(now());
    // A clock set back makes the last save look recent for as long: only a
    // save from the last minutes counts as recent.
    const double sinceSaved = savedSnapshot_ ? now() - savedSnapshot_->savedAt : 0.0;
    if (savedSnapshot_ && sinceSaved >= 0 && sinceSaved < unchangedSnapshotEvery) {
        EngineSnapshot unchanged = snapshot;
        unchanged.savedAt = savedSnapshot_->savedAt;
        if (unchanged == *savedSnapshot_) return;
    }
    // A snapshot that could not be written is tried again at the next save.
    if (storage_.save(snapshot)) savedSnapshot_ = std::move(snapshot);
}

void AppModel::endOnTheBeat() {
    nextTickDelay_ = tickInterval;
    if (!ticking_) return;
    const auto* onBreak = std::get_if<phase::OnBreak>(&engine_->phase());
    if (!onBreak || onBreak->activeBreak.awaitingEnd) return;
    const double left = onBreak->activeBreak.endsAt() - now();
    if (left > 0 && left <= tickInterval) nextTickDelay_ = left + endAlignment;
}

// A celebration kept up while nobody could see it ends once the user is back.
void AppModel::releaseHeldReveal(const Signals& signals) {
    if (!heldReveal_) return;
    if (!breakScreen() || !std::holds_alternative<breakscreen::Celebrating>(*breakScreen())) return;
    if (services_.activity->locked()) return;
    if (signals.idleSeconds >= returnWindow) return;
    const HeldReveal held = *heldReveal_;
    heldReveal_.reset();
    // Long after the break: play the reveal again for the returning user.
    if (now() - held.finishedAt >= lateReturnReplay) revealToken_.set(Uuid::random());
    scheduleScreenClose(held.grew ? closeAfterReveal : closeOtherwise);
}

void AppModel::rollDayIfNeeded() {
    if (tickDay_.of(now(), calendar_) == today().day) return;
    if (heldReveal_) closeBreakScreen();
    PlumiLife life = this->life();
    PlumiDay day = life.today(now(), calendar_, services_.random);
    setLife(std::move(life));
    today_.set(std::move(day));
    storage_.save(this->life());
    greetToday();
}

void AppModel::captureChanged() {
    headsUp->updateSharing();
    toasts->updateSharing();
    countdown->updateSharing();
}

app::SoundPlayer::Cue AppModel::pokeCue(PlumiGesture gesture) {
    switch (gesture) {
        case PlumiGesture::dizzy: return app::SoundPlayer::Cue::dizzy;
        case PlumiGesture::giggle: return app::SoundPlayer::Cue::giggle;
        case PlumiGesture::boop: return app::SoundPlayer::Cue::boop;
        default: return app::SoundPlayer::Cue::hello;
    }
}

void AppModel::poked(PlumiGesture gesture) { playFun(pokeCue(gesture)); }

void AppModel::playFun(app::SoundPlayer::Cue cue) {
    const PlumiSettings& s = settings();
    if (s.pokeSoundsEnabled && s.volume > 0) services_.sounds->play(cue, pokeShare * s.volume);
}

}  // namespace plumi
