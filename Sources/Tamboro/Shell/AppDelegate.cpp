#include "Tamboro/Shell/AppDelegate.hpp"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "PlumiCore/Foundation/EnumRows.hpp"
#include "Platform/Shell/Appearance.hpp"
#include "Platform/Shell/AttachedSheets.hpp"
#include "Platform/Shell/GLibScheduler.hpp"
#include "Platform/SystemLook/SystemLookWatch.hpp"
#include "Platform/Host/ViewArea.hpp"
#include "Platform/Shell/FreedMemory.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Platform/View/ViewResources.hpp"
#include "PlumiCore/Storage/DataFolderLock.hpp"
#include "Tamboro/Plumi/PlumiView.hpp"
#include "Tamboro/Plumi/WindowSightGtk.hpp"
#include "Tamboro/UI/BreakScreen/BreakOverlayController.hpp"
#include "Platform/Shell/DesktopApps.hpp"
#include "Tamboro/UI/Crew/ShareExport.hpp"
#include "Tamboro/UI/Crew/CollageView.hpp"
#include "Tamboro/UI/Crew/SharePresenter.hpp"
#include "Tamboro/UI/Design/AppearanceEnvironment.hpp"
#include "Tamboro/UI/Legal/LegalView.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/MenuBar/LinuxStatusItem.hpp"
#include "Tamboro/UI/Notes/FloatingNotes.hpp"
#include "Tamboro/System/Processes/DesktopEntries.hpp"
#include "Tamboro/UI/Settings/AppPickerWindow.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"
#include "Tamboro/UI/Welcome/WelcomeView.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewScenario.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewText.hpp"
#include "Tamboro/Tools/StartOptions.hpp"

namespace plumi {

namespace {

// How often the crew's Plumis stir on their own.
constexpr double ambientInterval = 4;

std::string legalTitle(Legal::Page page) { return "Tamboro \u00B7 " + Legal::document(page).title; }

// What the app's views start from: the desktop's look, with the colour
// scheme the user chose over the desktop's.
platform::Environment viewEnvironment(Appearance appearance) { return appearanceEnvironment(appearance); }

}  // namespace

// The app's page windows, one row each, in the order of `AppWindowKind`;
// where the menus offer each is its row in `windowMenus()`. The settings
// window is kept between visits (it remembers where the user put it); each
// visit is a page of its own. The welcome and legal windows go when they
// close.
struct AppDelegate::WindowRow {
    AppWindowKind kind;
    PageWindow::Life life;
    // How the app's menus open it.
    void (AppDelegate::*open)();
    // What its close does before the page is retired; nothing when null.
    void (AppDelegate::*closing)();
};

std::span<const AppDelegate::WindowRow> AppDelegate::windowRows() {
    static constexpr WindowRow rows[] = {
        {.kind = AppWindowKind::settings,
         .life = PageWindow::Life::kept,
         .open = &AppDelegate::showSettings,
         .closing = &AppDelegate::settingsClosing},
        {.kind = AppWindowKind::welcome,
         .life = PageWindow::Life::oneShowing,
         .open = &AppDelegate::showWelcome,
         .closing = &AppDelegate::welcomeClosing},
        {.kind = AppWindowKind::legal,
         .life = PageWindow::Life::oneShowing,
         .open = &AppDelegate::showFirstLegalPage,
         .closing = nullptr},
    };
    // A kind finds its row and its window by place.
    static_assert(rowsFollowTheEnum(rows, &WindowRow::kind), "each AppWindowKind has its row, in the enum's order");
    return rows;
}

struct AppDelegate::SettingsVisit : WindowPage {
    std::unique_ptr<CollageView> collage;
    std::optional<CrewAnchor> collageAnchor;
    std::unique_ptr<settingsui::SettingsWindow> window;
    bool open = true;
    LifetimeGuard alive;
};

struct AppDelegate::WelcomePage : WindowPage {
    std::unique_ptr<WelcomeView> view;
};

struct AppDelegate::LegalPage : WindowPage {
    std::unique_ptr<LegalView> view;
};

AppDelegate::AppDelegate(platform::AppPresence& presence, Setup setup)
    : presence_(presence), setup_(std::move(setup)), later_(std::make_unique<platform::GLibScheduler>()) {
    if (!setup_.clock.wall) setup_.clock = platform::systemClock();
    for (const WindowRow& row : windowRows()) {
        auto& made = windows_[static_cast<std::size_t>(row.kind)];
        made = std::make_unique<PageWindow>(presence_, menu_, row.life);
        if (row.closing) made->closing = [this, closing = row.closing] { (this->*closing)(); };
    }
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
    share_.reset();
    appPicker_.reset();
    later_.reset();
    timer_.reset();
    anotherCopy_.reset();
    for (auto& pageWindow : windows_) pageWindow->dropPages();
    detachPresenters();
    model_.reset();
}

platform::ViewResources& AppDelegate::resources() {
    if (!resources_) {
        resources_ = std::make_unique<platform::ViewResources>();
        resources_->setClock(setup_.clock);
    }
    return *resources_;
}

AppDelegate::SettingsVisit* AppDelegate::visit() const {
    return windowOf(AppWindowKind::settings).page<SettingsVisit>();
}
settingsui::SettingsWindow* AppDelegate::settingsView() { return visit() ? visit()->window.get() : nullptr; }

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
    sounds_ = services.sounds.get();
    screenLock_ = services.screenLock.get();
    scheduler_ = services.scheduler;
    model_ = std::make_unique<AppModel>(Storage(setup_.dataFolder), std::move(services));
    AppModel& model = *model_;
    clock_ = model.clock();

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
        showWelcome();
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
        statusItem_->openLegal = [this](Legal::Page page) { showLegal(page); };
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
        showSettings();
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
                           .showSettings = [this] { showSettings(); },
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
    if (model_ && model_->life().welcomed == false) showWelcome();
    else if (model_) showSettings();
}

void AppDelegate::releaseRetired() {
    // Not called from inside a window's close: the retired ones can go.
    for (auto& pageWindow : windows_) pageWindow->releaseRetired();
}

void AppDelegate::open(AppWindowKind kind) { (this->*windowRows()[static_cast<std::size_t>(kind)].open)(); }

void AppDelegate::show(AppWindowKind kind, const std::string& title, const PageWindow::MakePage& make) {
    releaseRetired();
    windowOf(kind).show(title, make);
}

void AppDelegate::showSettings() {
    if (!model_) return;
    show(AppWindowKind::settings, "Tamboro settings", [this] { return makeSettingsVisit(); });
}

std::unique_ptr<WindowPage> AppDelegate::makeSettingsVisit() {
    auto visit = std::make_unique<SettingsVisit>();
    SettingsVisit* v = visit.get();
    settingsui::SettingsWindowServices services;
    services.scheduler = scheduler_;
    services.loginItem = loginItem_;
    services.playSample = [this](double volume) {
        if (sounds_ != nullptr) sounds_->play(app::SoundPlayer::Cue::breakEnd, volume);
    };
    services.chooseApps = [this](std::function<void(std::vector<std::string>)> chosen) {
        chooseApps(std::move(chosen));
    };
    services.findApp = [](const std::string& entry) { return platform::findDesktopApp(entry, 48); };
    // The window watches the model itself and asks for a drawing only when
    // a change shows in it.
    services.invalidate = [v] {
        if (v->area) v->area->invalidate();
    };
    services.crew = [this, v](std::optional<CrewAnchor> anchor) { return crewSlot(*v, anchor); };
    v->window = std::make_unique<settingsui::SettingsWindow>(*model_, std::move(services));

    v->area = std::make_unique<platform::ViewArea>([v] { return v->window->view(); }, resources());
    v->area->setSize({settingsui::SettingsWindow::width, settingsui::SettingsWindow::minHeight});
    v->area->setEnvironment(viewEnvironment(model_->settings().appearance));
    v->area->setKeyHandler([v](const platform::KeyEvent& key) { return v->window->key(key); });
    scheduleAmbient(*v);
    return visit;
}

void AppDelegate::settingsClosing() {
    // Each opening after a close starts from a fresh settings view.
    ++settingsVisit_;
    if (share_) share_->close();
    appPicker_.reset();
    if (SettingsVisit* v = visit()) v->open = false;
}

platform::View AppDelegate::crewSlot(SettingsVisit& visit, std::optional<CrewAnchor> anchor) {
    // A new deep link (another week or month) makes a new crew page; the
    // same one keeps its state.
    if (!visit.collage || (anchor && anchor != visit.collageAnchor)) {
        const CrewAnchor at = anchor.value_or(CrewAnchor{Recap::Period::week, clock_()});
        visit.collage = std::make_unique<CollageView>(*model_, at.period, at.date);
        visit.collageAnchor = anchor;
        SettingsVisit* v = &visit;
        visit.collage->setOnChange([v] {
            if (v->area) v->area->invalidate();
        });
        std::weak_ptr<Scheduler> scheduler = scheduler_;
        visit.collage->setDelay([v, scheduler](double seconds, std::function<void()> task) {
            if (auto s = scheduler.lock()) s->after(seconds, v->alive.guard(std::move(task)));
        });
        visit.collage->setReduceMotion(platform::SystemLook::current().reduceMotion);
        visit.collage->setShareHandler([this](const Recap& recap) { presentShare(recap); });
        visit.collage->appeared();
    }
    return visit.collage->view();
}

void AppDelegate::presentShare(const Recap& recap) {
    platform::AppWindow* settings = settingsWindow();
    if (!model_ || !settings) return;
    if (!shareExport_) {
        shareExport_ = std::make_unique<ShareExport>(
            ShareExport::Options{.now = clock_, .calendar = model_->calendar()});
    }
    if (!share_) {
        share_ = std::make_unique<SharePresenter>(
            SharePresenter::Setup{.exporter = shareExport_.get(),
                                  .scheduler = std::make_shared<platform::GLibScheduler>(),
                                  .clock = clock_,
                                  .calendar = model_->calendar(),
                                  .resources = &resources(),
                                  .environment = viewEnvironment(model_->settings().appearance)});
    }
    share_->present(settings->window(), recap);
}

void AppDelegate::scheduleAmbient(SettingsVisit& visit) {
    if (!scheduler_) return;
    SettingsVisit* v = &visit;
    scheduler_->after(ambientInterval, visit.alive.guard([this, v] {
        if (!v->open) return;
        if (v->collage) v->collage->ambientTick(v->collage->recap());
        scheduleAmbient(*v);
    }));
}

void AppDelegate::chooseApps(std::function<void(std::vector<std::string>)> chosen) {
    if (!model_) return;
    // One picker at a time; the one before may still be closing.
    appPicker_.reset();
    appPicker_ = std::make_unique<settingsui::AppPickerWindow>(
        settingsWindow() ? settingsWindow()->window() : nullptr, settingsui::pickableApps(DesktopEntries::forSession()),
        resources(), viewEnvironment(model_->settings().appearance), std::move(chosen));
}

void AppDelegate::showWelcome() {
    if (!model_) return;
    show(AppWindowKind::welcome, "Welcome to Tamboro", [this] { return makeWelcomePage(); });
}

std::unique_ptr<WindowPage> AppDelegate::makeWelcomePage() {
    auto page = std::make_unique<WelcomePage>();
    WelcomePage* p = page.get();
    page->view = std::make_unique<WelcomeView>(*model_, false, [this](bool started) { welcomeDone(started); });
    page->view->mascot = std::make_shared<PlumiViewState>(clock_);
    page->view->changed = [this, p] { sizeWelcome(*p); };
    page->view->openLegal = [this](Legal::Page legal) { showLegal(legal); };
    page->area = std::make_unique<platform::ViewArea>([p] { return p->view->body(); }, resources());
    page->area->setEnvironment(viewEnvironment(model_->settings().appearance));
    page->area->setKeyHandler([p](const platform::KeyEvent& key) { return p->view->handleKey(key); });
    sizeWelcome(*page);
    return page;
}

void AppDelegate::sizeWelcome(WelcomePage& page) {
    // The page's own height at its width: unfolding the rhythm grows the window.
    const platform::Environment env = viewEnvironment(model_->settings().appearance);
    const platform::Size size = fittingSize(page.view->body(), resources(), env, WelcomeView::width, clock_());
    page.area->setSize(size);
    page.area->invalidate();
}

void AppDelegate::welcomeDone(bool started) {
    // Runs inside the page's own button: the window closes now, the page is
    // released later.
    windowOf(AppWindowKind::welcome).close();
    if (!started) later_->after(0, [this] { showSettings(); });
}

void AppDelegate::showLegal(Legal::Page page) {
    releaseRetired();
    // Another document is a new window: the one open closes first.
    PageWindow& legal = windowOf(AppWindowKind::legal);
    legal.close();
    legal.show(legalTitle(page), [this, page] { return makeLegalPage(page); });
}

void AppDelegate::showFirstLegalPage() { showLegal(Legal::allPages.front()); }

std::unique_ptr<WindowPage> AppDelegate::makeLegalPage(Legal::Page page) {
    auto content = std::make_unique<LegalPage>();
    LegalPage* l = content.get();
    content->view = std::make_unique<LegalView>(page);
    content->view->changed = [this, l] {
        if (l->area) l->area->invalidate();
        // The title follows the page the switcher shows.
        const PageWindow& legal = windowOf(AppWindowKind::legal);
        if (legal.window() && legal.page<LegalPage>() == l) legal.window()->setTitle(legalTitle(l->view->page()));
    };
    content->area = std::make_unique<platform::ViewArea>([l] { return l->view->body(); }, resources());
    content->area->setSize({LegalView::width, LegalView::height});
    content->area->setEnvironment(viewEnvironment(model_ ? model_->settings().appearance : Appearance::system));
    content->area->setScrollHandler([this, l](double, double dy) { l->view->scroll(dy, resources()); });
    content->area->setKeyHandler([this, l](const platform::KeyEvent& key) { return l->view->key(key, resources()); });
    // The page scrolls by the keys whatever control has the focus.
    content->area->setKeyInterceptor(
        [this, l](const platform::KeyEvent& key) { return l->view->scrollKey(key, resources()); });
    return content;
}

void AppDelegate::openCollage(Recap::Period period, Time date) {
    if (!model_) return;
    showSettings();
    model_->setSettingsTurn(SettingsTurn{SettingsPage::plumi, std::nullopt, CrewAnchor{period, date}, Uuid::random()});
}

void AppDelegate::welcomeClosing() {
    // Closed without finishing: welcomed all the same, with no rhythm, the
    // login choice as it stands and the engine left stopped.
    if (model_ && model_->life().welcomed == false)
        model_->completeWelcome(std::nullopt, loginItem_ != nullptr && loginItem_->isEnabled(), false);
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
