#pragma once

#include "Support/Needs.hpp"
#include "Support/AnnouncedChild.hpp"
#include "Support/ChildProcess.hpp"
#include "Support/HermeticBus.hpp"
#include "Support/TempFolder.hpp"

// A private X server and session bus for the shell's tests, started on first
// use and stopped when the test process ends, plus helpers to run the app as
// a child process and to spin the main loop.

#include <gtest/gtest.h>
#include <gio/gio.h>
#include <glib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace shelltest {

using TemporaryFolder = testsupport::TempFolder;

using testsupport::findProgram;

using testsupport::Child;
using testsupport::environmentWith;

// A helper server that announces itself on one line (AnnouncedChild.hpp);
// it stops when it goes.
class Server {
public:
    Server(const std::string& program, const std::function<std::vector<std::string>(int)>& argumentsFor)
        : child_(testsupport::startAnnouncedChild(program, argumentsFor, std::chrono::seconds(10))) {}
    ~Server() {
        if (child_.pid <= 0) return;
        ::kill(child_.pid, SIGTERM);
        ::waitpid(child_.pid, nullptr, 0);
    }
    Server(const Server&) = delete;
    Server& operator=(const Server&) = delete;
    // What it announced; empty when it said nothing in time.
    const std::string& line() const { return child_.line; }

private:
    testsupport::AnnouncedChild child_;
};

// The private X server and session bus of this test process. Both are
// announced in the environment, so GTK, GDBus and child processes use them.
// The bus starts only services the tests put in bus().services().
class Session {
public:
    static Session& shared() {
        static Session session;
        return session;
    }
    bool hasDisplay() const { return display_.has_value(); }
    bool hasBus() const { return busAddress_.has_value(); }
    const std::string& display() const { return *display_; }
    const std::string& busAddress() const { return *busAddress_; }
    const testsupport::HermeticBus& bus() const { return *bus_; }

    // The servers stop as the process ends. A library that still holds a
    // connection to the bus may answer its loss with SIGTERM; by then the
    // tests are over, so that signal is ignored rather than turned into a
    // failed run.
    ~Session() { ::signal(SIGTERM, SIG_IGN); }

private:
    Session() {
        if (auto xvfb = findProgram("Xvfb")) {
            x_ = std::make_unique<Server>(*xvfb, [](int announce) {
                return std::vector<std::string>{
                    "-displayfd", std::to_string(announce), "-nolisten", "tcp", "-screen", "0", "1280x800x24",
                    "-noreset"};
            });
            if (!x_->line().empty()) {
                display_ = ":" + x_->line();
                ::setenv("DISPLAY", display_->c_str(), 1);
            }
        }
        // A bus that can start none of the machine's services (the desktop
        // portal, the accessibility bus, notification daemons): only the
        // test's own stand-ins answer on it.
        bus_ = std::make_unique<testsupport::HermeticBus>();
        if (bus_->running()) {
            busAddress_ = bus_->address();
            ::setenv("DBUS_SESSION_BUS_ADDRESS", busAddress_->c_str(), 1);
            // Libraries in this process share one session-bus connection,
            // which by default raises SIGTERM when the bus goes away; the
            // bus stops before the process ends, so the tests keep it quiet.
            if (GDBusConnection* shared = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr)) {
                g_dbus_connection_set_exit_on_close(shared, FALSE);
                g_object_unref(shared);
            }
        }
        // GTK's accessibility bridge would start its own bus services.
        ::setenv("NO_AT_BRIDGE", "1", 1);
    }

    std::unique_ptr<Server> x_;
    std::unique_ptr<testsupport::HermeticBus> bus_;
    std::optional<std::string> display_;
    std::optional<std::string> busAddress_;
};

#define SHELL_NEEDS_DISPLAY()                                                                  \
    do {                                                                                       \
        TESTS_NEED(::shelltest::Session::shared().hasDisplay(), "Xvfb (Debian package xvfb)"); \
    } while (0)
#define SHELL_NEEDS_BUS()                                                                         \
    do {                                                                                          \
        TESTS_NEED(::shelltest::Session::shared().hasBus(), "dbus-daemon (Debian package dbus)"); \
    } while (0)

// Runs the default main context until `done` answers true or the time is up.
inline bool spinUntil(const std::function<bool()>& done, double seconds = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        if (!g_main_context_iteration(nullptr, FALSE)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Counts in `turns` every 10 ms that the default main context runs, to show
// it was not held up; the source's id, for g_source_remove.
inline guint countLoopTurns(int& turns) {
    return g_timeout_add(
        10,
        +[](gpointer count) -> gboolean {
            ++*static_cast<int*>(count);
            return G_SOURCE_CONTINUE;
        },
        &turns);
}

// Runs the default main context for a while, whatever happens.
inline void spinFor(double seconds) {
    spinUntil([] { return false; }, seconds);
}

// Runs the default main context until an idle of the lowest priority has
// run: after every one that was queued before it.
inline bool idleDrained(double seconds = 30) {
    bool idle = false;
    g_idle_add_full(
        G_PRIORITY_LOW,
        +[](gpointer done) {
            *static_cast<bool*>(done) = true;
            return G_SOURCE_REMOVE;
        },
        &idle, nullptr);
    return spinUntil([&] { return idle; }, seconds);
}

// A call without arguments from `connection` to `peer`, whose answer (or
// error) the default main context is run for.
struct BusCall {
    const char* peer;
    const char* path = "/";
    const char* interface = "org.freedesktop.DBus.Peer";
    const char* method = "Ping";
    GDBusCallFlags flags = G_DBUS_CALL_FLAGS_NONE;
};

inline bool busCallAnswered(GDBusConnection* connection, const BusCall& call, double seconds = 10) {
    bool answered = false;
    g_dbus_connection_call(
        connection, call.peer, call.path, call.interface, call.method, nullptr, nullptr, call.flags, -1, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer done) {
            GError* error = nullptr;
            if (GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(source), result, &error))
                g_variant_unref(reply);
            if (error) g_error_free(error);
            *static_cast<bool*>(done) = true;
        },
        &answered);
    if (!spinUntil([&] { return answered; }, seconds)) {
        // The callback writes `answered`: let it run (the call's own
        // time-out ends it) before the flag goes.
        spinUntil([&] { return answered; }, 30);
        return false;
    }
    return true;
}

// A sentinel for a check that something did NOT come over the bus: pings
// `peer` from `connection` and runs the default main context until the
// answer is back. The bus keeps each sender's messages in order and GDBus
// hands them to the context in the order they came, so whatever `peer` sent
// `connection` before it answered (a signal, a reply) has been handled, and
// so has the idle work those handlers queued.
inline bool busRoundTrip(GDBusConnection* connection, const char* peer, double seconds = 10) {
    if (!busCallAnswered(connection, {.peer = peer}, seconds)) return false;
    // Then what those handlers left for later.
    idleDrained();
    return true;
}

inline bool waitForFile(const std::filesystem::path& file, double seconds = 10) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!std::filesystem::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

}  // namespace shelltest
