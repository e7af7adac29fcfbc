// The delegate over a real app model on a private data folder: the first
// launch, the windows, the start options, the second copy's toast, the break
// rule of the menu and the final saves.

#include <fstream>

#include "GtkTesting.hpp"
#include "Platform/Shell/BusSignal.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "PlumiCore/Storage/DataFolderLock.hpp"
#include "ShownView.hpp"
#include "Tamboro/Shell/AppDelegate.hpp"
#include "Tamboro/Shell/Windows/LegalPageWindow.hpp"
#include "Tamboro/Shell/Windows/SettingsPageWindow.hpp"
#include "Tamboro/System/Sound/CuePlayer.hpp"
#include "Tamboro/App/MainMenu.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

using namespace plumi;
using namespace shelltest;

namespace {

// Keeps a copy of each toast in the order shown, so a test can check both how many came and what
// they said. A launch on a welcomed life adds the day's greeting here, which is why tests clear
// the list before they act.
struct RecordedToasts final : ToastController {
    std::vector<Toast> shown;
    void show(const Toast& toast) override { shown.push_back(toast); }
    void updateSharing() override {}
};

// Sees the screen captured (or not) at every poll.
struct CaptureDetector final : app::SmartPauseDetector {
    // Set by a test before launch() when it matters, since the first tick already reads it. poll()
    // reports no activity, so this status is the detector's only influence on the app.
    DetectorStatus seen;
    std::optional<SmartActivity> poll(const PlumiSettings&) override { return std::nullopt; }
    void refreshDictation(const PlumiSettings&) override {}
    const DetectorStatus& status() const override { return seen; }
    bool ignoreCurrentCapture() const override { return false; }
    void setIgnoreCurrentCapture(bool) override {}
    void setCaptureChangeHandler(std::function<void()>) override {}
    void startCaptureLog() override {}
    // Counted rather than flagged, so the shutdown test can tell one stop from two.
    void stopCaptureLog() override { ++stops; }
    std::optional<std::vector<std::string>> latestCapturers() const override { return std::nullopt; }
    int stops = 0;
};

// A login item held in memory. With a refusal set, set() leaves the state as it was and returns
// the message; without one it takes the new state and returns nothing, which stands for success.
struct EnabledLogin final : app::LoginItem {
    bool enabled = false;
    std::optional<std::string> refusal;
    bool isEnabled() const override { return enabled; }
    bool canRegister() const override { return true; }
    std::optional<std::string> set(bool on) override {
        if (!refusal) enabled = on;
        return refusal;
    }
};

// Stands in for the sound server: keeps each cue it was asked to play.
struct HeardSounds final : SoundOutput {
    std::vector<std::pair<std::vector<std::uint8_t>, float>> started;
    std::unique_ptr<PlayingSound> start(const std::vector<std::uint8_t>& wav, float volume) override {
        started.emplace_back(wav, volume);
        // Nothing plays, so there is no playing sound to hand back; the recorded bytes and volume
        // are what the tests read.
        return nullptr;
    }
};

// A delegate as the entry makes it, on its own folder.
struct Launched {
    // The order of these members matters, as they are destroyed from the last to the first. The
    // menu goes before the delegate its closures call, and the delegate before the toasts it was
    // given a pointer to and the folder it works on.
    TemporaryFolder folder;
    platform::AppPresence presence;
    RecordedToasts toasts;
    // Raised by the delegate's own quit callback and by the menu's, so one number shows whether
    // either path ended the app.
    int terminations = 0;
    // This pointer and the two below do not own their objects: the services do, once handed over.
    // The tests rely on them staying valid after shutDown(), where the stops are still read.
    CaptureDetector* detector = nullptr;
    EnabledLogin* login = nullptr;
    HeardSounds* heard = nullptr;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<MainMenu> menu;

    // Builds everything but does not launch, so a test can still change the detector or the login
    // item first. The closures made here capture this, so the object has to stay where it was
    // constructed. A JSON argument left out writes no file, which is how a first launch finds an
    // untouched folder.
    explicit Launched(std::vector<std::string> options = {}, const std::string& settingsJson = "",
                      const std::string& lifeJson = "") {
        // The stream is a temporary: it closes at the end of the statement, so the text is on disk
        // before the delegate is made.
        if (!settingsJson.empty()) std::ofstream(folder.path() / "settings.json") << settingsJson;
        if (!lifeJson.empty()) std::ofstream(folder.path() / "plumi.json") << lifeJson;
        // The delegate takes its options in the shape of a command line, with the program's name
        // in front.
        options.insert(options.begin(), "Tamboro");
        AppModel::Services services;
        auto detectorService = std::make_unique<CaptureDetector>();
        // The address is taken before the move, because the moved-from pointer is null afterwards.
        // The login item and the sound output below follow the same order.
        detector = detectorService.get();
        services.detector = std::move(detectorService);
        auto loginService = std::make_unique<EnabledLogin>();
        login = loginService.get();
        services.loginItem = std::move(loginService);
        auto output = std::make_unique<HeardSounds>();
        heard = output.get();
        services.sounds = std::make_unique<CuePlayer>(std::move(output));
        services.scheduler = std::make_shared<ManualScheduler>();
        AppPresenters presenters;
        presenters.toasts = &toasts;
        delegate = std::make_unique<AppDelegate>(presence, AppDelegate::Setup{options,
                                                                              folder.path(),
                                                                              std::move(services),
                                                                              presenters,
                                                                              [this] { ++terminations; },
                                                                              {},
                                                                              platform::systemClock()});
        // The menu reaches the delegate only through these closures and asks about the break anew
        // at each call. It is built before the launch, so onBreak() must be able to answer while
        // there is no model.
        menu = std::make_unique<MainMenu>([this](AppWindowKind kind) { delegate->open(kind); },
                                          [this] { return delegate->onBreak(); }, [this] { ++terminations; });
        delegate->installMenu(menu->build());
    }
    void launch() { delegate->launch(); }
    // Only for use after launch(): before it there is no model to dereference.
    AppModel& model() { return *delegate->model(); }
};

// A life that has met the user, so launches greet instead of welcoming.
const std::string welcomedLife = R"({"days":{},"name":"Plumi","welcomed":true})";

}  // namespace

// With neither file in the folder, the launch takes the user for a new one. The test then follows
// the welcome to its closing, which must mark the life as welcomed without starting breaks or
// saving a setting.
TEST(AppDelegate, AFirstLaunchWelcomesAndClosingTheWelcomeLeavesBreaksOff) {
    SHELL_NEEDS_GTK();
    Launched app;
    app.launch();
    // The life is saved by the launch itself, while the welcome is still open.
    EXPECT_TRUE(std::filesystem::exists(app.folder.path() / "plumi.json"));
    ASSERT_NE(app.delegate->window(AppWindowKind::welcome), nullptr);
    EXPECT_STREQ(gtk_window_get_title(app.delegate->window(AppWindowKind::welcome)->window()), "Welcome to Tamboro");
    EXPECT_TRUE(app.delegate->window(AppWindowKind::welcome)->shown());
    EXPECT_EQ(app.presence.policy(), platform::ActivationPolicy::regular);
    EXPECT_TRUE(app.toasts.shown.empty()) << "no arrival toast before the welcome";
    EXPECT_TRUE(std::holds_alternative<phase::Stopped>(app.model().phase()));

    // Closing drops this window from the delegate, so it is asked for again below instead of being
    // kept in a variable.
    app.delegate->window(AppWindowKind::welcome)->close();
    EXPECT_EQ(app.delegate->window(AppWindowKind::welcome), nullptr) << "forgotten once closed";
    EXPECT_EQ(app.model().life().welcomed, true);
    EXPECT_TRUE(std::holds_alternative<phase::Stopped>(app.model().phase())) << "closing is not a start";
    // The fixture wrote no settings file here, so finding one would mean that the closing had
    // saved settings.
    EXPECT_FALSE(std::filesystem::exists(app.folder.path() / "settings.json")) << "no setting changed";
    EXPECT_EQ(app.presence.policy(), platform::ActivationPolicy::accessory);

    // Reopening once welcomed shows the settings, not the welcome again.
    app.delegate->reopen();
    EXPECT_EQ(app.delegate->window(AppWindowKind::welcome), nullptr);
    ASSERT_NE(app.delegate->window(AppWindowKind::settings), nullptr);
    EXPECT_TRUE(app.delegate->window(AppWindowKind::settings)->shown());
}

// Unlike the welcome, a closed settings window is kept and shown again. The visit count moves at
// the closing, not at the opening: it is 0 after two opens in a row and 1 after the first close.
TEST(AppDelegate, TheSettingsWindowIsMadeOnceAndEachVisitAfterAClosingIsFresh) {
    SHELL_NEEDS_GTK();
    Launched app({}, "", welcomedLife);
    app.launch();
    EXPECT_EQ(app.delegate->window(AppWindowKind::welcome), nullptr);
    EXPECT_EQ(app.presence.policy(), platform::ActivationPolicy::accessory);

    app.delegate->open(AppWindowKind::settings);
    platform::AppWindow* first = app.delegate->window(AppWindowKind::settings);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(gtk_window_get_title(first->window()), "Tamboro settings");
    app.delegate->open(AppWindowKind::settings);
    EXPECT_EQ(app.delegate->window(AppWindowKind::settings), first);
    EXPECT_EQ(app.delegate->windowAs<SettingsPageWindow>().visitCount(), 0);

    // A legal page keeps the app regular while either window is open.
    app.delegate->windowAs<LegalPageWindow>().show(Legal::Page::privacy);
    platform::AppWindow* privacy = app.delegate->window(AppWindowKind::legal);
    ASSERT_NE(privacy, nullptr);
    EXPECT_STREQ(gtk_window_get_title(privacy->window()), "Tamboro \u00B7 Privacy");
    app.delegate->windowAs<LegalPageWindow>().show(Legal::Page::license);
    // Asked for again rather than compared with the earlier pointer: the test requires a legal
    // window with the new title, not the same window object.
    EXPECT_NE(app.delegate->window(AppWindowKind::legal), nullptr);
    EXPECT_STREQ(gtk_window_get_title(app.delegate->window(AppWindowKind::legal)->window()),
                 "Tamboro \u00B7 License agreement");

    // Settings close first while the legal page stays open, so the policy must remain regular;
    // only the closing of the last window turns it back to accessory.
    first->close();
    EXPECT_EQ(app.delegate->windowAs<SettingsPageWindow>().visitCount(), 1);
    EXPECT_EQ(app.presence.policy(), platform::ActivationPolicy::regular);
    app.delegate->window(AppWindowKind::legal)->close();
    EXPECT_EQ(app.presence.policy(), platform::ActivationPolicy::accessory);

    app.delegate->open(AppWindowKind::settings);
    EXPECT_EQ(app.delegate->window(AppWindowKind::settings), first) << "the same window, reused";
    EXPECT_TRUE(first->shown());
    EXPECT_EQ(app.presence.policy(), platform::ActivationPolicy::regular);
}

TEST(AppDelegate, ASecondCopyOnThisFolderGetsItsToast) {
    SHELL_NEEDS_GTK();
    SHELL_NEEDS_BUS();
    Launched app({}, "", welcomedLife);
    app.launch();
    // Without a listener the wait below could only run out, so the test stops here with the
    // clearer reason.
    ASSERT_TRUE(app.delegate->listensForSecondCopy());
    app.toasts.shown.clear();  // the day's greeting

    const std::string name(DataFolderLock::anotherCopyStarted);
    // The signal for another folder goes first, on the same bus: had it
    // been heard, its toast would have come before this folder's.
    platform::postBusSignal(name, (app.folder.path() / "elsewhere").string());
    // Both signals carry the same name and differ only in the folder, so the folder is what the
    // listener has to go by.
    platform::postBusSignal(name, app.folder.path().string());
    ASSERT_TRUE(spinUntil([&] { return !app.toasts.shown.empty(); }));
    ASSERT_EQ(app.toasts.shown.size(), 1u);
    const Toast& toast = app.toasts.shown[0];
    EXPECT_EQ(toast.title, "Plumi's already here");
    EXPECT_EQ(toast.subtitle, "It's up in the menu bar.");
    EXPECT_EQ(toast.mood, PlumiMood::peek);
    EXPECT_EQ(toast.placement, Toast::Placement::top);
    EXPECT_TRUE(toast.closable);
    EXPECT_EQ(toast.duration, 4);
    EXPECT_FALSE(toast.action);
    EXPECT_FALSE(toast.followAlong);
}

// The toast is held back only when the setting asks for it and the screen is captured. Either one
// alone lets it through, as the second and third cases show.
TEST(AppDelegate, TheSecondCopyToastIsHiddenFromACapturedScreenWhenAsked) {
    SHELL_NEEDS_GTK();
    struct Case {
        bool hide;
        bool captured;
        bool shown;
    };
    for (const Case c : {Case{true, true, false}, Case{true, false, true}, Case{false, true, true}}) {
        // The flag is spelled out as JSON text: a true hide gives
        // {"hideRemindersFromScreenRecordings":true}.
        Launched app({}, std::string(R"({"hideRemindersFromScreenRecordings":)") + (c.hide ? "true" : "false") + "}",
                     welcomedLife);
        app.detector->seen.screenCaptured = c.captured;
        app.launch();  // the first tick polls the detector
        app.toasts.shown.clear();
        // Called directly instead of through a bus signal, so this test needs no session bus.
        app.delegate->anotherCopyStarted();
        EXPECT_EQ(app.toasts.shown.size(), c.shown ? 1u : 0u) << c.hide << c.captured;
    }
}

// Each block launches its own app on its own folder, so nothing one option leaves behind reaches
// the next.
TEST(AppDelegate, StartOptions) {
    SHELL_NEEDS_GTK();
    {
        Launched app({"--demo-break"}, "", welcomedLife);
        app.launch();
        const auto* onBreak = std::get_if<phase::OnBreak>(&app.model().phase());
        ASSERT_NE(onBreak, nullptr);
        EXPECT_TRUE(onBreak->activeBreak.isPreview());
        // The length is pinned as a number here, while the test of the running copy compares with
        // AppDelegate::demoBreakLength. A change to that constant has to be made here too.
        EXPECT_EQ(onBreak->activeBreak.duration, 12);
        // The model's phase is OnBreak all the same: onBreak() has to look at whether the break is
        // a preview, not just at the phase.
        EXPECT_FALSE(app.delegate->onBreak()) << "a preview does not lock the menu";
    }
    {
        Launched app({"--open-collage"}, "", welcomedLife);
        app.launch();
        ASSERT_NE(app.delegate->window(AppWindowKind::settings), nullptr);
        EXPECT_TRUE(app.delegate->window(AppWindowKind::settings)->shown());
        // The window's view took the turn: the Plumi page at this week's crew.
        EXPECT_FALSE(app.model().settingsTurn());
        settingsui::SettingsWindow* view = app.delegate->windowAs<SettingsPageWindow>().view();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(settingsui::shownPage(view->tab()), SettingsPage::plumi);
        EXPECT_TRUE(view->unfolded().empty()) << "no row to unfold";
        ASSERT_TRUE(view->crew());
        EXPECT_EQ(view->crew()->period, Recap::Period::week);
        // The date was taken during the launch and the clock has run on since, so the two are
        // compared with some slack instead of for equality.
        EXPECT_LT(std::abs(view->crew()->date - platform::systemClock().now()), 60);
    }
    {
        Launched app({"--open-settings", "--enable-launch-at-login"}, "", welcomedLife);
        // Has to be set before the launch, which is when the option tries to switch the login item
        // on.
        app.login->refusal = "Open at login isn't available here.";
        app.launch();
        // The refused login item must not keep the other option from being carried out.
        EXPECT_TRUE(app.delegate->window(AppWindowKind::settings) &&
                    app.delegate->window(AppWindowKind::settings)->shown());
        EXPECT_EQ(app.model().loginItemError(), std::optional<std::string>("Open at login isn't available here."));
    }
}

// A second start passes its start options on: the running copy does what
// each asks, as a start would, and greets only a start that asked nothing.
TEST(AppDelegate, ARunningCopyDoesWhatTheSecondStartAsks) {
    SHELL_NEEDS_GTK();
    SHELL_NEEDS_BUS();
    // What the options should lead to: a preview break, the settings window on screen, the login
    // item switched on, a toast.
    struct Case {
        std::vector<std::string> options;
        bool preview;
        bool settings;
        bool loginOn;
        bool toast;
    };
    const Case cases[] = {
        {{"--demo-break"}, true, false, false, false},
        {{"--enable-launch-at-login"}, false, false, true, false},
        {{"--open-settings"}, false, true, false, false},
        {{"--open-collage"}, false, true, false, false},
        {{"--demo-break", "--open-settings"}, true, true, false, false},
        {{}, false, false, false, true},
    };
    for (const Case& c : cases) {
        // Names the options in the output of a failing case; it stays empty for the plain start.
        std::string label;
        for (const auto& o : c.options) label += o + " ";
        SCOPED_TRACE(label);
        Launched app({}, "", welcomedLife);
        app.launch();
        app.toasts.shown.clear();  // the day's greeting
        platform::postBusSignal(DataFolderLock::anotherCopyStarted, app.folder.path().string(), c.options);
        // Returns at the first effect of any kind, expected or not. A wrong effect is therefore
        // caught by the checks below rather than by a timeout.
        ASSERT_TRUE(spinUntil([&] {
            const bool onPreview = std::holds_alternative<phase::OnBreak>(app.model().phase());
            const bool settingsShown = app.delegate->window(AppWindowKind::settings) &&
                                       app.delegate->window(AppWindowKind::settings)->shown();
            return onPreview || settingsShown || app.login->enabled || !app.toasts.shown.empty();
        }));
        // Time for whatever comes after the first effect: the second half of "--demo-break" with
        // "--open-settings", or a toast that should not have come.
        spinFor(0.1);
        const auto* onBreak = std::get_if<phase::OnBreak>(&app.model().phase());
        EXPECT_EQ(onBreak != nullptr && onBreak->activeBreak.isPreview(), c.preview);
        if (onBreak) {
            EXPECT_EQ(onBreak->activeBreak.duration, AppDelegate::demoBreakLength);
        }
        EXPECT_EQ(app.delegate->window(AppWindowKind::settings) != nullptr &&
                      app.delegate->window(AppWindowKind::settings)->shown(),
                  c.settings);
        EXPECT_EQ(app.login->enabled, c.loginOn);
        EXPECT_EQ(!app.toasts.shown.empty(), c.toast);
    }
}

#ifdef TAMBORO_HAVE_XTEST
// Counts the button releases GTK hands to its widgets, whatever handles them.
class ReleasesHandled {
public:
    // An emission hook sees the signal on every widget, so the count does not depend on which
    // widget gets the release or whether a handler stops it. The lookup finds the signal only once
    // the GtkWidget class is loaded, so the object is made after the launch.
    ReleasesHandled()
        : signal_(g_signal_lookup("button-release-event", GTK_TYPE_WIDGET)),
          hook_(g_signal_add_emission_hook(signal_, 0, &ReleasesHandled::seen, this, nullptr)) {}
    // The hook holds a bare pointer to this object and must be gone before it is.
    ~ReleasesHandled() { g_signal_remove_emission_hook(signal_, hook_); }
    // A copy would share the hook's id and remove it a second time, while the count went on in the
    // original alone.
    ReleasesHandled(const ReleasesHandled&) = delete;
    ReleasesHandled& operator=(const ReleasesHandled&) = delete;
    int count() const { return count_; }

private:
    static gboolean seen(GSignalInvocationHint*, guint, const GValue*, gpointer self) {
        ++static_cast<ReleasesHandled*>(self)->count_;
        // TRUE keeps the hook installed; FALSE would remove it after the first release.
        return TRUE;
    }
    // Declared before the hook because members are initialised in this order and the hook's
    // initialiser uses the signal's id.
    guint signal_;
    gulong hook_;
    int count_ = 0;
};

// A click on the welcome's mascot, as the user makes it on the screen, plays
// a poke's cue at the poke share of the volume; with poke sounds off, none.
TEST(AppDelegate, APokeOnAMascotPlaysItsCueWhilePokeSoundsAreOn) {
    SHELL_NEEDS_GTK();
    SyntheticInput user;
    NEEDS_XTEST(user);
    Launched app;
    app.launch();
    platform::ViewArea* area = app.delegate->area(AppWindowKind::welcome);
    ASSERT_NE(area, nullptr);
    // The layout exists only after the view was laid out, and the lines below dereference it and
    // the mascot's entry without asking again.
    ASSERT_TRUE(spinUntil([&] { return area->lastLayout() && area->lastLayout()->find("welcome.mascot"); }));
    const platform::Rect tile = area->lastLayout()->find("welcome.mascot")->frame;
    // Checks beforehand that a press at this point reaches a tap action, so that silence later
    // speaks of the sound and not of a missed target.
    auto hit = area->lastLayout()->controlAt(tile.center());
    ASSERT_TRUE(hit && hit->actions && hit->actions->onTap) << "the mascot takes the press";
    const auto poke = [&] {
        int x = 0, y = 0;
        // Turns the tile's middle into a point on the screen, with the origin asked for at each
        // click in case the window moved. With an origin of (100, 50) and a middle of (340.5,
        // 120), the fraction is cut and the click lands on (440, 170).
        gdk_window_get_origin(gtk_widget_get_window(area->widget()), &x, &y);
        user.click(x + static_cast<int>(tile.midX()), y + static_cast<int>(tile.midY()));
    };

    // Has no output and plays nothing: it only supplies the bytes of each cue to compare with what
    // the app's own player sent.
    CuePlayer cues(nullptr);
    // A poke may answer with any of these cues, so the test checks membership and not one
    // particular sound.
    std::set<std::vector<std::uint8_t>> pokeCues;
    for (auto cue : {app::SoundPlayer::Cue::dizzy, app::SoundPlayer::Cue::giggle, app::SoundPlayer::Cue::boop,
                     app::SoundPlayer::Cue::hello})
        pokeCues.insert(cues.wav(cue));
    ReleasesHandled releases;
    const auto pokeIsHeard = [&] {
        app.heard->started.clear();
        // Read before the click; taken afterwards, it could already include the release and the
        // wait would miss it.
        const int before = releases.count();
        poke();
        // While the mascot moves, GTK holds input back from one frame's start
        // to its paint: the poke is judged once its release was handed out.
        EXPECT_TRUE(spinUntil([&] { return releases.count() > before; }));
        // Work the release left queued runs before the verdict. Otherwise "no sound" could just
        // mean "not yet", which matters most when poke sounds are off.
        EXPECT_TRUE(idleDrained());
        if (app.heard->started.empty()) return false;
        EXPECT_EQ(app.heard->started.size(), 1u);
        EXPECT_TRUE(pokeCues.contains(app.heard->started[0].first));
        // A volume of 0.5, for example, should reach the output as 0.35.
        EXPECT_FLOAT_EQ(app.heard->started[0].second, float(0.7 * app.model().settings().volume));
        return true;
    };
    EXPECT_TRUE(pokeIsHeard());
    // The switch is changed on the running model with the welcome still open, so it must take
    // effect without a new launch or window.
    app.model().update([](PlumiSettings& s) { s.pokeSoundsEnabled = false; });
    EXPECT_FALSE(pokeIsHeard());
    // The same press is heard again once the switch is back on.
    app.model().update([](PlumiSettings& s) { s.pokeSoundsEnabled = true; });
    EXPECT_TRUE(pokeIsHeard());
}
#endif

TEST(AppDelegate, TheMenuIsLockedOnlyDuringARealBreak) {
    SHELL_NEEDS_GTK();
    Launched app({}, "", welcomedLife);
    EXPECT_FALSE(app.delegate->onBreak()) << "before the model exists";
    app.launch();
    EXPECT_TRUE(app.menu->settingsAndQuitEnabled());
    // Started through the engine, with the result handed to the model so that its phase follows.
    // This gives an ordinary break of 20, not the preview that "--demo-break" makes.
    app.model().handle(app.model().engine().startBreak(BreakKind::short_, 20, platform::systemClock().now()));
    EXPECT_TRUE(app.delegate->onBreak());
    EXPECT_FALSE(app.menu->settingsAndQuitEnabled());
    // These calls go round the disabled look of the entries: the menu's actions must themselves
    // refuse during a break, leaving the quit count at 0 and no settings window.
    app.menu->quit();
    app.menu->settings();
    EXPECT_EQ(app.terminations, 0);
    EXPECT_EQ(app.delegate->window(AppWindowKind::settings), nullptr);
    // The system's quit request quits whatever runs.
    app.delegate->quitRequested();
    EXPECT_EQ(app.terminations, 1);
}

// Each file is checked by its absence first, so that finding it afterwards can only be the work of
// shutDown().
TEST(AppDelegate, TerminatingSavesTheEngineAndTheMascotOnce) {
    SHELL_NEEDS_GTK();
    Launched app({}, "", welcomedLife);
    app.launch();
    const auto engineFile = app.folder.path() / "engine.json";
    EXPECT_FALSE(std::filesystem::exists(engineFile));
    // The launch has already saved this file, so it is removed to make its return proof of the
    // final save.
    std::filesystem::remove(app.folder.path() / "plumi.json");
    app.delegate->shutDown();
    EXPECT_TRUE(std::filesystem::exists(engineFile));
    EXPECT_TRUE(std::filesystem::exists(app.folder.path() / "plumi.json"));
    EXPECT_EQ(app.detector->stops, 1);
    // Removed so that a second save would show: the file has to stay away after the repeated
    // shutDown().
    std::filesystem::remove(engineFile);
    app.delegate->shutDown();
    EXPECT_FALSE(std::filesystem::exists(engineFile)) << "the final saves run once";
}
