/*
 * Builds the app's model at launch, connects it to presenters, windows and a timer, and saves its
 * state at the end. Nothing exists to act on until didFinishLaunching moves the services into the
 * model, so the other entry points check for a missing model first. From then on the timer drives
 * the model through tick(), and the model calls back for a changed appearance or a requested
 * collage. Windows are made on demand by present(), and a closed one that is given up waits in a
 * retired list, because it must not be destroyed inside its own close.
 */
#include "Tamboro/App/AppDelegate.hpp"

#include <algorithm>

#include "Platform/Shell/ActivityInput.hpp"
#include "Platform/Shell/Appearance.hpp"
#include "Platform/Shell/AttachedSheets.hpp"
#include "Platform/Shell/GLibScheduler.hpp"
#include "PlumiCore/Storage/DataFolderLock.hpp"
#include "Platform/Accessibility/AtkAnnouncer.hpp"
#include "Tamboro/System/AppServices.hpp"
#include "Tamboro/System/Bus/ActivityMonitor.hpp"
#include "Tamboro/System/Bus/ScreenLock.hpp"
#include "Tamboro/System/Login/LoginItem.hpp"
#include "Tamboro/System/PlatformA11y.hpp"
#include "Tamboro/System/X11/X11Desktop.hpp"
#include "Tamboro/System/X11/X11FrontApps.hpp"

namespace plumi {

namespace {

// The presenters of the surfaces that are not built yet: they show nothing.
class QuietStatusItem final : public StatusItemController {
public:
    void refresh() override {}
    void toggle() override {}
    // Stays false, since toggle() opens nothing.
    bool popoverShown() const override { return false; }
    void closePopover() override {}
};

class QuietHeadsUp final : public HeadsUpController {
public:
    void show() override {}
    void hide() override {}
    void answer(const Toast&) override {}
    void updateSharing() override {}
};

class QuietBreakScreen final : public BreakScreenPresenting {
public:
    void show(const ActiveBreak&) override {}
    void hide(const std::optional<BreakScreenPhase>&) override {}
};

class QuietToasts final : public ToastController {
public:
    void show(const Toast&) override {}
    void updateSharing() override {}
};

// Unlike the other quiet presenters this one keeps state, so a size set while it is shown can be
// read back.
class QuietCountdown final : public CountdownController {
public:
    void show() override { shown_ = pillSize; }
    void hide() override { shown_.reset(); }
    void updateSharing() override {}
    std::optional<Size> shownSize() const override { return shown_; }
    void setShownSize(Size size) override {
        // A size arriving while hidden is dropped, otherwise it would make the countdown count as
        // shown. After hide(), the next show() starts from pillSize again, whatever size was set
        // before.
        if (shown_) shown_ = size;
    }

private:
    std::optional<Size> shown_;
};

// The session's input as the model reads it.
class SessionInput final : public app::ActivityInput {
public:
    explicit SessionInput(std::unique_ptr<platform::ActivityInput> source) : source_(std::move(source)) {}
    Reading read() override {
        const platform::ActivityReading r = source_->read();
        // Filled by position: the order must match the fields of the model's own Reading.
        return {r.idleSeconds, r.secondsSinceKeyDown, r.leftButtonHeldFor, r.rightButtonHeldFor};
    }

private:
    std::unique_ptr<platform::ActivityInput> source_;
};

// The windows' content until their views arrive: an empty area of a
// settled size.
constexpr int standInWidth = 560;
constexpr int standInHeight = 400;

}  // namespace

// Owned by the delegate and used one by one, wherever the setup gives no presenter. The model
// holds plain pointers to these, so they must outlive it.
struct AppDelegate::StandIns {
    QuietStatusItem statusItem;
    QuietHeadsUp headsUp;
    QuietBreakScreen overlay;
    QuietToasts toasts;
    QuietCountdown countdown;
};

// Sets no clock: didFinishLaunching falls back to AppModel::systemNow when none is given.
AppModel::Services AppDelegate::systemServices() {
    AppModel::Services services;
    services.input = std::make_unique<SessionInput>(platform::openActivityInput());
    services.detector = std::make_unique<LinuxSmartPauseDetector>();
    services.sounds = std::make_unique<LinuxSoundPlayer>();
    services.keepAwake = std::make_unique<LogindKeepAwake>();
    services.activity = std::make_unique<LogindActivityMonitor>("", std::make_shared<X11Desktop>());
    services.screenLock = std::make_unique<LogindScreenLock>();
    services.loginItem = std::make_unique<AutostartLoginItem>(AutostartLoginItem::forSession());
    services.frontApps = std::make_unique<X11FrontApps>();
    services.a11y = std::make_unique<PlatformA11y>(std::make_unique<platform::AtkAnnouncer>());
    services.scheduler = std::make_shared<platform::GLibScheduler>();
    return services;
}

AppDelegate::AppDelegate(platform::AppPresence& presence, Setup setup)
    : presence_(presence), setup_(std::move(setup)), standIns_(std::make_unique<StandIns>()) {}

AppDelegate::~AppDelegate() {
    // The model refers to the presenters: it goes first.
    timer_.reset();
    // The timer and this listener both call into the delegate, which uses the model, so both go
    // before it does.
    anotherCopy_.reset();
    model_.reset();
}

// Matches whole arguments only: "--demo-break=1" does not count as "--demo-break".
bool AppDelegate::hasArgument(const std::string& option) const {
    return std::find(setup_.arguments.begin(), setup_.arguments.end(), option) != setup_.arguments.end();
}

// No value leaves the look to the system, false forces light and true forces dark.
void AppDelegate::applyAppearance(Appearance appearance) {
    switch (appearance) {
        case Appearance::system: platform::applyApplicationLook(std::nullopt); break;
        case Appearance::light: platform::applyApplicationLook(false); break;
        case Appearance::dark: platform::applyApplicationLook(true); break;
    }
}

// The order matters: presenters and callbacks are in place before start() runs the first tick, and
// the start options need a started model.
void AppDelegate::didFinishLaunching() {
    // There are no user defaults to clear on Linux: the app keeps nothing
    // outside its data folder. Windows report their closing themselves.
    AppModel::Services services = std::move(setup_.services);
    if (!services.clock) services.clock = &AppModel::systemNow;
    clock_ = services.clock;
    // A borrowed pointer, taken before the services are moved away. The move hands over ownership
    // without moving the object, so the pointer holds as long as the model keeps it.
    loginItem_ = services.loginItem.get();
    model_ = std::make_unique<AppModel>(Storage(setup_.dataFolder), std::move(services));
    AppModel& model = *model_;

    applyAppearance(model.settings().appearance);
    model.appearanceChanged = [this](Appearance appearance) { applyAppearance(appearance); };
    // The model and the listener below live inside the delegate, so their
    // callbacks never outlive it.
    model.openCollage = [this](Recap::Period period, Time date) { openCollage(period, date); };

    const AppPresenters& given = setup_.presenters;
    model.statusItem = given.statusItem ? given.statusItem : &standIns_->statusItem;
    model.headsUp = given.headsUp ? given.headsUp : &standIns_->headsUp;
    model.overlay = given.overlay ? given.overlay : &standIns_->overlay;
    model.toasts = given.toasts ? given.toasts : &standIns_->toasts;
    model.countdown = given.countdown ? given.countdown : &standIns_->countdown;

    // The first tick runs inside start(); the timer takes over from there.
    timer_ = std::make_unique<platform::TickTimer>([this] { tick(); }, AppModel::tickInterval);
    model.start(true);
    timer_->start(false);
    // The first tick did not pass through tick(), so its wish for a different delay is applied
    // here.
    if (model.nextTickDelay() != AppModel::tickInterval) timer_->fireNextAfter(model.nextTickDelay());

    anotherCopy_ = std::make_unique<platform::BusSignalListener>(
        DataFolderLock::anotherCopyStarted, setup_.dataFolder.string(), [this] { anotherCopyStarted(); });

    actOnStartOptions();

    // On a first run the welcome takes the place of the greeting. The start options have already
    // acted, so "--open-settings" shows its window as well.
    if (model.life().welcomed == false) {
        showWelcome();
        return;
    }
    model.greetToday();
}

void AppDelegate::tick() {
    if (!model_) return;
    model_->tick();
    const double delay = model_->nextTickDelay();
    // Only the next firing is moved; the delay is asked for again after every tick.
    if (delay != AppModel::tickInterval) timer_->fireNextAfter(delay);
}

void AppDelegate::actOnStartOptions() {
    AppModel& model = *model_;
    if (hasArgument("--demo-break")) {
        // One reading serves both the model and the engine, so the preview starts at exactly the
        // model's present moment.
        const Time now = clock_();
        model.setNow(now);
        model.handle(model.engine().startPreview(demoBreakLength, now));
    }
    if (hasArgument("--open-settings")) showSettings();
    if (hasArgument("--open-collage")) openCollage(Recap::Period::week, clock_());
    if (hasArgument("--enable-launch-at-login") && loginItem_ != nullptr)
        model.setLoginItemError(loginItem_->set(true));
    // "--e2e-review" starts the scripted review, which arrives with the
    // review tooling; until then the option is accepted and does nothing.
}

// A preview, such as the one "--demo-break" starts, does not count as a break.
bool AppDelegate::onBreak() const {
    if (!model_) return false;
    const auto* onBreak = std::get_if<phase::OnBreak>(&model_->phase());
    return onBreak != nullptr && !onBreak->activeBreak.isPreview();
}

bool AppDelegate::shouldHandleReopen() {
    if (model_ && model_->life().welcomed == false)
        showWelcome();
    else if (model_)
        showSettings();
    return true;
}

// Takes the window over and hands it back, so the caller must store the result. An existing window
// is only brought up again and keeps its old title; the title matters just for a new one.
std::unique_ptr<platform::AppWindow> AppDelegate::present(std::unique_ptr<platform::AppWindow> existing,
                                                          const std::string& title) {
    // Not called from inside a window's close: the retired ones can go.
    retired_.clear();
    if (!existing) {
        existing = std::make_unique<platform::AppWindow>(title, presence_, menu_.empty() ? nullptr : &menu_);
        gtk_widget_set_size_request(GTK_WIDGET(existing->content()), standInWidth, standInHeight);
        platform::AppWindow* window = existing.get();
        // The plain pointer is sound because the window itself holds this callback.
        window->willClose = [this, window] { windowWillClose(*window); };
    }
    existing->present();
    return existing;
}

void AppDelegate::showSettings() {
    if (!model_) return;
    settingsWindow_ = present(std::move(settingsWindow_), "Tamboro settings");
}

void AppDelegate::showWelcome() {
    if (!model_) return;
    welcomeWindow_ = present(std::move(welcomeWindow_), "Welcome to Tamboro");
}

// The title is fixed when a window is made, so each document gets a new window in place of the old
// one.
void AppDelegate::showLegal(const std::string& documentTitle) {
    if (legalWindow_) {
        legalWindow_->close();
        retired_.push_back(std::move(legalWindow_));
    }
    legalWindow_ = present(nullptr, "Tamboro \u00B7 " + documentTitle);
}

void AppDelegate::openCollage(Recap::Period period, Time date) {
    if (!model_) return;
    showSettings();
    // Set after the settings window is up. The random id tells apart two requests for the same
    // period and date.
    model_->setSettingsTurn(SettingsTurn{SettingsPage::plumi, std::nullopt, CrewAnchor{period, date}, Uuid::random()});
}

// Told apart by address; a legal window matches neither and needs nothing here. The settings
// window is kept for its next showing, with only the visit counted.
void AppDelegate::windowWillClose(platform::AppWindow& window) {
    if (&window == settingsWindow_.get()) ++settingsVisit_;
    if (&window == welcomeWindow_.get()) welcomeClosed();
}

void AppDelegate::welcomeClosed() {
    // Closed without finishing: welcomed all the same, with no rhythm, the
    // login choice as it stands and the engine left stopped.
    if (model_ && model_->life().welcomed == false)
        model_->completeWelcome(std::nullopt, loginItem_ != nullptr && loginItem_->isEnabled(), false);
    // Forgotten, so the next showing makes a new one; released later, not
    // from inside its own close.
    retired_.push_back(std::move(welcomeWindow_));
}

void AppDelegate::anotherCopyStarted() {
    if (!model_) return;
    const std::string title = "Plumi's already here";
    const std::string subtitle = "It's up in the menu bar.";
    Toast toast;
    toast.title = title;
    toast.subtitle = subtitle;
    toast.mood = PlumiMood::peek;
    toast.placement = Toast::Placement::top;
    toast.closable = true;
    // Both texts count towards how long the toast stays.
    toast.duration = Toast::readingTime(title, subtitle);
    // The rule of the model's own toasts: nothing while reminders are hidden
    // from a captured screen.
    if (model_->settings().hideRemindersFromScreenRecordings && model_->detectorStatus().screenCaptured) return;
    model_->previewToast(toast);
}

void AppDelegate::quitRequested() {
    // Sheets still attached are ended before termination is asked for.
    platform::endAttachedSheets();
    if (setup_.terminate) setup_.terminate();
}

// Saves once however often it is called, and not at all if the launch never made a model. The
// timer stops first, so no tick changes the state while it is being written.
void AppDelegate::willTerminate() {
    if (terminated_ || !model_) return;
    terminated_ = true;
    timer_->stop();
    AppModel& model = *model_;
    model.storage().save(model.engine().snapshot(clock_()));
    model.storage().save(model.life());
    model.detector().stopCaptureLog();
}

}  // namespace plumi
