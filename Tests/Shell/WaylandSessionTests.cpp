// The real executable in a Wayland session on a real headless compositor:
// GNOME's mutter (with Xwayland and a native Wayland window in front) and
// sway, where the Wayland idle protocol is the only idle source. Each
// checks where the app takes the idle time from and that a stretch without
// input is counted as time away, and that a break fills the compositor's
// monitor above a native window (mutter) or full screen with the focus
// (sway, as sway's own tree says).

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <iostream>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "MutterRemoteInput.hpp"
#include "SavedEngine.hpp"
#include "ShellTesting.hpp"
#include "WaylandSession.hpp"

// Last: Xlib's macros (None, Status, ...) clash with the names above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>

// A namespace of its own: the shell's test files compile in one batch.
namespace waylandsession {

using namespace shelltest;

// The shortest idle time the settings allow before the user counts as away.
constexpr int awayAfter = 60;

std::optional<double> savedWorkElapsed(const std::filesystem::path& data) {
    static const std::regex field(R"re("workElapsed":\s*(-?[0-9.eE+-]+))re");
    std::smatch match;
    const std::string text = readText(data / "engine.json");
    if (!std::regex_search(text, match, field)) return std::nullopt;
    return std::stod(match[1].str());
}

// A user whose work timer has counted `worked` seconds of a long interval:
// no break falls due while the test runs, nothing holds the timer, and 60 s
// without input is time away.
std::filesystem::path workingData(const std::filesystem::path& root, double worked) {
    return writeData(root, R"({
        "workInterval": 3000, "longBreaksEnabled": false, "nudgesBetween": 0, "nudgeInterval": 0,
        "headsUp": "off", "pauseAfterInactivity": 60, "holdOffWhileTyping": false,
        "smartPauseMeetings": false, "smartPauseVideo": false, "smartPauseGames": false,
        "smartPauseScreenSharing": false, "breakSoundsEnabled": false, "alertSoundsEnabled": false,
        "officeHoursEnabled": false})",
                     worked);
}

// The report's idle line: a number where the source tells the idle time at
// once, else why it cannot, naming the source.
std::string diagnosedIdleLine(const std::vector<std::string>& environment) {
    Child diagnose({TAMBORO_EXECUTABLE, "--diagnose"}, environment, true);
    if (!diagnose.started() || diagnose.wait(60) != std::optional<int>(0)) return "(diagnose failed)";
    std::istringstream lines(diagnose.out());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("idle seconds:", 0) == 0) return line;
    return "(no idle line in: " + diagnose.out() + ")";
}

// Runs the app until a saved work time falls below one saved before it:
// the idle stretch was counted as time away and its work taken back.
// Without time away the saved work time only grows.
bool timeAwayIsCounted(Child& app, const std::filesystem::path& data, double seconds) {
    double highest = savedWorkElapsed(data).value_or(0);
    return spinUntil(
               [&] {
                   if (app.wait(0)) return true;  // ended: the check below fails
                   const auto worked = savedWorkElapsed(data);
                   if (!worked) return false;
                   if (*worked < highest - 30) return true;
                   highest = std::max(highest, *worked);
                   return false;
               },
               seconds) &&
           !app.wait(0);
}

// The test's own connection to a compositor's Xwayland, with the cookies it
// asks for (none: it lets in every local client).
struct XConnection {
    static inline Display* ours = nullptr;
    static inline XErrorHandler previous = nullptr;
    Display* display = nullptr;
    XConnection(const std::string& name, const std::filesystem::path& cookies) {
        const char* before = std::getenv("XAUTHORITY");
        const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
        if (!cookies.empty()) ::setenv("XAUTHORITY", cookies.c_str(), 1);
        display = XOpenDisplay(name.c_str());
        if (saved) ::setenv("XAUTHORITY", saved->c_str(), 1);
        else ::unsetenv("XAUTHORITY");
        // The windows it asks about are another client's and may go at
        // any time: those errors are its own; others go on.
        ours = display;
        previous = XSetErrorHandler(+[](Display* d, XErrorEvent* e) -> int {
            if (d == ours) return 0;
            return previous != nullptr ? previous(d, e) : 0;
        });
    }
    ~XConnection() {
        if (display == nullptr) return;
        XCloseDisplay(display);
        XSetErrorHandler(previous);
        ours = nullptr;
    }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;
};

std::string textProperty(Display* x, ::Window window, const char* name) {
    XTextProperty text{};
    std::string out;
    if (XGetTextProperty(x, window, &text, XInternAtom(x, name, False)) && text.value != nullptr) {
        out.assign(reinterpret_cast<const char*>(text.value), text.nitems);
        XFree(text.value);
    }
    return out;
}

// The viewable window of that role under `under`, at any depth (a window
// manager puts frames around windows).
std::optional<::Window> viewableWithRole(Display* x, ::Window under, const char* role) {
    ::Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(x, under, &root, &parent, &children, &count)) return std::nullopt;
    std::optional<::Window> found;
    for (unsigned i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable &&
            textProperty(x, children[i], "WM_WINDOW_ROLE") == role)
            found = children[i];
        if (!found) found = viewableWithRole(x, children[i], role);
    }
    if (children != nullptr) XFree(children);
    return found;
}

struct Geometry {
    int x, y, width, height;
    bool operator==(const Geometry&) const = default;
};

// Where a window is on the screen, whatever frames hold it.
std::optional<Geometry> rootGeometry(Display* x, ::Window window) {
    XWindowAttributes a{};
    ::Window child = 0;
    int left = 0, top = 0;
    if (!XGetWindowAttributes(x, window, &a) ||
        !XTranslateCoordinates(x, window, DefaultRootWindow(x), 0, 0, &left, &top, &child))
        return std::nullopt;
    return Geometry{left, top, a.width, a.height};
}

struct Spot {
    int x, y;
    bool operator==(const Spot&) const = default;
};

// The pointer where Xwayland saw it last.
std::optional<Spot> pointerOnXwayland(Display* x, ::Window window) {
    ::Window root = 0, child = 0;
    int rootX = 0, rootY = 0, windowX = 0, windowY = 0;
    unsigned mask = 0;
    if (!XQueryPointer(x, window, &root, &child, &rootX, &rootY, &windowX, &windowY, &mask)) return std::nullopt;
    return Spot{rootX, rootY};
}

// Adds the server-interpreted host "localuser:root" to the X server named
// by its argument, through libX11 (xhost's own call).
constexpr const char* letInRoot = R"py(
import ctypes, sys
x11 = ctypes.CDLL("libX11.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
display = x11.XOpenDisplay(sys.argv[1].encode())
if not display:
    sys.exit("cannot open " + sys.argv[1])
class Interpreted(ctypes.Structure):
    _fields_ = [("typelength", ctypes.c_int), ("valuelength", ctypes.c_int),
                ("type", ctypes.c_char_p), ("value", ctypes.c_char_p)]
class Host(ctypes.Structure):
    _fields_ = [("family", ctypes.c_int), ("length", ctypes.c_int), ("address", ctypes.c_void_p)]
user = Interpreted(9, 4, b"localuser", b"root")
host = Host(5, ctypes.sizeof(user), ctypes.cast(ctypes.pointer(user), ctypes.c_void_p))
x11.XAddHost(ctypes.c_void_p(display), ctypes.byref(host))
x11.XSync(ctypes.c_void_p(display), 0)
x11.XCloseDisplay(ctypes.c_void_p(display))
)py";

// Headless mutter on the test's private bus, with Xwayland, in a runtime
// folder of its own; `environment` is what a program of its session gets.
struct MutterRun {
    std::unique_ptr<Child> compositor;
    std::string display;
    std::filesystem::path cookies;
    std::vector<std::string> environment;
};

void startMutter(const std::filesystem::path& root, const std::string& mutter, MutterRun& run, int monitors = 1) {
    const auto runtime = root / "run";
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    // A 1920x1080 monitor, and 1280x720 ones beside it.
    std::vector<std::string> command{
        mutter, "--headless", "--wayland", "--wayland-display", "tamboro-wayland", "--virtual-monitor", "1920x1080"};
    for (int i = 1; i < monitors; ++i) command.insert(command.end(), {"--virtual-monitor", "1280x720"});
    // Its idle clock starts now.
    run.compositor = std::make_unique<Child>(command, environmentWith({{"DISPLAY", std::nullopt},
                                                                       {"WAYLAND_DISPLAY", std::nullopt},
                                                                       {"XDG_RUNTIME_DIR", runtime.string()},
                                                                       {"XDG_SESSION_TYPE", "wayland"}}));
    Child& compositor = *run.compositor;
    ASSERT_TRUE(compositor.started());
    std::smatch match;
    static const std::regex publicDisplay("Using public X11 display (:[0-9]+)");
    ASSERT_TRUE(spinUntil(
        [&] {
            compositor.wait(0);
            return std::regex_search(compositor.err(), match, publicDisplay);
        },
        60))
        << "mutter did not start Xwayland: " << compositor.err();
    run.display = match[1].str();
    const std::string socket = (runtime / "tamboro-wayland").string();
    ASSERT_TRUE(waitForFile(socket, 30));
    // Xwayland lets in the holders of mutter's cookie file.
    ASSERT_TRUE(spinUntil(
        [&] {
            for (const auto& entry : std::filesystem::directory_iterator(runtime))
                if (entry.path().filename().string().rfind(".mutter-Xwaylandauth", 0) == 0) run.cookies = entry.path();
            return !run.cookies.empty();
        },
        30));
    run.environment = sessionEnvironment(root, socket, run.display);
    run.environment.push_back("XAUTHORITY=" + run.cookies.string());
    ASSERT_TRUE(spinUntil([] { return busNameHasOwner("org.gnome.Mutter.IdleMonitor"); }, 30))
        << "mutter's idle monitor never came on the bus: " << compositor.err();
}

// The programs a mutter session runs, and the first of them this machine
// lacks (empty when it has them all).
struct MutterPrograms {
    std::string mutter, nativeClient, missing;
};

MutterPrograms mutterPrograms() {
    const auto mutter = findProgram("mutter");
    const auto nativeClient = findProgram("weston-flower");
    MutterPrograms programs{.mutter = mutter.value_or(""), .nativeClient = nativeClient.value_or(""), .missing = ""};
    if (!mutter) programs.missing = "mutter (Debian package mutter)";
    else if (!nativeClient) programs.missing = "weston-flower (Debian package weston)";
    else if (!findProgram("Xwayland")) programs.missing = "Xwayland (Debian package xwayland)";
    return programs;
}

TEST(MutterSession, TheIdleTimeComesFromMutterAndAStretchWithoutInputIsTimeAway) {
    SHELL_NEEDS_BUS();
    const MutterPrograms programs = mutterPrograms();
    TESTS_NEED(programs.missing.empty(), programs.missing);
    TemporaryFolder root;
    const auto data = workingData(root.path(), 100);
    // Nothing sends mutter input from its start on.
    MutterRun run;
    ASSERT_NO_FATAL_FAILURE(startMutter(root.path(), programs.mutter, run));

    // A native Wayland window holds the focus.
    Child native({programs.nativeClient}, run.environment, true);
    ASSERT_TRUE(native.started());

    // Mutter's idle monitor answers at once, with a number.
    const std::string idle = diagnosedIdleLine(run.environment);
    EXPECT_EQ(idle.rfind("idle seconds:     ", 0), 0u) << idle;
    EXPECT_EQ(idle.find("unavailable"), std::string::npos) << idle;
    Child app({TAMBORO_EXECUTABLE}, run.environment);
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(timeAwayIsCounted(app, data, awayAfter + 60))
        << "no time away after a minute without input; the app said: " << app.err();

    stop(app);
    stop(native);
    stop(*run.compositor);
}

TEST(MutterSession, TheBreakCoversTheNativeWindowAndTwoEscapesThroughMutterSkipIt) {
    SHELL_NEEDS_BUS();
    const MutterPrograms programs = mutterPrograms();
    TESTS_NEED(programs.missing.empty(), programs.missing);
    TemporaryFolder root;
    // "Cover all displays" is off, on two monitors.
    const auto data = breakDueSoonData(root.path());
    MutterRun run;
    ASSERT_NO_FATAL_FAILURE(startMutter(root.path(), programs.mutter, run, 2));
    ASSERT_TRUE(spinUntil([] { return busNameHasOwner("org.gnome.Mutter.RemoteDesktop"); }, 30))
        << "mutter's remote desktop never came on the bus: " << run.compositor->err();
    MutterRemoteInput input;
    ASSERT_TRUE(input.ready()) << "no remote-desktop session of mutter: " << input.error();
    // A key brings the session's keyboard to mutter's seat, as a user's
    // session has one from the start: Xwayland then has its keymap before
    // any X client.
    ASSERT_TRUE(input.key(XK_Shift_L)) << input.error();

    // A native Wayland window holds the focus when the break falls due.
    Child native({programs.nativeClient}, run.environment, true);
    ASSERT_TRUE(native.started());
    Child app({TAMBORO_EXECUTABLE}, run.environment);
    ASSERT_TRUE(app.started());

    auto x = std::make_unique<XConnection>(run.display, run.cookies);
    ASSERT_TRUE(x->display != nullptr) << "cannot open mutter's Xwayland " << run.display;
    std::optional<::Window> window;
    ASSERT_TRUE(spinUntil(
                    [&] {
                        window = viewableWithRole(x->display, DefaultRootWindow(x->display), "break-screen");
                        return window.has_value() || app.wait(0).has_value();
                    },
                    30) &&
                window)
        << "no break screen on mutter's Xwayland; the app said: " << app.err();
    EXPECT_TRUE(spinUntil(
        [&] {
            return rootGeometry(x->display, *window) == Geometry{0, 0, 1920, 1080};
        },
        10))
        << "the break screen does not fill mutter's monitor";
    // Xwayland cannot tell which monitor the user's pointer is on: the
    // other monitor holds the break too.
    std::optional<::Window> other;
    EXPECT_TRUE(spinUntil(
        [&] {
            other = viewableWithRole(x->display, DefaultRootWindow(x->display), "break-screen-other");
            const auto at = other ? rootGeometry(x->display, *other) : std::nullopt;
            return at && at->width == 1280 && at->height == 720;
        },
        10))
        << "the second monitor does not show the break; the app said: " << app.err();
    EXPECT_TRUE(native.wait(0) == std::nullopt) << "the native window is gone";

    // What mutter shows at each spot of the monitor is what its pointer
    // lands on there: Xwayland learns where the pointer is only while it is
    // over one of its surfaces. Every spot, the native window's among them,
    // must be the break's.
    ASSERT_TRUE(input.moveBy(-100000, -100000)) << input.error();
    Spot at{0, 0};
    std::optional<Spot> missed;
    for (int y = 0; y < 1080 && !missed; y += 120) {
        for (int x0 = 0; x0 < 1920 && !missed; x0 += 160) {
            const Spot next{x0 + 10, y + 10};
            ASSERT_TRUE(input.moveBy(next.x - at.x, next.y - at.y)) << input.error();
            at = next;
            if (!spinUntil([&] { return pointerOnXwayland(x->display, *window) == at; }, 3)) missed = at;
        }
    }
    EXPECT_FALSE(missed) << "mutter's monitor does not show the break at " << missed->x << "," << missed->y;

    // The test's own connection ends before the keys: the test process
    // would end with it if Xwayland went after the skip.
    x.reset();

    // Esc twice, as mutter's keyboard types it, skips the break.
    const auto history = data / "history.jsonl";
    ASSERT_TRUE(input.key(XK_Escape)) << input.error();
    ASSERT_TRUE(input.key(XK_Escape)) << input.error();
    EXPECT_TRUE(spinUntil([&] { return readText(history).find("\"skipped\"") != std::string::npos; }, 10))
        << "the break was not skipped: " << readText(history) << "; the app said: " << app.err()
        << "; its log: " << readText(data / "overlay.log");

    stop(app);
    stop(native);
    stop(*run.compositor);
}

// Headless sway with Xwayland in a runtime folder of its own; as root, sway
// and its Xwayland run as nobody. `environment` is what a program of its
// session gets, `ipc` sway's control socket.
struct SwayRun {
    std::unique_ptr<Child> compositor;
    std::string display;
    std::filesystem::path ipc;
    std::vector<std::string> environment;
};

// The first program a sway session needs that this machine lacks, empty when
// it has them all.
std::string swayMissing() {
    if (!findProgram("sway")) return "sway (Debian package sway)";
    if (!findProgram("swaymsg")) return "swaymsg (Debian package sway)";
    if (!findProgram("Xwayland")) return "Xwayland (Debian package xwayland)";
    if (::geteuid() == 0 && !findProgram("setpriv")) return "setpriv (Debian package util-linux)";
    // The system's python: nobody may not reach one in root's home.
    if (::geteuid() == 0 && ::access("/usr/bin/python3", X_OK) != 0) return "python3 (Debian package python3)";
    return "";
}

// sway with `outputs` headless outputs of 1280x720 side by side, named
// HEADLESS-1, HEADLESS-2, ... from the left.
void startSway(const std::filesystem::path& root, SwayRun& run, int outputs = 1) {
    const auto sway = findProgram("sway");
    const auto setpriv = findProgram("setpriv");
    const auto runtime = root / "run";
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    const auto config = root / "sway.conf";
    // Xwayland as sway starts it, on the first X client; sway tells its
    // programs where it and its control socket are, and this one says it on
    // sway's output.
    {
        std::ofstream out(config);
        for (int i = 0; i < outputs; ++i)
            out << "output HEADLESS-" << i + 1 << " resolution 1280x720 position " << i * 1280 << " 0\n";
        out << "exec printenv DISPLAY SWAYSOCK\n";
    }

    // sway refuses to run as root: there it runs as nobody, in folders of its own.
    std::vector<std::string> command{*sway, "-c", config.string()};
    if (::geteuid() == 0) {
        for (const auto& path : {root, runtime, config}) {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0) << "cannot hand sway " << path;
        }
        command.insert(command.begin(), {*setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    run.compositor = std::make_unique<Child>(command,
                                             environmentWith({{"DISPLAY", std::nullopt},
                                                              {"WAYLAND_DISPLAY", std::nullopt},
                                                              {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                                                              {"HOME", runtime.string()},
                                                              {"XDG_RUNTIME_DIR", runtime.string()},
                                                              {"WLR_BACKENDS", "headless"},
                                                              {"WLR_HEADLESS_OUTPUTS", std::to_string(outputs)},
                                                              {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                                              {"WLR_RENDERER", "pixman"}}));
    Child& compositor = *run.compositor;
    ASSERT_TRUE(compositor.started());
    // Its socket is the one "wayland-N" in its private runtime folder.
    std::string socket;
    ASSERT_TRUE(spinUntil(
        [&] {
            compositor.wait(0);
            for (const auto& entry : std::filesystem::directory_iterator(runtime)) {
                const std::string name = entry.path().filename().string();
                if (name.rfind("wayland-", 0) == 0 && name.find('.') == std::string::npos && entry.is_socket())
                    socket = entry.path().string();
            }
            return !socket.empty();
        },
        60))
        << "sway did not start: " << compositor.err();

    static const std::regex announced("(^|\n)(:[0-9]+)\n(/[^\n]*\\.sock)\n");
    std::smatch match;
    ASSERT_TRUE(spinUntil(
        [&] {
            compositor.wait(0);
            return std::regex_search(compositor.out(), match, announced);
        },
        30))
        << "sway named no X display: " << compositor.out() << compositor.err();
    run.display = match[2].str();
    run.ipc = match[3].str();
    // As root, sway and its Xwayland run as nobody, and Xwayland lets in
    // only its own user: that user lets in the test's, as xhost would.
    if (::geteuid() == 0) {
        Child grant({*setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/python3", "-c", letInRoot,
                     run.display},
                    environmentWith({}));
        ASSERT_EQ(grant.wait(30), std::optional<int>(0)) << "cannot let the test into sway's Xwayland: " << grant.err();
    }
    run.environment = sessionEnvironment(root, socket, run.display);
    XConnection x(run.display, {});
    ASSERT_TRUE(x.display != nullptr) << "cannot open sway's Xwayland " << run.display;
}

TEST(SwaySession, TheWaylandIdleProtocolAloneSeesTimeAway) {
    SHELL_NEEDS_BUS();
    TESTS_NEED(swayMissing().empty(), swayMissing());
    TemporaryFolder root;
    const auto data = workingData(root.path(), 100);
    SwayRun run;
    ASSERT_NO_FATAL_FAILURE(startSway(root.path(), run));

    // The app's windows go to sway's Xwayland; its idle time must come from
    // sway. Nothing answers for idle on the bus.
    EXPECT_EQ(
        diagnosedIdleLine(run.environment),
        "idle seconds:     unavailable (org_kde_kwin_idle tells the idle time only to an app that keeps running)");
    Child app({TAMBORO_EXECUTABLE}, run.environment);
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(timeAwayIsCounted(app, data, awayAfter + 60))
        << "no time away after a minute without input; the app said: " << app.err();

    stop(app);
    stop(*run.compositor);
}

// The node of sway's tree that holds that X window, at any depth.
const nlohmann::json* nodeWithWindow(const nlohmann::json& node, ::Window window) {
    const auto id = node.find("window");  // null where the node holds no window
    if (id != node.end() && id->is_number_unsigned() && id->get<std::uint64_t>() == window) return &node;
    for (const char* children : {"nodes", "floating_nodes"}) {
        const auto list = node.find(children);
        if (list == node.end() || !list->is_array()) continue;
        for (const auto& child : *list)
            if (const nlohmann::json* found = nodeWithWindow(child, window)) return found;
    }
    return nullptr;
}

TEST(SwaySession, TheBreakFillsSwaysOutputAndHoldsTheFocus) {
    SHELL_NEEDS_BUS();
    TESTS_NEED(swayMissing().empty(), swayMissing());
    TemporaryFolder root;
    const auto data = breakDueSoonData(root.path());
    SwayRun run;
    ASSERT_NO_FATAL_FAILURE(startSway(root.path(), run));
    Child app({TAMBORO_EXECUTABLE}, run.environment);
    ASSERT_TRUE(app.started());

    // The break's window on sway's Xwayland; sway's tree names it by its id.
    std::optional<::Window> window;
    {
        XConnection x(run.display, {});
        ASSERT_TRUE(x.display != nullptr) << "cannot open sway's Xwayland " << run.display;
        ASSERT_TRUE(spinUntil(
                        [&] {
                            window = viewableWithRole(x.display, DefaultRootWindow(x.display), "break-screen");
                            return window.has_value() || app.wait(0).has_value();
                        },
                        40) &&
                    window)
            << "no break screen on sway's Xwayland; the app said: " << app.err();
    }
    // What sway itself holds: that window full screen on its only output,
    // with the focus.
    std::string tree;
    auto shown = [&] {
        app.wait(0);
        Child ask({*findProgram("swaymsg"), "-s", run.ipc.string(), "-r", "-t", "get_tree"}, environmentWith({}));
        if (ask.wait(10) != std::optional<int>(0)) return false;
        tree = ask.out();
        const nlohmann::json parsed = nlohmann::json::parse(tree, nullptr, false);
        const nlohmann::json* node = parsed.is_discarded() ? nullptr : nodeWithWindow(parsed, *window);
        if (node == nullptr || !parsed.contains("nodes")) return false;
        const nlohmann::json* output = nullptr;
        for (const auto& each : parsed["nodes"])
            if (each.value("type", "") == "output" && each.value("name", "") != "__i3") output = &each;
        return output != nullptr && node->value("fullscreen_mode", 0) == 1 && node->value("focused", false) &&
               node->at("rect") == output->at("rect");
    };
    EXPECT_TRUE(spinUntil([&] { return shown() || app.wait(0).has_value(); }, 40) && shown())
        << "sway does not hold the break full screen and focused: " << tree << "; the app said: " << app.err();

    stop(app);
    stop(*run.compositor);
}

// sway's tree now, as swaymsg prints it; discarded when sway did not answer.
nlohmann::json swayTree(const SwayRun& run) {
    Child ask({*findProgram("swaymsg"), "-s", run.ipc.string(), "-r", "-t", "get_tree"}, environmentWith({}));
    if (ask.wait(10) != std::optional<int>(0)) return nlohmann::json::value_t::discarded;
    return nlohmann::json::parse(ask.out(), nullptr, false);
}

// The output node that holds `target` in sway's tree, at any depth.
const nlohmann::json* outputHolding(const nlohmann::json& node, const nlohmann::json* target,
                                    const nlohmann::json* output = nullptr) {
    if (node.value("type", "") == "output") output = &node;
    if (&node == target) return output;
    for (const char* children : {"nodes", "floating_nodes"}) {
        const auto list = node.find(children);
        if (list == node.end() || !list->is_array()) continue;
        for (const auto& child : *list)
            if (const nlohmann::json* found = outputHolding(child, target, output)) return found;
    }
    return nullptr;
}

// The node of the window titled `name` (a native Wayland app), at any depth.
const nlohmann::json* nodeNamed(const nlohmann::json& node, const std::string& name) {
    if (node.value("type", "") == "con" && node.contains("name") && node["name"].is_string() &&
        node["name"].get<std::string>() == name)
        return &node;
    for (const char* children : {"nodes", "floating_nodes"}) {
        const auto list = node.find(children);
        if (list == node.end() || !list->is_array()) continue;
        for (const auto& child : *list)
            if (const nlohmann::json* found = nodeNamed(child, name)) return found;
    }
    return nullptr;
}

// The name of the output on which sway shows `node` full screen and
// visible, filling it; empty when it does not.
std::string fullScreenOutput(const nlohmann::json& tree, const nlohmann::json* node) {
    const nlohmann::json* output = node != nullptr ? outputHolding(tree, node) : nullptr;
    if (output == nullptr || node->value("fullscreen_mode", 0) != 1 || !node->value("visible", false) ||
        node->at("rect") != output->at("rect"))
        return "";
    return output->value("name", "");
}

// Two outputs, a native app full screen on each: sway itself must hold each
// break window full screen on an output of its own, above the app there,
// with the keyboard on the break's key window; the window check then says
// both show, as sway's tree does.
TEST(SwaySession, EachOutputHoldsABreakWindowFullScreenAboveItsNativeApp) {
    SHELL_NEEDS_BUS();
    TESTS_NEED(swayMissing().empty(), swayMissing());
    TemporaryFolder root;
    const auto data = breakDueSoonData(root.path(), true);
    SwayRun run;
    ASSERT_NO_FATAL_FAILURE(startSway(root.path(), run, 2));
    // sway names its control socket to the programs of its session; the app
    // trusts only a socket of its own user, and as root sway runs as nobody.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(run.ipc.c_str(), ::geteuid(), ::getegid()), 0);
    }
    std::vector<std::string> environment = run.environment;
    environment.push_back("SWAYSOCK=" + run.ipc.string());

    std::vector<std::unique_ptr<Child>> natives;
    std::vector<std::string> nativeEnvironment = environment;
    nativeEnvironment.emplace_back("GDK_BACKEND=wayland");
    for (int output : {0, 1})
        natives.push_back(
            std::make_unique<Child>(std::vector<std::string>{TAMBORO_NATIVE_FULL_SCREEN_APP, std::to_string(output),
                                                             "native-" + std::to_string(output)},
                                    nativeEnvironment));
    nlohmann::json tree;
    ASSERT_TRUE(spinUntil(
        [&] {
            tree = swayTree(run);
            return !tree.is_discarded() && fullScreenOutput(tree, nodeNamed(tree, "native-0")) == "HEADLESS-1" &&
                   fullScreenOutput(tree, nodeNamed(tree, "native-1")) == "HEADLESS-2";
        },
        30))
        << "the native apps are not full screen on their outputs: " << tree.dump();

    Child app({TAMBORO_EXECUTABLE}, environment);
    ASSERT_TRUE(app.started());
    std::optional<::Window> key, other;
    {
        // Closed before sway goes: its Xwayland goes with it.
        XConnection x(run.display, {});
        ASSERT_TRUE(x.display != nullptr) << "cannot open sway's Xwayland " << run.display;
        ASSERT_TRUE(spinUntil(
                        [&] {
                            key = viewableWithRole(x.display, DefaultRootWindow(x.display), "break-screen");
                            other = viewableWithRole(x.display, DefaultRootWindow(x.display), "break-screen-other");
                            return (key && other) || app.wait(0).has_value();
                        },
                        40) &&
                    key && other)
            << "no two break windows on sway's Xwayland; the app said: " << app.err();
    }
    const auto mapped = std::chrono::steady_clock::now();

    // Each on its own output, full screen and seen there; the key window focused.
    std::string keyOutput, otherOutput;
    bool keyFocused = false;
    auto placed = [&] {
        tree = swayTree(run);
        if (tree.is_discarded()) return false;
        const nlohmann::json* keyNode = nodeWithWindow(tree, *key);
        keyOutput = fullScreenOutput(tree, keyNode);
        otherOutput = fullScreenOutput(tree, nodeWithWindow(tree, *other));
        keyFocused = keyNode != nullptr && keyNode->value("focused", false);
        return !keyOutput.empty() && !otherOutput.empty() && keyOutput != otherOutput && keyFocused;
    };
    const bool wherePlaced = spinUntil([&] { return placed() || app.wait(0).has_value(); }, 20) && placed();
    EXPECT_TRUE(wherePlaced) << "key window full screen on \"" << keyOutput << "\", the other on \"" << otherOutput
                             << "\", key focused " << keyFocused << "; sway's tree: " << tree.dump()
                             << "; the app said: " << app.err();
    if (wherePlaced)
        std::cout << "[ figure   ] sway placed both break windows "
                  << std::chrono::duration<double>(std::chrono::steady_clock::now() - mapped).count()
                  << " s after they mapped (checked through swaymsg)\n";

    // The window check tells what sway shows: both windows show.
    ASSERT_TRUE(spinUntil([&] { return readText(data / "overlay.log").find("break on") != std::string::npos; }, 20))
        << "no window check; the app said: " << app.err();
    // The batch is written at once, whole.
    const std::string log = readText(data / "overlay.log");
    EXPECT_NE(log.find(" break on 2 of 2 screens"), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 3) << log;
    std::size_t showing = 0;
    for (std::size_t at = log.find(" showing\n"); at != std::string::npos; at = log.find(" showing\n", at + 1))
        ++showing;
    EXPECT_EQ(showing, 2u) << log;

    stop(app);
    for (auto& native : natives) stop(*native);
    stop(*run.compositor);
}

}  // namespace waylandsession
