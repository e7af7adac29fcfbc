// One break on screen: opening the break screen, the celebration, the guarded
// close, recording a finished break, and answering the user where they asked.

#include "PlumiCore/Notes/NoteAnnouncement.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/Plumi/RevealCopy.hpp"

namespace plumi {

void AppModel::beginBreakScreen(const ActiveBreak& activeBreak, bool resuming) {
    hideHeadsUp();
    headsUpPending_ = false;
    if (statusItem->popoverShown()) statusItem->closePopover();

    readingUntil_.set(std::nullopt);
    nodUntil_.set(std::nullopt);
    okayUntil_.set(std::nullopt);
    const std::optional<SmartActivity> heldBy = std::move(breatherBeforeBreak_);
    breatherBeforeBreak_.reset();

    // A break resumed at launch keeps the words it had.
    if (!resuming || breakTitle().empty()) {
        const bool isLong = activeBreak.kind == BreakKind::long_ ||
                            (activeBreak.kind == BreakKind::custom && activeBreak.duration >= longWordsThreshold);
        const BreakWords::Context context{isLong,
                                          clockNow(),
                                          today(),
                                          heldBy && heldBy->kind == SmartActivity::Kind::meeting,
                                          !activeBreak.isPreview(),
                                          calendar_};
        BreakWords::Words words = breakWords_.next(context, services_.random);
        const auto& custom = isLong ? settings().customLongTitles : settings().customShortTitles;
        if (!custom.empty()) words.title = custom[drawIndex(services_.random, custom.size())];
        breakTitle_.set(std::move(words.title));
        breakSubtitle_.set(std::move(words.line));
    }

    breakScreen_.set(breakscreen::Resting{});
    screenCloseToken_ = Uuid::random();  // any close scheduled earlier now does nothing
    heldReveal_.reset();

    // Opened from this app's own menu, the app from before stays remembered.
    const std::optional<app::FrontApps::App> front = services_.frontApps->frontmost();
    if (!front || !front->isThisApp) previousApp_ = front;

    overlay->show(activeBreak);
    didShow(Shown::breakScreenUp());

    const PlumiSettings& s = settings();
    if (s.breakSoundsEnabled && !resuming) services_.sounds->play(app::SoundPlayer::Cue::breakStart, s.volume);

    if (activeBreak.isPreview()) return;
    if (activeBreak.kind == BreakKind::long_ && keepAwakeId_ == 0)
        keepAwakeId_ = services_.keepAwake->hold(app::KeepAwake::longBreakName);
    // Not cancelled: the screen locks even if the break ended meanwhile.
    if (s.lockMacWhenBreakStarts && !resuming)
        services_.scheduler->after(screenLockDelay, alive_.guard([this] { services_.screenLock->lockNow(); }));
}

void AppModel::finish(const BreakRecord& finished) {
    const Revealed revealed = record(finished);

    if (finished.outcome != BreakOutcome::completed) {
        if (breakScreen()) closeBreakScreen();
        hideHeadsUp();
        announce("Break skipped");
        return;
    }

    const PlumiSettings& s = settings();
    if (s.breakSoundsEnabled) services_.sounds->play(app::SoundPlayer::Cue::breakEnd, s.volume);
    celebrateUntil_.set(now() + celebrationTime);

    std::optional<std::string> announcement;
    if (revealed.after > revealed.before) announcement = revealAnnouncement(today());

    if (!breakScreen()) {
        // Nothing on screen to celebrate in: a toast takes its place.
        showToast(
            plainToast(announcement.value_or("Break complete"), revealDetail(today()), PlumiMood::celebrate, true));
        return;
    }

    const bool grew = announcement.has_value();
    // The celebration shows what grew; a screen reader hears it too.
    if (announcement) announce(*announcement);
    breakScreen_.set(breakscreen::Celebrating{finished, std::move(announcement)});
    if (services_.activity->locked()) {
        // Nobody to see it: the celebration waits for the user, and the
        // machine may sleep meanwhile.
        heldReveal_ = HeldReveal{now(), grew};
        releaseKeepAwake();
    } else {
        scheduleScreenClose(grew ? closeAfterReveal : closeOtherwise);
    }
}

AppModel::Revealed AppModel::record(const BreakRecord& finished) {
    history_.add(finished);
    registrar_.announce(ModelProperty::history);
    storage_.append(finished);

    Revealed revealed;
    revealed.before = today().revealed();
    PlumiLife life = this->life();
    PlumiDay day = life.record(finished, calendar_, services_.random);
    setLife(std::move(life));
    today_.set(std::move(day));
    storage_.save(this->life());
    revealed.after = today().revealed();
    return revealed;
}

void AppModel::showPreviewDone() {
    breakScreen_.set(breakscreen::PreviewDone{});
    scheduleScreenClose(previewCloseDelay);
}

void AppModel::scheduleScreenClose(double seconds) {
    const Uuid token = Uuid::random();
    screenCloseToken_ = token;
    services_.scheduler->after(seconds, alive_.guard([this, token] {
        if (screenCloseToken_ == token) closeBreakScreen();
    }));
}

void AppModel::releaseKeepAwake() {
    if (keepAwakeId_ == 0) return;
    services_.keepAwake->release(keepAwakeId_);
    keepAwakeId_ = 0;
}

void AppModel::closeBreakScreen() {
    releaseKeepAwake();
    heldReveal_.reset();
    if (!breakScreen()) return;
    const std::optional<BreakScreenPhase> shown = breakScreen();
    breakScreen_.set(std::nullopt);
    overlay->hide(shown);
    if (previousApp_) {
        services_.frontApps->activate(*previousApp_);
        previousApp_.reset();
    }
}

std::string AppModel::spokenAnswer(const Toast& toast) { return noteAnnouncement(toast.title, toast.subtitle); }

void AppModel::answer(const Toast& toast, std::optional<Asked> where) {
    if (where == Asked::headsUp && headsUpVisible()) {
        // The note stays up to show the answer, then leaves on its own.
        headsUpVisible_.set(false);
        headsUp->answer(toast);
        return;
    }
    if (where == Asked::menu && statusItem && statusItem->popoverShown()) {
        // The menu itself shows the new state.
        hideHeadsUp();
        if (toast.mood == PlumiMood::snoozed) okayUntil_.set(now() + okayTime);
        announce(spokenAnswer(toast));
        return;
    }
    if (where == Asked::breakScreen) {
        hideHeadsUp();
        announce(spokenAnswer(toast));
        return;
    }
    hideHeadsUp();
    showToast(toast);
}

}  // namespace plumi
