#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "Platform/Shell/AppPresence.hpp"
#include "Platform/Shell/AppWindow.hpp"
#include "Platform/Shell/BusSignal.hpp"
#include "Platform/Shell/MenuBarModel.hpp"
#include "Platform/Shell/TickTimer.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Clock.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/App/AppWindows.hpp"
#include "Tamboro/Shell/PageWindow.hpp"
#include "Tamboro/Shell/Windows/WindowServices.hpp"

namespace plumi::platform {
class ViewArea;
class ViewResources;
}  // namespace plumi::platform

namespace plumi::platform {
class GLibScheduler;
class SystemLookWatch;
}  // namespace plumi::platform

namespace plumi::e2e {
class ReviewScenario;
}

namespace plumi {

class BreakOverlayController;
struct FloatingNotes;
class StatusItem;

// The presenters the model drives. Those the shell leaves empty are the
// app's own (break screen, floating notes, status item), which the delegate
// makes at launch and owns; given ones are the caller's.
struct AppPresenters {
    StatusItemController* statusItem = nullptr;
    HeadsUpController* headsUp = nullptr;
    BreakScreenPresenting* overlay = nullptr;
    ToastController* toasts = nullptr;
    CountdownController* countdown = nullptr;
};

// The application's delegate: builds the app model over the data folder at
// launch, attaches the presenters, runs the tick, answers a second copy on
// the same folder, acts on the start options, and owns the app's windows
// (one for each row of `windowRows()`), switching the app between a
// menu-bar accessory and a regular app as they open and close.
class AppDelegate {
public:
    struct Setup {
        // The process's arguments; the start options are read from them.
        std::vector<std::string> arguments;
        // The data folder, standardized; the second-copy signal names it.
        std::filesystem::path dataFolder;
        // The services the model runs on; empty ones are inert.
        AppModel::Services services;
        AppPresenters presenters;
        // Asks the application to terminate (the loop stops after the
        // final saves).
        std::function<void()> terminate;
        // Whether the desktop shows the menu-bar item anywhere; empty: it does.
        std::function<bool()> hasTray;
        // The process's clock, which the entry makes from the system's and
        // a test gives its own. The model runs on its wall clock unless the
        // services bring their own.
        Clock clock;
        // Whether the launch starts listening for second starts; false when
        // the process listens from before it showed itself and hands them on.
        bool listensForSecondCopy = true;
    };

    // How long after the launch the tray is looked for: a panel started
    // with the same login may come up a moment after the app.
    static constexpr double trayCheckDelay = 5;
    // Seconds after the launch when the start's freed memory goes back.
    static constexpr double startSettles = 10;

    AppDelegate(platform::AppPresence& presence, Setup setup);
    ~AppDelegate();
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // The menu bar the app's windows show; set before the launch.
    void installMenu(platform::MenuBarModel menu) { menu_ = std::move(menu); }

    // The launch: model, presenters, tick, second-copy listener, start
    // options, then the welcome or the day's greeting.
    void launch();
    // Opening the app again while it runs: the welcome while the user is not
    // welcomed, else the settings.
    void reopen();
    // The system's quit request (a quit signal): ends sheets and terminates,
    // during a break too.
    void quitRequested();
    // The final saves: engine snapshot and mascot life; the capture-log
    // reader stops. Runs once, after the loop stopped.
    void shutDown();

    // Opens the settings at the crew of the week or month of `date`.
    void openCollage(Recap::Period period, Time date);

    // A second start on this folder, with its start options: each is done
    // here as at a start ("--e2e-review" excepted: the review runs only in
    // a copy of its own); without one, the second copy's toast, by the rule
    // of the model's toasts, or, on a desktop without a tray, the popover
    // as a window of its own (the welcome while the user is not welcomed).
    void anotherCopyStarted(const std::vector<std::string>& options = {});

    // True while a break that is not a preview runs; false before launch.
    bool onBreak() const;

    // Opens a window the way the app's menus do.
    void open(AppWindowKind kind) { windowOf(kind).open(); }

    AppModel* model() { return model_.get(); }
    // A window and the area that shows its page; none while it is closed.
    platform::AppWindow* window(AppWindowKind kind) const { return windowOf(kind).window(); }
    platform::ViewArea* area(AppWindowKind kind) const { return windowOf(kind).area(); }
    // A window of the table as its own type (`SettingsPageWindow` and the
    // others of `windowRows()`).
    template <class Window>
    Window& windowAs() const {
        return services_.windowAs<Window>();
    }
    bool listensForSecondCopy() const { return anotherCopy_ && anotherCopy_->listening(); }

    static constexpr double demoBreakLength = 12;

private:
    PageWindow& windowOf(AppWindowKind kind) const { return *windows_[static_cast<std::size_t>(kind)]; }
    void attachPresenters();
    void detachPresenters();
    void releaseRetired();
    platform::ViewResources& resources();
    void actOnStartOptions();
    // Does what the start options ask (demo break, settings or crew, open
    // at login); false when none of them was given.
    bool actOn(const std::vector<std::string>& options);
    void checkForTray();
    bool hasTray() const { return !setup_.hasTray || setup_.hasTray(); }
    void postToast(const std::string& title, const std::string& subtitle);
    void tick();
    void applyAppearance(Appearance appearance);

    platform::AppPresence& presence_;
    Setup setup_;
    AppModel::Clock clock_;
    app::LoginItem* loginItem_ = nullptr;    // the model's, for the start option
    app::ScreenLock* screenLock_ = nullptr;  // the model's, for the break screen's lock button
    std::unique_ptr<platform::ViewResources> resources_;
    platform::MenuBarModel menu_;
    std::unique_ptr<AppModel> model_;
    // What the windows make their pages from.
    WindowServices services_;
    // The app's own presenters; they watch the model and go before it.
    std::unique_ptr<BreakOverlayController> overlay_;
    std::unique_ptr<FloatingNotes> notes_;
    std::unique_ptr<StatusItem> statusItem_;
    // One for each row of the window table, in its order.
    std::array<std::unique_ptr<PageWindow>, static_cast<std::size_t>(AppWindowKind::count)> windows_;
    // Work that must wait until the code that asked for it has returned.
    std::unique_ptr<platform::GLibScheduler> later_;
    std::unique_ptr<platform::BusSignalListener> anotherCopy_;
    std::unique_ptr<platform::TickTimer> timer_;
    std::unique_ptr<platform::SystemLookWatch> systemLook_;
    // The end-to-end review of "--e2e-review"; it drives the model and goes first.
    std::unique_ptr<e2e::ReviewScenario> review_;
    bool terminated_ = false;
};

}  // namespace plumi
