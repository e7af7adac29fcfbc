// The app model's state, its construction from the data folder, and sync().

#include "Tamboro/App/AppModel.hpp"

#include <stdexcept>

#include "Tamboro/App/Format.hpp"
#include "Tamboro/App/Services/Inert.hpp"

namespace plumi {

namespace {

template <class T, class Inert>
void fill(std::unique_ptr<T>& service) {
    if (!service) service = std::make_unique<Inert>();
}

AppModel::Services withDefaults(AppModel::Services services) {
    fill<app::ActivityMonitor, app::inert::Activity>(services.activity);
    fill<app::SmartPauseDetector, app::inert::Detector>(services.detector);
    fill<app::SoundPlayer, app::inert::Sounds>(services.sounds);
    fill<app::ActivityInput, app::inert::Input>(services.input);
    fill<app::ScreenLock, app::inert::Lock>(services.screenLock);
    fill<app::LoginItem, app::inert::Login>(services.loginItem);
    fill<app::KeepAwake, app::inert::Awake>(services.keepAwake);
    fill<app::FrontApps, app::inert::Apps>(services.frontApps);
    fill<app::A11y, app::inert::Accessibility>(services.a11y);
    // Without a scheduler nothing delayed ever runs: a headless model is
    // driven by hand.
    if (!services.scheduler) services.scheduler = std::make_shared<ManualScheduler>();
    if (!services.clock) throw std::invalid_argument("a model needs the clock it reads");
    if (!services.random) services.random = systemRandomIndex();
    return services;
}

}  // namespace

AppModel::AppModel(Storage storage, Services services)
    : services_(withDefaults(std::move(services))),
      calendar_(services_.calendar ? *services_.calendar : Calendar::current()), storage_(std::move(storage)),
      history_(calendar_), screenCloseToken_(Uuid::random()) {
    settings_.set(storage_.loadSettings());
    // Values the file held in a form that cannot be read took their defaults.
    // Saving now keeps the old file aside (so the notice can say where) and
    // writes the rest back whole, so the user is told once.
    if (!storage_.resetSettings().empty()) {
        storage_.save(settings());
        resetSettingsNotice_ = resetSettingsToast(storage_.resetSettings(),
                                                  storage_.keptSettingsCopy().filename().string());
    }

    const Time start = clockNow();
    now_.set(start);
    engine_ = std::make_unique<BreakEngine>(settings(), start, calendar_);
    if (auto snapshot = storage_.loadSnapshot()) engine_->restore(*snapshot, start);

    // A brand-new user is not welcomed yet; a life that already has days but
    // no mark comes from before the mark existed and counts as welcomed.
    PlumiLife life = storage_.loadLife();
    if (life.days.empty() && !life.welcomed) life.welcomed = false;
    today_.set(life.today(start, calendar_, services_.random));
    life_.set(std::move(life));

    history_ = storage_.loadHistory(calendar_);
    if (!history_.empty()) registrar_.announce(ModelProperty::history);
    // Today's new day and the welcome mark go to disk at once.
    storage_.save(this->life());
    sync();
}

AppModel::~AppModel() = default;

StatusInputs AppModel::statusInputs() const {
    StatusInputs in;
    in.now = now();
    in.phase = phase();
    in.hold = hold();
    in.celebrateUntil = celebrateUntil();
    in.nodUntil = nodUntil();
    in.okayUntil = okayUntil();
    in.readingUntil = readingUntil();
    in.typingHoldEnds = typingHoldEnds();
    in.headsUpVisible = headsUpVisible();
    in.dragging = dragging();
    in.dictating = detectorStatus().dictating;
    in.notWaitingShown = notWaitingShown();
    in.secondsUntilBreak = secondsUntilBreak();
    in.overdue = overdue();
    in.upcomingKind = upcomingKind();
    in.breatherAfter = breatherAfter();
    return in;
}

std::string AppModel::breaksOnUntil(std::optional<Time> until, Time now, const Calendar& calendar) {
    return plumi::breaksOnUntil(until, now, calendar);
}

std::string AppModel::seeYou(std::optional<Time> date, Time now, const Calendar& calendar) {
    return plumi::seeYou(date, now, calendar);
}

void AppModel::setLife(PlumiLife life) { life_.set(std::move(life)); }

void AppModel::sync() {
    const BreakEngine& e = *engine_;
    phase_.set(e.phase());
    secondsUntilBreak_.set(e.secondsUntilBreak());
    upcomingKind_.set(e.upcomingKind());
    hold_.set(e.hold());
    typingHoldEnds_.set(e.typingHoldEnds());
    snoozesRemaining_.set(e.snoozesRemaining());
    canSnooze_.set(e.canSnooze());
    longestStretchToday_.set(e.longestStretchToday());
    ignoringSmartPause_.set(e.ignoringSmartPause());
    rawSmartActivity_.set(e.rawSmartActivity());
    canIgnoreSmartPause_.set(e.canIgnoreSmartPause());
    liveShare_.set(e.liveShare());
    overdue_.set(e.overdue());
    breatherAfter_.set(e.breatherAfter());

    const bool working = std::holds_alternative<phase::Working>(e.phase());
    // Remembered while working, so the break that follows knows it came
    // right after a call.
    if (working) breatherBeforeBreak_ = e.breatherAfter();

    if (headsUpVisible() && !shouldShowHeadsUp()) hideHeadsUp();

    const auto& h = hold();
    const bool typingHold = h && std::holds_alternative<hold::Typing>(*h);
    const double left = secondsUntilBreak();
    const double span = settings().countdownDuration;
    const bool wanted = working && span > 0 && !hidesWarnings() && (typingHold || (!h && left > 0 && left <= span));

    const bool wasVisible = countdownVisible_;
    if (wanted != countdownVisible_) {
        countdownVisible_ = wanted;
        if (wanted) {
            // The pill replaces the heads-up note, except while it holds the
            // break for typing.
            if (!typingHold) hideHeadsUp();
            countdown->show();
            didShow(Shown::countdownPill());
        } else {
            countdown->hide();
        }
    }
    if (wanted && wasVisible) {
        if (auto size = countdown->shownSize(); size && *size != CountdownController::pillSize)
            countdown->setShownSize(CountdownController::pillSize);
    }

    statusItem->refresh();
}

}  // namespace plumi

namespace plumi {

void AppModel::detachPresenters() {
    statusItem = &inertPresenters_->statusItem;
    headsUp = &inertPresenters_->headsUp;
    overlay = &inertPresenters_->overlay;
    toasts = &inertPresenters_->toasts;
    countdown = &inertPresenters_->countdown;
}

}  // namespace plumi
