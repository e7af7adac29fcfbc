// The real executable on KDE's KWin with two virtual outputs, Xwayland and a
// native Wayland app full screen on each output, as a user of Plasma has it:
// during a break, what KWin stacks on top of each output must be the break.
// KWin itself is asked through its scripting interface on the test's bus,
// which reads its stacking order and the pointer, native windows included.

#include <fcntl.h>
#include <gio/gunixfdlist.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>
#include <regex>
#include <sstream>

#include "WaylandSession.hpp"

// A namespace of its own: the shell's test files compile in one batch.
namespace waylandsession::kwin {

constexpr int outputWidth = 1280, outputHeight = 720;

// What covers one output, top first, as KWin stacks it.
struct OutputTop {
    int x = 0, y = 0;
    std::string top;      // resource class and window role of the topmost window there, or "none"
    bool covers = false;  // the topmost window covers the whole output
};

// Per output, the topmost shown window that overlaps it; the line starts
// with a mark so that each answer is told from earlier ones.
constexpr const char* stackingScript = R"js(
var mark = "MARK";
var all = workspace.clientList();
var cursor = workspace.cursorPos;
print(mark + " cursor " + cursor.x + " " + cursor.y);
for (var s = 0; s < workspace.numScreens; ++s) {
    var area = workspace.clientArea(KWin.ScreenArea, s, workspace.currentDesktop);
    var top = null;
    for (var i = 0; i < all.length; ++i) {
        var c = all[i], g = c.frameGeometry;
        if (c.minimized || g.width <= 0 || g.height <= 0) continue;
        if (g.x >= area.x + area.width || g.x + g.width <= area.x || g.y >= area.y + area.height ||
            g.y + g.height <= area.y) continue;
        if (top === null || c.stackingOrder > top.stackingOrder) top = c;
    }
    var covers = top !== null && top.frameGeometry.x <= area.x && top.frameGeometry.y <= area.y &&
        top.frameGeometry.x + top.frameGeometry.width >= area.x + area.width &&
        top.frameGeometry.y + top.frameGeometry.height >= area.y + area.height;
    print(mark + " output " + area.x + " " + area.y + " " + (covers ? "covers" : "partly") + " " +
        (top === null ? "none" : top.resourceClass + "/" + (top.windowRole || top.caption)));
}
var active = workspace.activeClient;
print(mark + " active " + (active ? active.resourceClass + "/" + (active.windowRole || active.caption) : "none"));
print(mark + " end");
)js";

// KWin on the test's bus, headless, with Xwayland and two outputs side by
// side, in a runtime folder of its own.
class KWinRun {
public:
    // The first thing this machine lacks for it, empty when it has it all.
    static std::string missing() {
        if (!findProgram("kwin_wayland")) return "kwin_wayland (Debian package kwin-wayland)";
        if (!findProgram("Xwayland")) return "Xwayland (Debian package xwayland)";
        return "";
    }

    void start(const std::filesystem::path& root) {
        root_ = root;
        const auto runtime = root / "run";
        std::filesystem::create_directories(runtime);
        ::chmod(runtime.c_str(), 0700);
        // The installed binary carries a file capability that the kernel
        // refuses to a process without it (root in a container): a copy has none.
        const auto copy = root / "kwin_wayland";
        std::filesystem::copy_file(*findProgram("kwin_wayland"), copy);
        // KWin starts the program it is given once Xwayland runs, with
        // DISPLAY set: printenv says which it is.
        compositor_ = std::make_unique<Child>(
            std::vector<std::string>{copy.string(), "--virtual", "--xwayland", "--no-lockscreen", "--output-count", "2",
                                     "--width", std::to_string(outputWidth), "--height", std::to_string(outputHeight),
                                     "--socket", "tamboro-kwin", *findProgram("printenv")},
            environmentWith({{"DISPLAY", std::nullopt},
                             {"WAYLAND_DISPLAY", std::nullopt},
                             {"XDG_RUNTIME_DIR", runtime.string()},
                             {"XDG_CONFIG_HOME", (root / "config").string()},
                             {"HOME", root.string()},
                             {"QT_QPA_PLATFORM", std::nullopt},
                             // The test reads what each output paints through
                             // KWin's screenshot interface, which otherwise
                             // serves only the desktop's own programs.
                             {"KWIN_SCREENSHOT_NO_PERMISSION_CHECKS", "1"},
                             {"XDG_SESSION_TYPE", "wayland"}}));
        ASSERT_TRUE(compositor_->started());
        static const std::regex announced("(^|\n)DISPLAY=(:[0-9]+)\n");
        std::smatch match;
        ASSERT_TRUE(spinUntil(
            [&] {
                compositor_->wait(0);
                return std::regex_search(compositor_->out(), match, announced);
            },
            60))
            << "KWin did not start Xwayland: " << compositor_->err();
        display_ = match[2].str();
        ASSERT_TRUE(waitForFile(runtime / "tamboro-kwin", 30));
        ASSERT_TRUE(spinUntil([] { return busNameHasOwner("org.kde.KWin"); }, 30))
            << "KWin never came on the bus: " << compositor_->err();
        environment_ = sessionEnvironment(root, (runtime / "tamboro-kwin").string(), display_);
    }

    const std::vector<std::string>& environment() const { return environment_; }
    Child& compositor() { return *compositor_; }

    // What tops each output now, and where KWin's pointer is; empty when
    // KWin did not answer.
    // The window KWin has made active, as the last answer named it.
    const std::string& active() const { return active_; }

    std::optional<std::vector<OutputTop>> tops(std::optional<std::pair<int, int>>* cursor = nullptr) {
        const std::string mark = "TAMBORO" + std::to_string(++asked_);
        const auto file = root_ / (mark + ".js");
        std::ofstream(file) << std::regex_replace(stackingScript, std::regex("MARK"), mark);
        const std::string plugin = "tamboro-check-" + std::to_string(asked_);
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (bus == nullptr) return std::nullopt;
        auto call = [bus](const std::string& path, const char* interface, const char* method, GVariant* arguments) {
            GVariant* reply = g_dbus_connection_call_sync(bus, "org.kde.KWin", path.c_str(), interface, method,
                                                          arguments, nullptr, G_DBUS_CALL_FLAGS_NONE, 5000, nullptr,
                                                          nullptr);
            return reply;
        };
        std::optional<std::vector<OutputTop>> out;
        if (GVariant* loaded = call("/Scripting", "org.kde.kwin.Scripting", "loadScript",
                                    g_variant_new("(ss)", file.c_str(), plugin.c_str()))) {
            gint32 id = -1;
            g_variant_get(loaded, "(i)", &id);
            g_variant_unref(loaded);
            if (GVariant* ran = id >= 0 ? call("/" + std::to_string(id), "org.kde.kwin.Script", "run", nullptr)
                                        : nullptr) {
                g_variant_unref(ran);
                const std::string end = "js: " + mark + " end";
                if (spinUntil(
                        [&] {
                            compositor_->wait(0);
                            return compositor_->err().find(end) != std::string::npos;
                        },
                        10))
                    out = parse(mark, cursor);
            }
            if (GVariant* gone = call("/Scripting", "org.kde.kwin.Scripting", "unloadScript",
                                      g_variant_new("(s)", plugin.c_str())))
                g_variant_unref(gone);
        }
        g_object_unref(bus);
        return out;
    }

    // What KWin paints on the area of an output, as KWin's own screenshot
    // interface gives it: 32-bit pixels (BGRA in memory), row after row.
    struct Picture {
        int width = 0, height = 0, stride = 0;
        std::string bytes;
        // The pixel at x, y as 0xRRGGBB.
        std::uint32_t rgb(int x, int y) const {
            const std::size_t at = std::size_t(y) * std::size_t(stride) + std::size_t(x) * 4;
            if (at + 3 >= bytes.size()) return 0;
            const auto byte = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(bytes[at + i])); };
            return byte(2) << 16 | byte(1) << 8 | byte(0);
        }
    };
    std::optional<Picture> paints(int output) const {
        int pipe[2];
        if (::pipe2(pipe, O_CLOEXEC) != 0) return std::nullopt;
        GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        GUnixFDList* fds = g_unix_fd_list_new();
        const int index = g_unix_fd_list_append(fds, pipe[1], nullptr);
        ::close(pipe[1]);
        GVariant* reply =
            bus == nullptr
                ? nullptr
                : g_dbus_connection_call_with_unix_fd_list_sync(
                      bus, "org.kde.KWin", "/org/kde/KWin/ScreenShot2", "org.kde.KWin.ScreenShot2", "CaptureArea",
                      g_variant_new("(iiuua{sv}h)", output * outputWidth, 0, outputWidth, outputHeight, nullptr, index),
                      G_VARIANT_TYPE("(a{sv})"), G_DBUS_CALL_FLAGS_NONE, 5000, fds, nullptr, nullptr, nullptr);
        // KWin writes the picture and closes its end: ours goes with the list.
        g_object_unref(fds);
        if (bus != nullptr) g_object_unref(bus);
        std::optional<Picture> out;
        if (reply != nullptr) {
            Picture picture;
            GVariant* results = g_variant_get_child_value(reply, 0);
            g_variant_lookup(results, "width", "u", &picture.width);
            g_variant_lookup(results, "height", "u", &picture.height);
            g_variant_lookup(results, "stride", "u", &picture.stride);
            g_variant_unref(results);
            g_variant_unref(reply);
            char buffer[65536];
            for (ssize_t n; (n = ::read(pipe[0], buffer, sizeof(buffer))) > 0;) picture.bytes.append(buffer, n);
            if (picture.width > 0 && picture.height > 0 &&
                picture.bytes.size() >= std::size_t(picture.stride) * std::size_t(picture.height))
                out = std::move(picture);
        }
        ::close(pipe[0]);
        return out;
    }

    ~KWinRun() {
        if (compositor_) stop(*compositor_);
    }

private:
    std::optional<std::vector<OutputTop>> parse(const std::string& mark, std::optional<std::pair<int, int>>* cursor) {
        std::vector<OutputTop> out;
        std::istringstream lines(compositor_->err());
        const std::regex output("js: " + mark + " output (-?[0-9]+) (-?[0-9]+) (covers|partly) (.*)");
        const std::regex pointer("js: " + mark + " cursor (-?[0-9]+) (-?[0-9]+)");
        const std::regex active("js: " + mark + " active (.*)");
        std::smatch m;
        for (std::string line; std::getline(lines, line);) {
            if (std::regex_search(line, m, output))
                out.push_back({.x = std::stoi(m[1]), .y = std::stoi(m[2]), .top = m[4], .covers = m[3] == "covers"});
            else if (std::regex_search(line, m, active)) active_ = m[1];
            else if (cursor && std::regex_search(line, m, pointer))
                *cursor = std::pair{std::stoi(m[1]), std::stoi(m[2])};
        }
        return out;
    }

    std::filesystem::path root_;
    std::unique_ptr<Child> compositor_;
    std::string display_;
    std::vector<std::string> environment_;
    int asked_ = 0;
    std::string active_;
};

// Points near the edges of an output, where the break shows only its ground.
std::vector<std::pair<int, int>> groundPoints() {
    std::vector<std::pair<int, int>> points;
    for (int x : {24, outputWidth / 2, outputWidth - 24})
        for (int y : {24, outputHeight - 24}) points.emplace_back(x, y);
    return points;
}

// Whether `now` shows the break where `before` showed what lay under it:
// no point shows the native app's magenta, and every point has changed.
bool paintsTheBreak(const KWinRun::Picture& now, const KWinRun::Picture& before) {
    for (const auto& [x, y] : groundPoints()) {
        const std::uint32_t pixel = now.rgb(x, y);
        const int red = int(pixel >> 16), green = int(pixel >> 8 & 0xff), blue = int(pixel & 0xff);
        if (red > 160 && blue > 160 && green < 96) return false;
        if (pixel == before.rgb(x, y)) return false;
    }
    return true;
}

bool isBreak(const OutputTop& output) { return output.covers && output.top.rfind("tamboro/break-screen", 0) == 0; }

std::string describe(const std::vector<OutputTop>& outputs) {
    std::string text;
    for (const OutputTop& o : outputs)
        text += "output at " + std::to_string(o.x) + "," + std::to_string(o.y) + ": " + o.top +
                (o.covers ? "" : " (partly)") + "; ";
    return text;
}

// Native apps full screen on the outputs named, each with its own title.
std::vector<std::unique_ptr<Child>> nativeApps(KWinRun& kwin, const std::vector<int>& outputs) {
    std::vector<std::unique_ptr<Child>> apps;
    std::vector<std::string> environment = kwin.environment();
    environment.emplace_back("GDK_BACKEND=wayland");
    for (int output : outputs)
        apps.push_back(
            std::make_unique<Child>(std::vector<std::string>{TAMBORO_NATIVE_FULL_SCREEN_APP, std::to_string(output),
                                                             "native-" + std::to_string(output)},
                                    environment));
    return apps;
}

// The outputs (by left edge) that `apps` fill, as KWin stacks them on top.
bool nativeAppsOnTop(KWinRun& kwin, const std::vector<int>& outputs) {
    const auto tops = kwin.tops();
    if (!tops) return false;
    for (int output : outputs) {
        const auto it = std::find_if(tops->begin(), tops->end(),
                                     [&](const OutputTop& o) { return o.x == output * outputWidth; });
        if (it == tops->end() || !it->covers || it->top.find("native-") == std::string::npos) return false;
    }
    return true;
}

TEST(KWinSession, EveryOutputShowsTheBreakAboveNativeFullScreenApps) {
    SHELL_NEEDS_BUS();
    TESTS_NEED(KWinRun::missing().empty(), KWinRun::missing());
    struct Case {
        const char* name;
        std::vector<int> nativeOn;  // outputs with a native full-screen app
        bool everyScreen;           // "Cover all displays"
        double holdsFor;            // seconds it is watched after the window check
    };
    const Case cases[] = {
        {"a native app on each output, every display covered", {0, 1}, true, 10},
        {"a native app on each output, the screen in use covered", {0, 1}, false, 0},
        {"a native app on the first output, every display covered", {0}, true, 0},
        {"a native app on the second output, every display covered", {1}, true, 0},
    };
    TemporaryFolder root;
    KWinRun kwin;
    ASSERT_NO_FATAL_FAILURE(kwin.start(root.path()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto natives = nativeApps(kwin, c.nativeOn);
        ASSERT_TRUE(spinUntil([&] { return nativeAppsOnTop(kwin, c.nativeOn); }, 30))
            << "the native apps are not full screen on their outputs: "
            << describe(kwin.tops().value_or(std::vector<OutputTop>{})) << [&] {
                   std::string said;
                   for (auto& native : natives) {
                       native->wait(0);
                       said += native->err();
                   }
                   return said;
               }();

        std::filesystem::remove_all(root.path() / "data");
        const auto data = breakDueSoonData(root.path(), c.everyScreen);
        // What each output paints before the break.
        std::vector<KWinRun::Picture> before;
        for (int output : {0, 1}) {
            const auto picture = kwin.paints(output);
            ASSERT_TRUE(picture) << "KWin gave no picture of output " << output;
            before.push_back(*picture);
        }
        Child app({TAMBORO_EXECUTABLE}, kwin.environment());
        ASSERT_TRUE(app.started());
        std::optional<std::pair<int, int>> cursor;
        std::vector<OutputTop> seen;

        // From the moment KWin first stacks a break window, each output it
        // covers must paint the break within a second: KWin's stacking alone
        // does not say what an output shows.
        ASSERT_TRUE(spinUntil(
            [&] {
                app.wait(0);
                const auto tops = kwin.tops(&cursor);
                return app.wait(0).has_value() ||
                       (tops && std::any_of(tops->begin(), tops->end(), [](const OutputTop& o) {
                            return o.top.rfind("tamboro/break-screen", 0) == 0;
                        }));
            },
            40))
            << "KWin never stacked a break window; the app said: " << app.err();
        const auto stacked = std::chrono::steady_clock::now();
        ASSERT_TRUE(cursor);
        std::vector<int> outputs;
        for (int output : {0, 1})
            if (c.everyScreen || cursor->first / outputWidth == output) outputs.push_back(output);
        std::map<int, double> paintedAfter;
        spinUntil(
            [&] {
                const double since = std::chrono::duration<double>(std::chrono::steady_clock::now() - stacked).count();
                for (int output : outputs) {
                    if (paintedAfter.contains(output)) continue;
                    const auto picture = kwin.paints(output);
                    if (picture && paintsTheBreak(*picture, before[std::size_t(output)])) paintedAfter[output] = since;
                }
                return paintedAfter.size() == outputs.size();
            },
            6);
        for (int output : outputs) {
            const auto at = paintedAfter.find(output);
            ASSERT_NE(at, paintedAfter.end())
                << "output " << output << " never painted the break; its log: " << readText(data / "overlay.log");
            std::cout << "[ figure   ] " << c.name << ": output " << output << " paints the break " << at->second
                      << " s after KWin stacked it\n";
            EXPECT_LE(at->second, 1.0) << "output " << output << " showed what lay under the break for " << at->second
                                       << " s";
        }
        // Every output, or the one KWin's pointer is on, shows the break.
        auto covered = [&] {
            app.wait(0);
            const auto tops = kwin.tops(&cursor);
            if (!tops || tops->size() != 2 || !cursor) return false;
            seen = *tops;
            for (const OutputTop& o : seen) {
                const bool inUse = cursor->first >= o.x && cursor->first < o.x + outputWidth;
                if ((c.everyScreen || inUse) && !isBreak(o)) return false;
            }
            return true;
        };
        EXPECT_TRUE(spinUntil([&] { return covered() || app.wait(0).has_value(); }, 40) && covered())
            << describe(seen) << "the app said: " << app.err() << "; its log: " << readText(data / "overlay.log");
        // And it stays there while the break runs, past the window check.
        spinUntil([&] { return readText(data / "overlay.log").find("break on") != std::string::npos; }, 10);
        EXPECT_TRUE(covered()) << "after the window check: " << describe(seen)
                               << "; its log: " << readText(data / "overlay.log");
        // The break's keyboard window is KWin's active window.
        EXPECT_EQ(kwin.active(), "tamboro/break-screen");
        // Looked at once a second for a while: nothing puts an app back on top.
        auto next = std::chrono::steady_clock::now();
        EXPECT_FALSE(spinUntil(
            [&] {
                if (std::chrono::steady_clock::now() < next) return false;
                next = std::chrono::steady_clock::now() + std::chrono::seconds(1);
                return !covered();
            },
            c.holdsFor))
            << "the break went under an app: " << describe(seen);
        // Xwayland cannot see the native apps: the window check asks KWin,
        // and the break goes on the output KWin has the pointer on.
        const std::string log = readText(data / "overlay.log");
        ASSERT_TRUE(cursor);
        const int pointerOutput = cursor->first / outputWidth;
        EXPECT_NE(log.find("pointer on XWAYLAND" + std::to_string(pointerOutput) + "\n"), std::string::npos) << log;
        const std::size_t windows = c.everyScreen ? 2 : 1;
        std::size_t showing = 0;
        for (std::size_t at = log.find(" showing\n"); at != std::string::npos; at = log.find(" showing\n", at + 1))
            ++showing;
        EXPECT_EQ(showing, windows) << log;

        stop(app);
        for (auto& native : natives) stop(*native);
    }
}

}  // namespace waylandsession::kwin
