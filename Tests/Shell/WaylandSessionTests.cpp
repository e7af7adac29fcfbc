// The real executable in a Wayland session on a real headless compositor:
// GNOME's mutter (with Xwayland and a native Wayland window in front) and
// sway, where the Wayland idle protocol is the only idle source. Each
// checks where the app takes the idle time from and that a stretch without
// input is counted as time away.

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <regex>
#include <sstream>

#include "ShellTesting.hpp"

// A namespace of its own: the shell's test files compile in one batch.
namespace waylandsession {

using namespace shelltest;

// The shortest idle time the settings allow before the user counts as away.
constexpr int awayAfter = 60;

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<double> savedWorkElapsed(const std::filesystem::path& data) {
    static const std::regex field(R"re("workElapsed":\s*(-?[0-9.eE+-]+))re");
    std::smatch match;
    const std::string text = readText(data / "engine.json");
    if (!std::regex_search(text, match, field)) return std::nullopt;
    return std::stod(match[1].str());
}

// A welcomed user whose work timer has counted `worked` seconds of a long
// interval: no break falls due while the test runs, nothing holds the
// timer, and 60 s without input is time away.
std::filesystem::path workingData(const std::filesystem::path& root, double worked) {
    const auto data = root / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "plumi.json") << R"({"days":{},"name":"Plumi","welcomed":true})";
    std::ofstream(data / "settings.json") << R"({
        "workInterval": 3000, "longBreaksEnabled": false, "nudgesBetween": 0, "nudgeInterval": 0,
        "headsUp": "off", "pauseAfterInactivity": 60, "holdOffWhileTyping": false,
        "smartPauseMeetings": false, "smartPauseVideo": false, "smartPauseGames": false,
        "smartPauseScreenSharing": false, "breakSoundsEnabled": false, "alertSoundsEnabled": false,
        "officeHoursEnabled": false})";
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    ::gmtime_r(&now, &parts);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &parts);
    std::ofstream(data / "engine.json") << R"({"manualPause":false,"savedAt":")" << stamp << R"(","snoozeDay":")"
                                        << stamp
                                        << R"(","snoozesThisBreak":0,"snoozesToday":0,"stopped":false,"workElapsed":)"
                                        << worked << "}";
    return data;
}

// The environment of a program in the compositor's session: its Wayland
// socket, the X server the app's windows use, the test's private bus.
std::vector<std::string> sessionEnvironment(const std::filesystem::path& root, const std::string& waylandSocket,
                                            const std::string& display) {
    return environmentWith({{"WAYLAND_DISPLAY", waylandSocket},
                            {"DISPLAY", display},
                            {"XDG_SESSION_TYPE", "wayland"},
                            {"PLUMI_DATA_DIR", (root / "data").string()},
                            {"HOME", root.string()},
                            {"XDG_CONFIG_HOME", (root / "config").string()},
                            {"XDG_DATA_HOME", (root / "share").string()},
                            {"XDG_CACHE_HOME", (root / "cache").string()}});
}

bool busNameHasOwner(const char* name) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) return false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply != nullptr) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return owned;
}

std::string diagnosedIdleSource(const std::vector<std::string>& environment) {
    Child diagnose({TAMBORO_EXECUTABLE, "--diagnose"}, environment, true);
    if (!diagnose.started() || diagnose.wait(60) != std::optional<int>(0)) return "(diagnose failed)";
    std::istringstream lines(diagnose.out());
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("idle source:", 0) == 0) return line;
    return "(no idle source line in: " + diagnose.out() + ")";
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

void stop(Child& child) {
    child.signal(SIGTERM);
    if (!child.wait(10)) child.signal(SIGKILL);
}

TEST(MutterSession, TheIdleTimeComesFromMutterAndAStretchWithoutInputIsTimeAway) {
    SHELL_NEEDS_BUS();
    const auto mutter = findProgram("mutter");
    const auto nativeClient = findProgram("weston-flower");
    TESTS_NEED(mutter && nativeClient, "mutter and weston-flower (Debian packages mutter, weston)");
    TemporaryFolder root;
    const auto runtime = root.path() / "run";
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    const auto data = workingData(root.path(), 100);

    // Headless mutter on the test's private bus, with Xwayland. Its idle
    // clock starts now: nothing sends it input from here on.
    Child compositor(
        {*mutter, "--headless", "--wayland", "--virtual-monitor", "1920x1080", "--wayland-display", "tamboro-wayland"},
        environmentWith({{"DISPLAY", std::nullopt},
                         {"WAYLAND_DISPLAY", std::nullopt},
                         {"XDG_RUNTIME_DIR", runtime.string()},
                         {"XDG_SESSION_TYPE", "wayland"}}));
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
    const std::string display = match[1].str();
    const std::string socket = (runtime / "tamboro-wayland").string();
    ASSERT_TRUE(waitForFile(socket, 30));
    // Xwayland lets in the holders of mutter's cookie file.
    std::optional<std::filesystem::path> cookies;
    ASSERT_TRUE(spinUntil(
        [&] {
            for (const auto& entry : std::filesystem::directory_iterator(runtime))
                if (entry.path().filename().string().rfind(".mutter-Xwaylandauth", 0) == 0) cookies = entry.path();
            return cookies.has_value();
        },
        30));
    auto environment = sessionEnvironment(root.path(), socket, display);
    environment.push_back("XAUTHORITY=" + cookies->string());
    ASSERT_TRUE(spinUntil([] { return busNameHasOwner("org.gnome.Mutter.IdleMonitor"); }, 30))
        << "mutter's idle monitor never came on the bus: " << compositor.err();

    // A native Wayland window holds the focus.
    Child native({*nativeClient}, environment, true);
    ASSERT_TRUE(native.started());

    EXPECT_EQ(diagnosedIdleSource(environment), "idle source:      mutter");
    Child app({TAMBORO_EXECUTABLE}, environment);
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(timeAwayIsCounted(app, data, awayAfter + 60))
        << "no time away after a minute without input; the app said: " << app.err();

    stop(app);
    stop(native);
    stop(compositor);
}

TEST(SwaySession, TheWaylandIdleProtocolAloneSeesTimeAway) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    const auto sway = findProgram("sway");
    const auto setpriv = findProgram("setpriv");
    TESTS_NEED(sway, "sway (Debian package sway)");
    TESTS_NEED(::geteuid() != 0 || setpriv, "setpriv (Debian package util-linux)");
    TemporaryFolder root;
    const auto runtime = root.path() / "run";
    std::filesystem::create_directories(runtime);
    ::chmod(runtime.c_str(), 0700);
    const auto config = root.path() / "sway.conf";
    std::ofstream(config) << "xwayland disable\n";
    const auto data = workingData(root.path(), 100);

    // sway refuses to run as root: there it runs as nobody, in folders of its own.
    std::vector<std::string> command{*sway, "-c", config.string()};
    if (::geteuid() == 0) {
        for (const auto& path : {root.path(), runtime, config}) {
            ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0) << "cannot hand sway " << path;
        }
        command.insert(command.begin(), {*setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"});
    }
    Child compositor(command, environmentWith({{"DISPLAY", std::nullopt},
                                               {"WAYLAND_DISPLAY", std::nullopt},
                                               {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                                               {"HOME", runtime.string()},
                                               {"XDG_RUNTIME_DIR", runtime.string()},
                                               {"WLR_BACKENDS", "headless"},
                                               {"WLR_LIBINPUT_NO_DEVICES", "1"},
                                               {"WLR_RENDERER", "pixman"}}));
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

    // The app's windows go to the test's X server; its idle time must come
    // from sway all the same. Nothing answers for idle on the bus.
    const auto environment = sessionEnvironment(root.path(), socket, Session::shared().display());
    EXPECT_EQ(diagnosedIdleSource(environment),
              "idle source:      org_kde_kwin_idle (Wayland; idle time seen while the app runs)");
    Child app({TAMBORO_EXECUTABLE}, environment);
    ASSERT_TRUE(app.started());
    EXPECT_TRUE(timeAwayIsCounted(app, data, awayAfter + 60))
        << "no time away after a minute without input; the app said: " << app.err();

    stop(app);
    stop(compositor);
}

}  // namespace waylandsession
