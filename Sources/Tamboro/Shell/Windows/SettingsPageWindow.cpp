/*
 * Runs the settings window and what opens from it: the crew page, its share sheet and the app
 * picker. Each opening builds a visit, which owns the settings view and, once that view asks for
 * the crew, the collage. The view reaches back through callbacks for sounds, apps and the crew,
 * while the scheduler drives the collage's idle movement. The share export and its presenter
 * belong to the window object, so they can serve several visits.
 */
#include "Tamboro/Shell/Windows/SettingsPageWindow.hpp"

#include "Platform/Host/ViewArea.hpp"
#include "Platform/Shell/DesktopApps.hpp"
#include "Platform/Shell/GLibScheduler.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Tamboro/System/Processes/DesktopEntries.hpp"
#include "Tamboro/UI/Crew/CollageView.hpp"
#include "Tamboro/UI/Crew/ShareExport.hpp"
#include "Tamboro/UI/Crew/SharePresenter.hpp"
#include "Tamboro/UI/Settings/AppPickerWindow.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi {

namespace {

// How often the crew's Plumis stir on their own.
constexpr double ambientInterval = 4;

}  // namespace

// One opening of the window. Callbacks hold it by plain pointer, so whatever may run later goes
// through `alive`.
struct SettingsPageWindow::Visit : WindowPage {
    std::unique_ptr<CollageView> collage;
    std::optional<CrewAnchor> collageAnchor;
    std::unique_ptr<settingsui::SettingsWindow> window;
    bool open = true;
    // Declared last, so it is destroyed before the window and collage that guarded tasks reach.
    LifetimeGuard alive;
};

SettingsPageWindow::SettingsPageWindow(WindowServices& services, Life life) : PageWindow(services, life) {}

// Defined here because the owned pointers need the complete types, which the header only declares.
SettingsPageWindow::~SettingsPageWindow() = default;

void SettingsPageWindow::open() {
    // makeVisit dereferences the model, so no page is made without one.
    if (!services_.model) return;
    show("Tamboro settings", [this] { return makeVisit(); });
}

SettingsPageWindow::Visit* SettingsPageWindow::visit() const { return page<Visit>(); }

settingsui::SettingsWindow* SettingsPageWindow::view() const { return visit() ? visit()->window.get() : nullptr; }

std::unique_ptr<WindowPage> SettingsPageWindow::makeVisit() {
    auto visit = std::make_unique<Visit>();
    Visit* v = visit.get();
    settingsui::SettingsWindowServices services;
    services.scheduler = services_.scheduler;
    services.loginItem = services_.loginItem;
    // The player may be absent; the volume sample is then silent.
    app::SoundPlayer* sounds = services_.sounds;
    services.playSample = [sounds](double volume) {
        if (sounds != nullptr) sounds->play(app::SoundPlayer::Cue::breakEnd, volume);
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
    // The collage is made only when the settings view first asks for this slot.
    services.crew = [this, v](std::optional<CrewAnchor> anchor) { return crewSlot(*v, anchor); };
    v->window = std::make_unique<settingsui::SettingsWindow>(*services_.model, std::move(services));

    v->area = std::make_unique<platform::ViewArea>([v] { return v->window->view(); }, services_.resources());
    v->area->setSize({settingsui::SettingsWindow::width, settingsui::SettingsWindow::minHeight});
    v->area->setEnvironment(services_.environment());
    v->area->setKeyHandler([v](const platform::KeyEvent& key) { return v->window->key(key); });
    scheduleAmbient(*v);
    return visit;
}

void SettingsPageWindow::closing() {
    // Each opening after a close starts from a fresh settings view.
    ++visitCount_;
    // The share sheet is closed but its presenter kept for the next visit, while the picker is
    // destroyed outright.
    if (share_) share_->close();
    appPicker_.reset();
    // Ends the ambient chain: the next tick finds the flag false and schedules no other.
    if (Visit* v = visit()) v->open = false;
}

// The share export is left alone here, so it outlasts the presenter that points to it.
void SettingsPageWindow::ending() {
    share_.reset();
    appPicker_.reset();
}

platform::View SettingsPageWindow::crewSlot(Visit& visit, std::optional<CrewAnchor> anchor) {
    // A new deep link (another week or month) makes a new crew page; the
    // same one keeps its state.
    if (!visit.collage || (anchor && anchor != visit.collageAnchor)) {
        // Without an anchor the crew opens at the current week.
        const CrewAnchor at = anchor.value_or(CrewAnchor{Recap::Period::week, services_.clock()});
        visit.collage = std::make_unique<CollageView>(*services_.model, at.period, at.date);
        // Stores the request, not the default used for it. After a first call with none, a call
        // for a given week differs and rebuilds the collage; repeating that week, or passing none
        // again, keeps it.
        visit.collageAnchor = anchor;
        Visit* v = &visit;
        visit.collage->setOnChange([v] {
            if (v->area) v->area->invalidate();
        });
        // Held weakly, so the collage does not keep the scheduler alive; once it is gone, delayed
        // tasks are dropped.
        std::weak_ptr<Scheduler> scheduler = services_.scheduler;
        visit.collage->setDelay([v, scheduler](double seconds, std::function<void()> task) {
            if (auto s = scheduler.lock()) s->after(seconds, v->alive.guard(std::move(task)));
        });
        visit.collage->setReduceMotion(platform::SystemLook::current().reduceMotion);
        visit.collage->setShareHandler([this](const Recap& recap) { presentShare(recap); });
        // Comes last, so anything it starts finds the handlers and the delay in place.
        visit.collage->appeared();
    }
    return visit.collage->view();
}

void SettingsPageWindow::presentShare(const Recap& recap) {
    AppModel* model = services_.model;
    if (!model || !window()) return;
    if (!shareExport_) {
        // Made at the first share and reused by later ones.
        shareExport_ = std::make_unique<ShareExport>(
            ShareExport::Options{.now = services_.clock, .calendar = model->calendar()});
    }
    if (!share_) {
        // The presenter gets a plain pointer to the export. The class declares the export first,
        // so it is destroyed after the presenter.
        share_ = std::make_unique<SharePresenter>(
            SharePresenter::Setup{.exporter = shareExport_.get(),
                                  .scheduler = std::make_shared<platform::GLibScheduler>(),
                                  .clock = services_.clock,
                                  .calendar = model->calendar(),
                                  .resources = &services_.resources(),
                                  .environment = services_.environment()});
    }
    share_->present(window()->window(), recap);
}

void SettingsPageWindow::scheduleAmbient(Visit& visit) {
    if (!services_.scheduler) return;
    Visit* v = &visit;
    // Each tick books the next, so they fall about 4, 8 and 12 seconds after the page is made. A
    // tick without a collage still books another, so a crew page opened later starts moving too.
    services_.scheduler->after(ambientInterval, visit.alive.guard([this, v] {
        if (!v->open) return;
        if (v->collage) v->collage->ambientTick(v->collage->recap());
        scheduleAmbient(*v);
    }));
}

void SettingsPageWindow::chooseApps(std::function<void(std::vector<std::string>)> chosen) {
    if (!services_.model) return;
    // One picker at a time; the one before may still be closing.
    appPicker_.reset();
    // The assignment alone would build the new picker before destroying the old one, hence the
    // reset above.
    appPicker_ = std::make_unique<settingsui::AppPickerWindow>(
        window() ? window()->window() : nullptr, settingsui::pickableApps(DesktopEntries::forSession()),
        services_.resources(), services_.environment(), std::move(chosen));
}

}  // namespace plumi
