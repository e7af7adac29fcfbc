// The real executable with its real windows, on a private data folder, X
// server and session bus: the settings window shows its view, and a break
// falls due, shows its screen and ends in the history.

#include "Support/Needs.hpp"
#include "SavedEngine.hpp"
#include "ShellTesting.hpp"
#include "Design/DesignTestSupport.hpp"
#include "MenuBar/FakeTrayWatcher.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/Shell/ApplicationFolders.hpp"
#include "Tamboro/Shell/AppDelegate.hpp"
#include "Tamboro/UI/BreakScreen/DontWaitControls.hpp"
#include "Tamboro/UI/Design/AppearanceEnvironment.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerButton.hpp"
#include "Tamboro/UI/Legal/LegalView.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"

#include <cairo.h>
#include <gdk/gdk.h>
#include <signal.h>

#include <ctime>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <thread>

// Last: Xlib's macros (None, Status, ...) clash with the test framework's names.
#include <X11/Xlib.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#ifdef TAMBORO_HAVE_XTEST
#include <X11/extensions/XTest.h>
#endif
#include "PopoverDriving.hpp"
#include "Support/StandInTray.hpp"

using namespace shelltest;

namespace {

using testsupport::StandInTray;

// A life that has met the user, so a start greets instead of welcoming.
const std::string welcomedLife = R"({"days":{},"name":"Plumi","welcomed":true})";

// A quick break every minute, on the screen under the pointer; nothing may
// hold it back: no typing, app, note or office hours stand in its way.
const std::string quickBreakEveryMinute = R"({
    "workInterval": 60, "shortBreakDuration": 30, "longBreaksEnabled": false,
    "nudgesBetween": 0, "nudgeInterval": 0, "headsUp": "off", "countdownDuration": 0,
    "enforcement": "casual", "showBreakOnAllScreens": false, "holdUntilEndPressed": false,
    "pauseAfterInactivity": 300, "holdOffWhileTyping": false,
    "smartPauseMeetings": false, "smartPauseVideo": false, "smartPauseGames": false,
    "smartPauseScreenSharing": false, "breakSoundsEnabled": false, "alertSoundsEnabled": false,
    "lockMacWhenBreakStarts": false, "officeHoursEnabled": false})";

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An engine saved just now that falls due `dueIn` seconds after a start with
// breaks every `interval` seconds: work between breaks is at least a minute,
// so a test does not wait for a whole one.
void writeEngineDueIn(const std::filesystem::path& data, double interval, double dueIn) {
    writeEngineWorked(data, interval - dueIn);
}

// The app on `data`, its home and config folders inside `root` so nothing
// of the user's is read or written.
Child launchApp(const std::vector<std::string>& options, const std::filesystem::path& root,
                const std::filesystem::path& data, std::map<std::string, std::optional<std::string>> more = {}) {
    std::vector<std::string> arguments{TAMBORO_EXECUTABLE};
    arguments.insert(arguments.end(), options.begin(), options.end());
    more.insert({{"PLUMI_DATA_DIR", data.string()},
                 {"HOME", root.string()},
                 {"XDG_CONFIG_HOME", (root / "config").string()},
                 {"XDG_DATA_HOME", (root / "share").string()},
                 {"XDG_CACHE_HOME", (root / "cache").string()}});
    return Child(arguments, environmentWith(more), true);
}

struct DisplayCloser {
    void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayHandle = std::unique_ptr<Display, DisplayCloser>;

// The app's windows come and go while the tree is read: a window gone
// between two requests is no failure here (the requests report it).
int ignoreErrors(Display*, XErrorEvent*) { return 0; }

DisplayHandle openDisplay() {
    // Windows this test process made earlier (and released) must be gone
    // from the server, with any grab they held, before the app's are read.
    if (GdkDisplay* own = gdk_display_get_default()) gdk_display_sync(own);
    XSetErrorHandler(ignoreErrors);
    return DisplayHandle(XOpenDisplay(Session::shared().display().c_str()));
}

std::string textProperty(Display* d, Window w, const char* name) {
    Atom atom = XInternAtom(d, name, False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, w, atom, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
            Success ||
        data == nullptr)
        return {};
    std::string text(reinterpret_cast<char*>(data), format == 8 ? count : 0);
    XFree(data);
    return text;
}

long windowPid(Display* d, Window w) {
    Atom atom = XInternAtom(d, "_NET_WM_PID", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = 0;
    if (XGetWindowProperty(d, w, atom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        if (format == 32 && count == 1) pid = *reinterpret_cast<long*>(data);
        XFree(data);
    }
    return pid;
}

// A mapped window of process `pid` whose property `name` reads `value`,
// anywhere in the tree.
std::optional<Window> findWindow(Display* d, Window under, pid_t pid, const char* name, const std::string& value) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(d, under, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a;
        if (XGetWindowAttributes(d, children[i], &a) && a.map_state == IsViewable &&
            textProperty(d, children[i], name) == value && windowPid(d, children[i]) == pid)
            found = children[i];
        if (!found) found = findWindow(d, children[i], pid, name, value);
    }
    if (children != nullptr) XFree(children);
    return found;
}

std::optional<Window> waitForWindow(Display* d, pid_t pid, const char* property, const std::string& value,
                                    double seconds) {
    std::optional<Window> window;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!(window = findWindow(d, DefaultRootWindow(d), pid, property, value))) {
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return window;
}

// What a window shows: its size, its pixels (0xRRGGBB) and how they spread.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::size_t distinctColours() const { return std::set<std::uint32_t>(pixels.begin(), pixels.end()).size(); }
    double largestShare() const {
        std::map<std::uint32_t, std::size_t> counts;
        std::size_t most = 0;
        for (std::uint32_t p : pixels) most = std::max(most, ++counts[p]);
        return pixels.empty() ? 1.0 : double(most) / double(pixels.size());
    }
    void save(const std::filesystem::path& file) const {
        std::filesystem::create_directories(file.parent_path());
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        cairo_surface_flush(s);
        unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) = pixels[std::size_t(y) * width + x];
        cairo_surface_mark_dirty(s);
        cairo_surface_write_to_png(s, file.c_str());
        cairo_surface_destroy(s);
    }
};

std::optional<Shot> capture(Display* d, Window w) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) return std::nullopt;
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(a.width), static_cast<unsigned>(a.height), AllPlanes,
                              ZPixmap);
    if (image == nullptr) return std::nullopt;
    Shot shot{a.width, a.height, {}};
    shot.pixels.reserve(std::size_t(a.width) * std::size_t(a.height));
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            shot.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    XDestroyImage(image);
    return shot;
}

// The window's picture once its view has drawn: an empty window is one
// colour (or nearly). Nothing when it never draws within `seconds`.
std::optional<Shot> captureOnceDrawn(Display* d, Window w, double seconds = 10) {
    std::optional<Shot> shot;
    spinUntil(
        [&] {
            shot = capture(d, w);
            return shot && shot->distinctColours() > 40 && shot->largestShare() < 0.9;
        },
        seconds);
    return shot;
}

// A key pressed and released on `window`: given the keyboard focus first,
// then typed through the XTest extension where there is one, else sent.
void pressKey(Display* d, Window window, KeySym symbol) {
    XSetInputFocus(d, window, RevertToParent, CurrentTime);
    XSync(d, False);
    const KeyCode code = XKeysymToKeycode(d, symbol);
#ifdef TAMBORO_HAVE_XTEST
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
#else
    XKeyEvent e{};
    e.type = KeyPress;
    e.display = d;
    e.window = window;
    e.root = DefaultRootWindow(d);
    e.subwindow = 0;
    e.time = CurrentTime;
    e.same_screen = True;
    e.keycode = code;
    XSendEvent(d, window, True, KeyPressMask, reinterpret_cast<XEvent*>(&e));
    e.type = KeyRelease;
    XSendEvent(d, window, True, KeyReleaseMask, reinterpret_cast<XEvent*>(&e));
#endif
    XSync(d, False);
}

std::size_t lineCount(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) ++lines;
    return lines;
}

std::filesystem::path outputFolder() {
    return std::filesystem::path(TAMBORO_EXECUTABLE).parent_path() / "Tests" / "Integration";
}

}  // namespace

TEST(AppIntegration, OpenSettingsShowsTheSettingsViewInItsWindow) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    TemporaryFolder root;
    const auto data = root.path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "plumi.json") << welcomedLife;

    Child app = launchApp({"--open-settings"}, root.path(), data);
    ASSERT_TRUE(app.started());
    DisplayHandle display = openDisplay();
    ASSERT_TRUE(display);
    const auto window = waitForWindow(display.get(), app.pid(), "WM_NAME", "Tamboro settings", 20);
    ASSERT_TRUE(window) << "no settings window; the app said: " << app.err();

    // The view draws within a moment of the mapping; an empty window is
    // one colour (or nearly).
    std::optional<Shot> shot = captureOnceDrawn(display.get(), *window);
    ASSERT_TRUE(shot);
    shot->save(outputFolder() / "settings-window.png");
    EXPECT_GE(shot->width, 800);
    EXPECT_GE(shot->height, 640);
    EXPECT_GT(shot->distinctColours(), 40u) << "the view drew nothing";
    EXPECT_LT(shot->largestShare(), 0.9);
    // The sidebar and the page differ: the left and the right of the window
    // are not painted alike.
    const auto at = [&](int x, int y) { return shot->pixels[std::size_t(y) * shot->width + x]; };
    std::set<std::uint32_t> left, right;
    for (int y = 0; y < shot->height; y += 8) {
        left.insert(at(100, y));
        right.insert(at(500, y));
    }
    EXPECT_NE(left, right);

    app.signal(SIGTERM);
    EXPECT_EQ(app.wait(20), std::optional<int>(0));
}

TEST(AppIntegration, AScreenReaderFindsALabelledSwitchInTheSettingsAndPressesIt) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    if (!std::filesystem::exists("/usr/bin/python3") || !std::filesystem::exists(testsupport::accessibilityBusLauncher))
        TESTS_MISSING("python3 and the accessibility bus (Debian packages python3, at-spi2-core)");
    // The test's bus starts only what the test lists: here the accessibility bus.
    testsupport::addAccessibilityBus(Session::shared().bus().services());
    TemporaryFolder root;
    const auto data = root.path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "plumi.json") << welcomedLife;
    std::ofstream(data / "settings.json") << R"({"showClockOnBreak":true})";

    // The accessibility bridge on: the app reaches the bus the session starts for it.
    Child app = launchApp({"--open-settings"}, root.path(), data, {{"NO_AT_BRIDGE", std::nullopt}});
    ASSERT_TRUE(app.started());
    DisplayHandle display = openDisplay();
    ASSERT_TRUE(display);
    ASSERT_TRUE(waitForWindow(display.get(), app.pid(), "WM_NAME", "Tamboro settings", 20)) << app.err();

    Child reader({"/usr/bin/python3", std::string(TAMBORO_FIXTURES) + "/Accessibility/press_switch.py",
                  std::to_string(app.pid()), "Show the clock"},
                 environmentWith({}));
    ASSERT_TRUE(reader.started());
    // Each step through the tree is a round trip to the app: slow on a loaded machine.
    const std::optional<int> status = reader.wait(100);
    EXPECT_EQ(status, std::optional<int>(0)) << reader.out() << reader.err();
    EXPECT_NE(reader.out().find("pressed Show the clock checked"), std::string::npos) << reader.out();
    // The press went through the switch's own action: the setting is saved off.
    const auto saved = [&] {
        std::ifstream in(data / "settings.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (saved().find("\"showClockOnBreak\":false") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_NE(saved().find("\"showClockOnBreak\":false"), std::string::npos) << saved();

    app.signal(SIGTERM);
    EXPECT_EQ(app.wait(20), std::optional<int>(0));
}

TEST(AppIntegration, AFirstStartShowsTheWelcomePageAtItsOwnSize) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    TemporaryFolder root;
    const auto data = root.path() / "data";
    std::filesystem::create_directories(data);

    Child app = launchApp({}, root.path(), data);
    ASSERT_TRUE(app.started());
    DisplayHandle display = openDisplay();
    ASSERT_TRUE(display);
    const auto window = waitForWindow(display.get(), app.pid(), "WM_NAME", "Welcome to Tamboro", 20);
    ASSERT_TRUE(window) << "no welcome window; the app said: " << app.err();
    std::optional<Shot> shot = captureOnceDrawn(display.get(), *window);
    ASSERT_TRUE(shot);
    shot->save(outputFolder() / "welcome-window.png");
    // The page's width, inside the window's own frame (its header bar is
    // drawn by the window, with a thin border at each side).
    EXPECT_GE(shot->width, 680) << "the page's width";
    EXPECT_LE(shot->width, 680 + 2 * 8) << "the page's width";
    EXPECT_GT(shot->height, 300);
    EXPECT_GT(shot->distinctColours(), 40u) << "the page drew nothing";

    app.signal(SIGTERM);
    EXPECT_EQ(app.wait(20), std::optional<int>(0));
}

TEST(AppIntegration, ABreakFallsDueShowsItsScreenAndEscTwiceSkipsItIntoTheHistory) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    TemporaryFolder root;
    const auto data = root.path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "plumi.json") << welcomedLife;
    // A quick break every minute, of which the saved engine has counted 57 s,
    // on the screen under the pointer; Esc twice skips at any time. Nothing
    // may hold the break back: no typing, app or note may stand in its way.
    writeEngineDueIn(data, 60, 3);
    std::ofstream(data / "settings.json") << quickBreakEveryMinute;

    Child app = launchApp({}, root.path(), data);
    ASSERT_TRUE(app.started());
    DisplayHandle display = openDisplay();
    ASSERT_TRUE(display);
    const auto window = waitForWindow(display.get(), app.pid(), "WM_WINDOW_ROLE", "break-screen", 30);
    ASSERT_TRUE(window) << "no break screen; the app said: " << app.err();

    // The screen draws: not one flat colour.
    std::optional<Shot> shot;
    spinUntil(
        [&] {
            shot = capture(display.get(), *window);
            return shot && shot->distinctColours() > 40;
        },
        10);
    ASSERT_TRUE(shot);
    shot->save(outputFolder() / "break-screen.png");
    EXPECT_GT(shot->distinctColours(), 40u);

    const auto history = data / "history.jsonl";
    EXPECT_EQ(lineCount(history), 0u) << "nothing recorded while the break runs";
    pressKey(display.get(), *window, XK_Escape);
    pressKey(display.get(), *window, XK_Escape);
    EXPECT_TRUE(spinUntil([&] { return lineCount(history) >= 1; }, 10)) << "the skipped break was not recorded";
    std::ifstream in(history);
    std::string line;
    std::getline(in, line);
    EXPECT_NE(line.find("\"skipped\""), std::string::npos) << line;
    // The screen leaves.
    EXPECT_TRUE(spinUntil(
        [&] {
            return !findWindow(display.get(), DefaultRootWindow(display.get()), app.pid(), "WM_WINDOW_ROLE",
                               "break-screen");
        },
        5));

    app.signal(SIGTERM);
    EXPECT_EQ(app.wait(20), std::optional<int>(0));
}

TEST(AppIntegration, TheAppPickerNamesDesktopEntriesByTheirIds) {
    const std::vector<std::filesystem::path> folders{"/home/u/.local/share/applications", "/usr/share/applications"};
    struct Case {
        std::filesystem::path file;
        std::optional<std::string> id;
    };
    const std::vector<Case> cases{
        {"/usr/share/applications/org.mozilla.firefox.desktop", "org.mozilla.firefox"},
        {"/home/u/.local/share/applications/spotify.desktop", "spotify"},
        // A subfolder joins the id with a dash.
        {"/usr/share/applications/kde4/okular.desktop", "kde4-okular"},
        {"/usr/share/applications/./gimp.desktop", "gimp"},
        // Not an entry of an applications folder, or not an entry at all.
        {"/usr/share/applications/../gimp.desktop", std::nullopt},
        {"/tmp/evil.desktop", std::nullopt},
        {"/usr/share/applications/readme.txt", std::nullopt},
        {"/usr/share/applications/.desktop", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(plumi::platform::desktopEntryId(c.file, folders), c.id) << c.file;
}

namespace {

using plumi::platform::View;

// A control of the popover as the test draws it itself, in the app's light
// look at scale 1 on the popover's page, reduced to its opaque middle.
Picture controlPicture(const View& bare) {
    const View control = bare.background(plumi::platform::Fill(plumi::platform::ShapeStyle(plumi::Role::page())));
    plumi::platform::SystemLook::Override look({});
    const plumi::platform::Environment env = plumi::appearanceEnvironment(plumi::Appearance::system);
    const plumi::platform::Size size = plumi::fittingSize(control, plumi::design::testing::resources(), env);
    const plumi::platform::Image image = plumi::platform::render(control, size, 1, plumi::Time{800000000}, env,
                                                                 &plumi::design::testing::resources());
    return Picture::middleOf(image, 6);
}

Picture asPicture(const Shot& shot) { return Picture{shot.width, shot.height, shot.pixels}; }

// The app on a data folder whose next break is far off, with calls holding
// breaks, its tray item clicked by a stand-in panel watcher.
struct PopoverSession {
    TemporaryFolder root;
    std::filesystem::path data = root.path() / "data";
    std::unique_ptr<Child> app;
    DisplayHandle display;
    GDBusConnection* bus = nullptr;
    std::unique_ptr<menutest::FakeWatcher> watcher;

    bool start(const std::vector<std::pair<std::string, std::string>>& extraEnvironment = {}) {
        std::filesystem::create_directories(data);
        std::ofstream(data / "plumi.json") << welcomedLife;
        std::ofstream(data / "settings.json") << R"({
            "workInterval": 1200, "longBreaksEnabled": false, "nudgesBetween": 0, "nudgeInterval": 0,
            "headsUp": "off", "pauseAfterInactivity": 86400, "holdOffWhileTyping": false,
            "smartPauseMeetings": true, "smartPauseVideo": false, "smartPauseGames": false,
            "smartPauseScreenSharing": false, "breakSoundsEnabled": false, "alertSoundsEnabled": false,
            "officeHoursEnabled": false})";
        bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (bus == nullptr) return false;
        watcher = std::make_unique<menutest::FakeWatcher>(bus, true);
        std::vector<std::string> arguments{TAMBORO_EXECUTABLE};
        std::map<std::string, std::optional<std::string>> env{{"PLUMI_DATA_DIR", data.string()},
                                                              {"HOME", root.path().string()},
                                                              {"XDG_CONFIG_HOME", (root.path() / "config").string()},
                                                              {"XDG_DATA_HOME", (root.path() / "share").string()},
                                                              {"XDG_CACHE_HOME", (root.path() / "cache").string()}};
        for (const auto& [name, value] : extraEnvironment) env[name] = value;
        app = std::make_unique<Child>(arguments, environmentWith(env), true);
        display = openDisplay();
        return app->started() && display != nullptr;
    }
    ~PopoverSession() {
        watcher.reset();
        if (bus) g_object_unref(bus);
    }

    // Clicks the tray item and waits for the popover's picture.
    // Only the app's item: others of this test process may register too.
    std::optional<Window> openPopover() {
        std::string item;
        const auto found = [&] {
            for (const std::string& name : watcher->registered)
                if (busPeerPid(bus, name) == long(app->pid())) item = name;
            return !item.empty();
        };
        if (!spinUntil(found, 20)) return std::nullopt;
        if (!activateItem(bus, item, 640, 24)) return std::nullopt;
        return waitForWindow(display.get(), app->pid(), "WM_WINDOW_ROLE", "tamboro.popover", 10);
    }

    // Waits until `control` shows in the window and holds still, then clicks
    // its middle: a control caught mid-way through the popover's change of
    // height (slow on a loaded machine) would have moved on under the click.
    // Text on the bare page lands on any fraction of a pixel: such controls
    // match more loosely than those on their own card.
    bool click(Window window, const Picture& control, double seconds = 15, bool bareText = false) {
        std::optional<std::pair<int, int>> at, before;
        auto seenAt = std::chrono::steady_clock::now();
        spinUntil(
            [&] {
                const auto shot = capture(display.get(), window);
                at.reset();
                if (shot) at = bareText ? findText(asPicture(*shot), control) : find(asPicture(*shot), control);
                const auto now = std::chrono::steady_clock::now();
                if (at != before) {
                    before = at;
                    seenAt = now;
                    return false;
                }
                return at.has_value() && now - seenAt >= std::chrono::milliseconds(300);
            },
            seconds);
        if (!at || at != before) return false;
        const auto [wx, wy] = rootOrigin(display.get(), window);
        clickAt(display.get(), wx + at->first + control.width / 2, wy + at->second + control.height / 2);
        return true;
    }

    bool shows(Window window, const Picture& control, double seconds = 10, bool bareText = false) {
        std::optional<Shot> shot;
        const bool found = spinUntil(
            [&] {
                shot = capture(display.get(), window);
                return shot &&
                       (bareText ? findText(asPicture(*shot), control) : find(asPicture(*shot), control)).has_value();
            },
            seconds);
        // What it showed instead, to look at.
        if (!found && shot) shot->save(outputFolder() / "popover-missing-control.png");
        return found;
    }

    // The whole content is in the window: its last row of text ends above
    // the popover's bottom padding (12 points, then the sticker's edge),
    // never cut by the window's edge.
    bool showsItsFoot(Window window) {
        const auto shot = capture(display.get(), window);
        if (!shot) return false;
        const std::uint32_t page = 0xFFFFFF & shot->pixels[std::size_t(shot->height / 2) * shot->width + 8];
        for (int y = shot->height - 1; y >= 0; --y)
            for (int x = 16; x < shot->width - 16; ++x) {
                const std::uint32_t p = shot->pixels[std::size_t(y) * shot->width + x];
                // Ink: much darker than the page.
                const int dark = int(page & 0xFF) - int(p & 0xFF);
                if (dark > 90 && shot->height - y > 6 && shot->height - y < 40) return shot->height - y >= 12;
            }
        return false;
    }
};

}  // namespace

TEST(AppIntegration, DuringACallThePopoverOffersNotToWaitAndUndoPutsTheHoldBack) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
#ifndef TAMBORO_HAVE_XTEST
    TESTS_MISSING("the XTest extension (Debian package libxtst-dev)");
#endif
    TemporaryFolder audio;
    FakeCall call(audio.path());
    TESTS_NEED(call.ready(), "the PulseAudio server and parec (Debian packages pulseaudio, pulseaudio-utils)");
    PopoverSession session;
    ASSERT_TRUE(session.start({{"PULSE_SERVER", call.serverAddress()}}));
    call.startCall();

    const auto popover = session.openPopover();
    ASSERT_TRUE(popover) << "no popover; the app said: " << session.app->err();
    const Picture dontWait = controlPicture(
        plumi::DontWaitButton{nullptr, plumi::SmartActivity::meeting("parec")}.view());
    const Picture undo = controlPicture(plumi::NotWaitingControls{nullptr, true}.undoButton());

    // The call holds the break: the slot offers not to wait. Each answer
    // changes the popover's height, which must reach its window.
    ASSERT_TRUE(session.click(*popover, dontWait, 20)) << "no \"Don't wait this time\" in the popover";
    ASSERT_TRUE(session.shows(*popover, undo, 10, true)) << "no Undo after not waiting";
    if (auto shot = capture(session.display.get(), *popover)) shot->save(outputFolder() / "popover-not-waiting.png");
    EXPECT_TRUE(session.showsItsFoot(*popover)) << "the popover cut its content";

    // Undo: the hold is back, and so is the offer.
    ASSERT_TRUE(session.click(*popover, undo, 15, true));
    EXPECT_TRUE(session.shows(*popover, dontWait, 60)) << "Undo did not put the hold back";
    EXPECT_TRUE(session.showsItsFoot(*popover)) << "the popover cut its content";
    if (auto shot = capture(session.display.get(), *popover)) shot->save(outputFolder() / "popover-call-hold.png");

    session.app->signal(SIGTERM);
    EXPECT_EQ(session.app->wait(20), std::optional<int>(0));
}

TEST(AppIntegration, ThePopoversPrivacyLinkOpensTheLegalWindow) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
#ifndef TAMBORO_HAVE_XTEST
    TESTS_MISSING("the XTest extension (Debian package libxtst-dev)");
#endif
    PopoverSession session;
    ASSERT_TRUE(session.start());
    const auto popover = session.openPopover();
    ASSERT_TRUE(popover) << "no popover; the app said: " << session.app->err();
    // The popover's first picture may still be on its way (a sanitizer build).
    bool foot = false;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!(foot = session.showsItsFoot(*popover)) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(foot);

    const Picture privacy = controlPicture(plumi::stickerButton(
        "legal.link.privacy", {std::string(plumi::Legal::linkTitle(plumi::Legal::Page::privacy)), ""}, [] {},
        {plumi::StickerButtonStyle::Kind::quiet, plumi::StickerButtonStyle::Size::compact}));
    ASSERT_TRUE(session.click(*popover, privacy, 15, true)) << "no privacy link";
    const auto legal = waitForWindow(session.display.get(), session.app->pid(), "_NET_WM_NAME",
                                     "Tamboro \u00B7 Privacy", 10);
    EXPECT_TRUE(legal) << "the legal window did not open";
    if (legal) {
        if (auto shot = captureOnceDrawn(session.display.get(), *legal))
            shot->save(outputFolder() / "legal-window.png");
    }

    session.app->signal(SIGTERM);
    EXPECT_EQ(session.app->wait(20), std::optional<int>(0));
}

namespace {

// A data folder whose user was welcomed, so a start greets and opens nothing.
std::filesystem::path welcomedData(const TemporaryFolder& root) {
    const auto data = root.path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "plumi.json") << welcomedLife;
    return data;
}

// A copy running on a welcomed folder, with a connection to its display.
struct WelcomedCopy {
    TemporaryFolder root;
    std::filesystem::path data = welcomedData(root);
    Child app = launchApp({}, root.path(), data);
    DisplayHandle display = openDisplay();
};

// Starts a second copy on the folder of `app` and waits for the running one
// to show its settings window. The running copy's listener reaches the bus a
// moment after its launch, so a start that came too soon is made again.
std::optional<Window> secondStartShowsSettings(Display* d, Child& app, const std::filesystem::path& root,
                                               const std::filesystem::path& data,
                                               const std::vector<std::string>& options) {
    std::optional<Window> window;
    for (int attempt = 0; attempt < 3 && !window; ++attempt) {
        Child second = launchApp(options, root, data);
        EXPECT_EQ(second.wait(), std::optional<int>(0));
        window = waitForWindow(d, app.pid(), "WM_NAME", "Tamboro settings", 5);
    }
    return window;
}

}  // namespace

// A user always has a way back in: a second start with "--open-settings"
// opens the settings window of the copy that runs.
TEST(AppIntegration, ASecondOpenSettingsOpensTheWindowInTheRunningCopy) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    WelcomedCopy copy;
    ASSERT_TRUE(copy.app.started() && copy.display);
    // The launch is over once the day's Plumi was saved.
    EXPECT_TRUE(spinUntil([&] { return readText(copy.data / "plumi.json") != welcomedLife; }, 20));
    Display* d = copy.display.get();
    EXPECT_FALSE(findWindow(d, DefaultRootWindow(d), copy.app.pid(), "WM_NAME", "Tamboro settings"));

    EXPECT_TRUE(secondStartShowsSettings(d, copy.app, copy.root.path(), copy.data, {"--open-settings"}))
        << "the running copy did not open its settings; it said: " << copy.app.err();
    copy.app.signal(SIGTERM);
    EXPECT_EQ(copy.app.wait(20), std::optional<int>(0));
}

// This test session has no StatusNotifier watcher and no XEmbed tray: the app
// says so once, and a plain second start opens the popover's menu as a window;
// the second start's own line is for the terminal it came from.
TEST(AppIntegration, WithoutATrayTheAppSaysSoAndASecondStartOpensItsMenu) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    WelcomedCopy copy;
    ASSERT_TRUE(copy.app.started() && copy.display);
    Display* d = copy.display.get();
    EXPECT_TRUE(waitForWindow(d, copy.app.pid(), "WM_WINDOW_ROLE", "toast", plumi::AppDelegate::trayCheckDelay + 15))
        << "no toast about the missing tray; the app said: " << copy.app.err();

    std::optional<Window> menu;
    for (int attempt = 0; attempt < 3 && !menu; ++attempt) {
        Child second = launchApp({}, copy.root.path(), copy.data);
        EXPECT_EQ(second.wait(), std::optional<int>(0));
        EXPECT_EQ(second.out(), "Tamboro is already running on " + copy.data.string() +
                                    ". Set PLUMI_DATA_DIR to another folder to run a second copy.\n");
        menu = waitForWindow(d, copy.app.pid(), "WM_WINDOW_ROLE", "tamboro.popover", 5);
    }
    EXPECT_TRUE(menu) << "a second start opened nothing; the app said: " << copy.app.err();
    EXPECT_FALSE(findWindow(d, DefaultRootWindow(d), copy.app.pid(), "WM_NAME", "Tamboro settings"));
    copy.app.signal(SIGTERM);
    EXPECT_EQ(copy.app.wait(20), std::optional<int>(0));
}

// A desktop whose tray takes the old-style (XEmbed) icon's window in
// without keeping it in its save-set: the tray crashes, the app goes on
// (its break still comes), and the next tray that comes gets the icon again.
TEST(AppIntegration, ATrayThatCrashesLeavesTheAppRunningAndTheNextTrayGetsTheIcon) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    TemporaryFolder root;
    const auto data = root.path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "plumi.json") << welcomedLife;
    // A quick break every minute, due 40 s after the start: after the tray
    // went. Nothing may hold it back.
    writeEngineWorked(data, 20);
    std::ofstream(data / "settings.json") << quickBreakEveryMinute;
    const std::string display = Session::shared().display();

    // The test's bus has no StatusNotifier watcher: the old tray icon stands in.
    auto tray = std::make_unique<StandInTray>(display);
    ASSERT_TRUE(tray->running());
    Child app = launchApp({}, root.path(), data);
    ASSERT_TRUE(app.started());
    std::optional<Window> icon;
    ASSERT_TRUE(spinUntil([&] { return (icon = tray->takeIconIn()).has_value(); }, 30))
        << "the icon never asked to dock: " << app.err();
    ASSERT_TRUE(spinUntil([&] { return tray->title(*icon).rfind("Tamboro", 0) == 0; }, 20))
        << "the tray shows no label";

    tray->stop();
    tray.reset();
    // The app goes on: its break comes, and then it is still there.
    DisplayHandle x = openDisplay();
    ASSERT_TRUE(x);
    std::optional<Window> breakScreen;
    std::optional<int> ended;
    spinUntil(
        [&] {
            ended = app.wait(0);
            breakScreen = findWindow(x.get(), DefaultRootWindow(x.get()), app.pid(), "WM_WINDOW_ROLE", "break-screen");
            return ended || breakScreen;
        },
        90);
    ASSERT_FALSE(ended) << "the app ended with the tray: " << app.err();
    EXPECT_TRUE(breakScreen) << "no break after the tray went; the app said: " << app.err();

    // A panel that starts again gets the icon, and its label.
    StandInTray next(display);
    std::optional<Window> again;
    EXPECT_TRUE(spinUntil([&] { return (again = next.takeIconIn()).has_value(); }, 30)) << "no icon for the new tray";
    if (again) {
        EXPECT_TRUE(spinUntil([&] { return next.title(*again).rfind("Tamboro", 0) == 0; }, 20))
            << "the new tray shows no label";
    }
    app.signal(SIGTERM);
    EXPECT_EQ(app.wait(20), std::optional<int>(0)) << app.err();
}

// A pinned clock far before any day the app keeps (it once walked back
// through the streak for good, at full speed, deaf to SIGTERM): refused with
// a line, and the app runs on the real clock and quits when asked.
TEST(AppIntegration, APinnedClockOutOfRangeIsRefusedAndTheAppRunsOn) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    TemporaryFolder root;
    const auto data = root.path() / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "plumi.json") << R"({"days":{},"name":"Plumi","welcomed":true})";

    // As launchApp starts it, with its standard error kept.
    Child app({TAMBORO_EXECUTABLE}, environmentWith({{"TAMBORO_CLOCK_AT", "-5e14"},
                                                     {"PLUMI_DATA_DIR", data.string()},
                                                     {"HOME", root.path().string()},
                                                     {"XDG_CONFIG_HOME", (root.path() / "config").string()},
                                                     {"XDG_DATA_HOME", (root.path() / "share").string()},
                                                     {"XDG_CACHE_HOME", (root.path() / "cache").string()}}));
    ASSERT_TRUE(app.started());
    // Started: its data are saved with today's Plumi.
    EXPECT_TRUE(
        spinUntil([&] { return readText(data / "plumi.json").find("\"greetedDay\"") != std::string::npos; }, 30))
        << readText(data / "plumi.json");
    app.signal(SIGTERM);
    EXPECT_EQ(app.wait(10), std::optional<int>(0)) << "SIGTERM did not end the app";
    EXPECT_NE(app.err().find("TAMBORO_CLOCK_AT=-5e14 is outside the days Tamboro can keep (0001-01-02 to 9999-12-30 "
                             "UTC), so Tamboro runs on the real clock.\n"),
              std::string::npos)
        << app.err();
}
