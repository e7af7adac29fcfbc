#include "Tamboro/Shell/AppDelegate.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "Platform/Shell/Appearance.hpp"
#include "Platform/Shell/AttachedSheets.hpp"
#include "Platform/Shell/GLibScheduler.hpp"
#include "Platform/SystemLook/SystemLookWatch.hpp"
#include "Platform/Host/ViewArea.hpp"
#include "Platform/Shell/FreedMemory.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Platform/View/ViewResources.hpp"
#include "PlumiCore/Storage/DataFolderLock.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Plumi/WindowSightGtk.hpp"
#include "Tamboro/Shell/Windows/LegalPageWindow.hpp"
#include "Tamboro/Shell/Windows/WindowRows.hpp"
#include "Tamboro/UI/BreakScreen/BreakOverlayController.hpp"
#include "Tamboro/UI/Design/AppearanceEnvironment.hpp"
#include "Tamboro/UI/MenuBar/LinuxStatusItem.hpp"
#include "Tamboro/UI/Notes/FloatingNotes.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewScenario.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewText.hpp"
#include "Tamboro/Tools/StartOptions.hpp"

namespace plumi {

namespace {

// What the app's views start from: the desktop's look, with the colour
// scheme the user chose over the desktop's.
platform::Environment viewEnvironment(Appearance appearance) { return appearanceEnvironment(appearance); }

}  // namespace

AppDelegate::AppDelegate(platform::AppPresence& presence, Setup setup)
    : presence_(presence), setup_(std::move(setup)), services_{.presence = presence_, .menu = menu_},
      later_(std::make_unique<platform::GLibScheduler>()) {
    services_.later = later_.get();
    services_.resources = [this]() -> platform::ViewResources& { return resources(); };
    services_.releaseRetired = [this] { releaseRetired(); };
    services_.window = [this](AppWindowKind kind) -> PageWindow& { return windowOf(kind); };
    for (const WindowRow& row : windowRows())
        windows_[static_cast<std::size_t>(row.kind)] = row.make(services_, row.life);
    // The living mascots in the app's windows pause while their window can't
    // be seen and look toward the pointer.
    lendHostWindowsToMascots();
}

AppDelegate::~AppDelegate() {
    // The views and the presenters watch the model and the model calls the
    // presenters: the views go first, then the presenters (the model
    // pointed at its inert ones), then the model.
    review_.reset();
    systemLook_.reset();
    later_.reset();
    timer_.reset();
    anotherCopy_.reset();
    for (auto& pageWindow : windows_) pageWindow->dropPages();
    detachPresenters();
    model_.reset();
}

platform::ViewResources& AppDelegate::resources() {
    if (!resources_) {
        resources_ = std::make_unique<platform::ViewResources>(setup_.clock);
    }
    return *resources_;
}

void AppDelegate::applyAppearance(Appearance appearance) {
    switch (appearance) {
        case Appearance::system: platform::applyApplicationLook(std::nullopt); break;
        case Appearance::light: platform::applyApplicationLook(false); break;
        case Appearance::dark: platform::applyApplicationLook(true); break;
    }
}

void AppDelegate::launch() {
    // The app keeps nothing outside its data folder; windows report their
    // closing themselves.
    AppModel::Services services = std::move(setup_.services);
    if (!services.clock) services.clock = setup_.clock.wall;
    loginItem_ = services.loginItem.get();
    screenLock_ = services.screenLock.get();
    services_.loginItem = loginItem_;
    services_.sounds = services.sounds.get();
    services_.scheduler = services.scheduler;
    model_ = std::make_unique<AppModel>(Storage(setup_.dataFolder), std::move(services));
    AppModel& model = *model_;
    clock_ = model.clock();
    services_.model = &model;
    services_.clock = clock_;

    const auto restyle = [this](Appearance appearance) {
        applyAppearance(appearance);
        const platform::Environment env = viewEnvironment(appearance);
        for (auto& pageWindow : windows_) pageWindow->setEnvironment(env);
    };
    model.appearanceChanged = restyle;
    // The desktop's look is followed while the app runs: open windows take
    // a change at their next redraw.
    systemLook_ = std::make_unique<platform::SystemLookWatch>(
        [this, restyle] { restyle(model_->settings().appearance); });
    applyAppearance(model.settings().appearance);
    // The model and the listener below live inside the delegate, so their
    // callbacks never outlive it.
    model.openCollage = [this](Recap::Period period, Time date) { openCollage(period, date); };
    model.statusItemHosted = [this] { return hasTray(); };

    attachPresenters();

    // The first tick runs inside start(); the timer takes over from there.
    timer_ = std::make_unique<platform::TickTimer>([this] { tick(); }, AppModel::tickInterval);
    model.start(true);
    timer_->start(false);
    if (model.nextTickDelay() != AppModel::tickInterval) timer_->fireNextAfter(model.nextTickDelay());

    if (setup_.listensForSecondCopy)
        anotherCopy_ = std::make_unique<platform::BusSignalListener>(
            DataFolderLock::anotherCopyStarted, setup_.dataFolder.string(),
            [this](const std::vector<std::string>& options) { anotherCopyStarted(options); });
    if (setup_.hasTray) later_->after(trayCheckDelay, [this] { checkForTray(); });

    actOnStartOptions();
    // Reading the data and setting up free much the app at rest never asks
    // for again: it goes back once the start has settled.
    platform::returnFreedMemorySoon(startSettles);
    model.tellResetSettings();

    if (model.life().welcomed == false) {
        open(AppWindowKind::welcome);
        return;
    }
    model.greetToday();
}

void AppDelegate::attachPresenters() {
    AppModel& model = *model_;
    const AppPresenters& given = setup_.presenters;
    if (given.overlay) {
        model.overlay = given.overlay;
    } else {
        app::ScreenLock* lock = screenLock_;
        overlay_ = BreakOverlayController::live(model, resources(), [lock] {
            if (lock != nullptr) lock->lockNow();
        });
        model.overlay = overlay_.get();
    }
    if (!given.headsUp || !given.countdown || !given.toasts) notes_ = makeFloatingNotes(model, setup_.clock);
    model.headsUp = given.headsUp ? given.headsUp : notes_->headsUp.get();
    model.countdown = given.countdown ? given.countdown : notes_->countdown.get();
    model.toasts = given.toasts ? given.toasts : notes_->toasts.get();
    if (given.statusItem) {
        model.statusItem = given.statusItem;
    } else {
        statusItem_ = makeStatusItem(model, resources());
        statusItem_->openWindow = [this](AppWindowKind kind) { open(kind); };
        statusItem_->openCollage = [this](Recap::Period period, Time date) { openCollage(period, date); };
        statusItem_->quit = [this] { quitRequested(); };
        statusItem_->openLegal = [this](Legal::Page page) { windowAs<LegalPageWindow>().show(page); };
        model.statusItem = statusItem_.get();
    }
}

void AppDelegate::detachPresenters() {
    if (model_) model_->detachPresenters();
    statusItem_.reset();
    notes_.reset();
    overlay_.reset();
}

void AppDelegate::tick() {
    if (!model_) return;
    model_->tick();
    const double delay = model_->nextTickDelay();
    if (delay != AppModel::tickInterval) timer_->fireNextAfter(delay);
}

bool AppDelegate::actOn(const std::vector<std::string>& options) {
    AppModel& model = *model_;
    const auto asked = [&](StartOption option) { return asks(options, option); };
    bool acted = false;
    if (asked(StartOption::demoBreak)) {
        const Time now = clock_();
        model.setNow(now);
        model.handle(model.engine().startPreview(demoBreakLength, now));
        acted = true;
    }
    // The crew is a page of the settings: one window for both.
    if (asked(StartOption::openCollage)) {
        openCollage(Recap::Period::week, clock_());
        acted = true;
    } else if (asked(StartOption::openSettings)) {
        open(AppWindowKind::settings);
        acted = true;
    }
    if (asked(StartOption::enableLaunchAtLogin)) {
        if (loginItem_ != nullptr) model.setLoginItemError(loginItem_->set(true));
        acted = true;
    }
    return acted;
}

void AppDelegate::actOnStartOptions() {
    AppModel& model = *model_;
    actOn(setup_.arguments);
    // The scripted review: its data folder was checked before the launch.
    if (e2e::asksForReview(setup_.arguments)) {
        review_ = std::make_unique<e2e::ReviewScenario>(
            e2e::ReviewApp{.model = &model,
                           .clock = clock_,
                           .showSettings = [this] { open(AppWindowKind::settings); },
                           .terminate = [this] { quitRequested(); }},
            e2e::reviewFolder(setup_.arguments), std::make_shared<platform::GLibScheduler>(), setup_.clock.monotonic);
        review_->start();
    }
}

bool AppDelegate::onBreak() const {
    if (!model_) return false;
    const auto* onBreak = std::get_if<phase::OnBreak>(&model_->phase());
    return onBreak != nullptr && !onBreak->activeBreak.isPreview();
}

void AppDelegate::reopen() {
    if (model_ && model_->life().welcomed == false) open(AppWindowKind::welcome);
    else if (model_) open(AppWindowKind::settings);
}

void AppDelegate::releaseRetired() {
    // Not called from inside a window's close: the retired ones can go.
    for (auto& pageWindow : windows_) pageWindow->releaseRetired();
}

void AppDelegate::openCollage(Recap::Period period, Time date) {
    if (!model_) return;
    open(AppWindowKind::settings);
    model_->setSettingsTurn(SettingsTurn{SettingsPage::plumi, std::nullopt, CrewAnchor{period, date}, Uuid::random()});
}

void AppDelegate::checkForTray() {
    if (!model_ || hasTray()) return;
    // Once per run: nothing else tells the user where the app went.
    postToast("Plumi has no menu bar here", "Start Tamboro again to open its menu.");
}

void AppDelegate::anotherCopyStarted(const std::vector<std::string>& options) {
    if (!model_) return;
    if (actOn(options)) return;
    // Without a tray "up in the menu bar" would be untrue, and the popover's
    // commands would have no way in: it opens as a window of its own.
    if (!hasTray()) {
        if (model_->life().welcomed == false || !statusItem_) reopen();
        else statusItem_->showAsWindow();
        return;
    }
    postToast("Plumi's already here", "It's up in the menu bar.");
}

void AppDelegate::postToast(const std::string& title, const std::string& subtitle) {
    model_->showToast(Toast::reading(title, subtitle, PlumiMood::peek, true));
}

void AppDelegate::quitRequested() {
    platform::endAttachedSheets();
    if (setup_.terminate) setup_.terminate();
}

void AppDelegate::shutDown() {
    if (terminated_ || !model_) return;
    terminated_ = true;
    // The display can go while the launch is still under way.
    if (timer_) timer_->stop();
    AppModel& model = *model_;
    model.storage().save(model.engine().snapshot(clock_()));
    model.storage().save(model.life());
    model.detector().stopCaptureLog();
}

}  // namespace plumi
