#pragma once

// The real app on a private X server in a D-Bus session of its own, read
// from the desktop's accessibility tree (libatspi) as a screen reader reads
// it. Each test runs twice: the outer run (what ctest starts) makes the X
// server and runs the same test again under dbus-run-session, whose bus
// brings up the accessibility bus on demand (and starts nothing else); the inner run starts the app and walks
// the tree. Every wait has a deadline, and the outer run ends the whole
// session when the inner one overruns.

#include <atspi/atspi.h>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Support/ChildProcess.hpp"
#include "Support/Needs.hpp"
#include "Support/HermeticBus.hpp"
#include "Support/PrivateDisplay.hpp"
#include "Support/TempFolder.hpp"
#include "Support/PinnedClock.hpp"

extern char** environ;

namespace atspitest {

inline constexpr const char* innerVariable = "TAMBORO_ATSPI_INNER";

inline bool inner() { return std::getenv(innerVariable) != nullptr; }

// The outer run: this test again, alone, under dbus-run-session on a private
// X server; its failures are this test's.
inline void runInSession(double seconds) {
    testsupport::PrivateDisplay display;
    TESTS_NEED(display.start(), "Xvfb (Debian package xvfb)");
    const auto session = testsupport::findProgram("dbus-run-session");
    TESTS_NEED(session, "dbus-run-session (Debian package dbus-bin)");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    // The session's bus starts the accessibility bus and nothing else the
    // machine has installed.
    testsupport::TempFolder bus;
    const std::filesystem::path config = testsupport::writeHermeticBusConfig(bus.path());
    testsupport::addAccessibilityBus(bus / "services");
    std::vector<std::string> arguments{*session, "--config-file=" + config.string(), "--", self,
                                       std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name()};
    // A session of its own: nothing of the caller's bus, display or a11y switches.
    const std::vector<std::string> environment = testsupport::environmentWith(
        {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
         {"DISPLAY", display.name()},
         {"WAYLAND_DISPLAY", std::nullopt},
         {"NO_AT_BRIDGE", std::nullopt},
         {"AT_SPI_BUS_ADDRESS", std::nullopt},
         {"GTEST_OUTPUT", std::nullopt},
         {innerVariable, "1"}});
    const std::vector<char*> argv = testsupport::nullEnded(arguments), envp = testsupport::nullEnded(environment);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A process group of its own: an overrun ends the bus and the app too.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = -1;
    const int spawned = ::posix_spawn(&pid, argv[0], nullptr, &attributes, argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    ASSERT_EQ(spawned, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int status = 0;
    bool ended = false;
    while (!(ended = ::waitpid(pid, &status, WNOHANG) == pid) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (!ended) {
        ::kill(-pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the session did not end within " << seconds << " s";
    }
    // What the session left behind (the bus's own helpers) goes with it.
    ::kill(-pid, SIGTERM);
    ASSERT_TRUE(WIFEXITED(status)) << "the session ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the test failed inside its session (its output is above)";
}

// Runs the test body in the inner run, with the accessibility library
// started; the outer run starts that and waits.
#define ATSPI_IN_SESSION(seconds)           \
    if (!::atspitest::inner()) {            \
        ::atspitest::runInSession(seconds); \
        return;                             \
    }                                       \
    ::atspitest::start()

// --- The app --------------------------------------------------------------

// The app with a fresh data folder that has seen the welcome (unless
// `welcomed` is false) and today's greeting, so only the window asked for
// opens. `days` is the stored Plumis' JSON object, none by default. With
// `clockAt` (Unix seconds) the app's clock starts there, in UTC, so what
// depends on the hour is the same at any hour of the run.
class App {
public:
    explicit App(std::vector<std::string> options, bool welcomed = true, const std::string& days = "{}",
                 std::optional<std::time_t> clockAt = std::nullopt)
        : options_(std::move(options)), clockAt_(clockAt) {
        // The day the app starts on: the given instant in UTC, else the
        // tests' clock, which the app reads too.
        const std::time_t now = clockAt ? *clockAt : testsupport::pinnedNowSeconds();
        std::tm parts{};
        if (clockAt) ::gmtime_r(&now, &parts);
        else ::localtime_r(&now, &parts);
        char today[16];
        std::strftime(today, sizeof today, "%F", &parts);
        std::ofstream(folder_ / "plumi.json")
            << R"({"days":)" << days << R"(,"greetedDay":")" << today << R"(","name":"Plumi","welcomed":)"
            << (welcomed ? "true" : "false") << "}";
        start();
    }
    ~App() {
        if (pid_ > 0 && !ended_) {
            ::kill(pid_, SIGTERM);
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
            while (::waitpid(pid_, nullptr, WNOHANG) != pid_) {
                if (std::chrono::steady_clock::now() > deadline) {
                    ::kill(pid_, SIGKILL);
                    ::waitpid(pid_, nullptr, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    pid_t pid() const { return pid_; }
    // Its data folder: another start on it is a second copy.
    const std::filesystem::path& folder() const { return folder_.path(); }
    // What it runs with: the test's environment on its data folder.
    std::vector<std::string> environment() const {
        std::vector<std::string> out;
        for (char** e = environ; *e != nullptr; ++e) {
            const std::string entry = *e;
            if (entry.rfind("PLUMI_DATA_DIR=", 0) == 0 || entry.rfind(innerVariable, 0) == 0) continue;
            if (clockAt_ && (entry.rfind("TZ=", 0) == 0 || entry.rfind("TAMBORO_CLOCK_AT=", 0) == 0)) continue;
            out.push_back(entry);
        }
        if (clockAt_) {
            out.push_back("TAMBORO_CLOCK_AT=" + std::to_string(*clockAt_));
            out.emplace_back("TZ=UTC");
        }
        out.push_back("PLUMI_DATA_DIR=" + folder_.path().string());
        out.push_back("XDG_DATA_HOME=" + (folder_ / "xdg").string());
        return out;
    }
    // Whether it still runs; one that ended is reaped here, and not
    // signalled again.
    bool running() {
        if (pid_ <= 0 || ended_) return false;
        if (::waitpid(pid_, nullptr, WNOHANG) == 0) return true;
        ended_ = true;
        return false;
    }

private:
    // Started once, by the constructor: a start that fails is the test's failure.
    void start() {
        std::vector<std::string> arguments{TAMBORO_EXECUTABLE};
        arguments.insert(arguments.end(), options_.begin(), options_.end());
        const std::vector<std::string> environment = this->environment();
        const std::vector<char*> argv = testsupport::nullEnded(arguments), envp = testsupport::nullEnded(environment);
        ended_ = false;
        if (::posix_spawn(&pid_, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    }
    testsupport::TempFolder folder_;
    std::vector<std::string> options_;
    std::optional<std::time_t> clockAt_;
    pid_t pid_ = -1;
    bool ended_ = false;
};

// --- The tree ---------------------------------------------------------------

// A reference to an accessible, given back when it goes.
struct Node {
    std::shared_ptr<AtspiAccessible> object;

    static Node adopt(AtspiAccessible* raw) {
        return {std::shared_ptr<AtspiAccessible>(raw, [](AtspiAccessible* a) {
            if (a) g_object_unref(a);
        })};
    }
    explicit operator bool() const { return object != nullptr; }
    AtspiAccessible* get() const { return object.get(); }

    std::string name() const { return text(atspi_accessible_get_name(get(), nullptr)); }
    std::string roleName() const { return text(atspi_accessible_get_role_name(get(), nullptr)); }
    AtspiRole role() const { return atspi_accessible_get_role(get(), nullptr); }
    bool has(AtspiStateType state) const {
        AtspiStateSet* set = atspi_accessible_get_state_set(get());
        const bool out = set && atspi_state_set_contains(set, state);
        if (set) g_object_unref(set);
        return out;
    }
    std::string attribute(const char* key) const {
        std::string out;
        if (GHashTable* table = atspi_accessible_get_attributes(get(), nullptr)) {
            if (auto* value = static_cast<const char*>(g_hash_table_lookup(table, key))) out = value;
            g_hash_table_unref(table);
        }
        return out;
    }
    int actions() const {
        AtspiAction* action = atspi_accessible_get_action_iface(get());
        if (!action) return 0;
        const int n = atspi_action_get_n_actions(action, nullptr);
        g_object_unref(action);
        return n;
    }
    bool press() const {
        AtspiAction* action = atspi_accessible_get_action_iface(get());
        if (!action) return false;
        const bool done = atspi_action_do_action(action, 0, nullptr);
        g_object_unref(action);
        return done;
    }
    // Where it shows on the screen: x, y, width, height.
    std::optional<AtspiRect> extents() const {
        AtspiComponent* component = atspi_accessible_get_component_iface(get());
        if (!component) return std::nullopt;
        AtspiRect* rect = atspi_component_get_extents(component, ATSPI_COORD_TYPE_SCREEN, nullptr);
        g_object_unref(component);
        if (!rect) return std::nullopt;
        const AtspiRect out = *rect;
        g_free(rect);
        return out;
    }
    Node parent() const { return adopt(atspi_accessible_get_parent(get(), nullptr)); }
    std::vector<Node> children() const {
        std::vector<Node> out;
        const int n = atspi_accessible_get_child_count(get(), nullptr);
        for (int i = 0; i < n && i < 2000; ++i)
            if (AtspiAccessible* c = atspi_accessible_get_child_at_index(get(), i, nullptr)) out.push_back(adopt(c));
        return out;
    }

private:
    static std::string text(gchar* owned) {
        std::string out = owned ? owned : "";
        g_free(owned);
        return out;
    }
};

// Every node under `root`, depth first, to a bounded depth.
inline void collect(const Node& root, std::vector<Node>& out, int depth = 0) {
    if (depth > 24 || out.size() > 5000) return;
    for (Node& c : root.children()) {
        out.push_back(c);
        collect(c, out, depth + 1);
    }
}

// Lets D-Bus replies and signals in, then checks `done` again, until the deadline.
inline bool waitFor(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (true) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (done()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The app's node on the desktop. An app that quits before it shows there
// fails the wait at once, with what it said: the display is ready before
// it starts (Support/PrivateDisplay.hpp), so no start is retried.
inline Node applicationOf(App& app, double seconds) {
    Node found;
    bool quit = false;
    waitFor(
        [&] {
            Node desktop = Node::adopt(atspi_get_desktop(0));
            for (Node& candidate : desktop.children()) {
                if (atspi_accessible_get_process_id(candidate.get(), nullptr) != static_cast<guint>(app.pid()))
                    continue;
                found = candidate;
                return true;
            }
            quit = !app.running();
            return quit;
        },
        seconds);
    if (quit) ADD_FAILURE() << "the app quit before it showed on the accessibility bus (its output is above)";
    return found;
}

// Everything in the app's windows now: the library's cache is dropped first
// (the view host's children change with every layout). Not read without a
// cache at all: the library then answers the app's events with calls of its
// own while it dispatches them, and waits for itself.
inline std::vector<Node> everything(const Node& app) {
    atspi_accessible_clear_cache(app.get());
    std::vector<Node> out;
    collect(app, out);
    return out;
}

inline void start() {
    atspi_init();
    // No call to the app or the registry waits longer than this.
    atspi_set_timeout(4000, 15000);
}

}  // namespace atspitest
