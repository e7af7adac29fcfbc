#pragma once

#include "Support/Needs.hpp"
#include "Support/HermeticBus.hpp"
#include "Support/TempFolder.hpp"

// A private X server and session bus for the shell's tests, started on first
// use and stopped when the test process ends, plus helpers to run the app as
// a child process and to spin the main loop.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <gio/gio.h>
#include <glib.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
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

extern char** environ;

namespace shelltest {

using TemporaryFolder = testsupport::TempFolder;

inline std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path != nullptr ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return std::nullopt;
}

// Builds an environment from the current one with changes; an empty
// optional removes the variable.
inline std::vector<std::string> environmentWith(const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> out;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (changes.count(name) == 0) out.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value) out.push_back(name + "=" + *value);
    return out;
}

// A child process with its standard output and error collected.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
          bool quietErrors = false) {
        int out[2];
        int err[2];
        if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, out[1], 1);
        if (quietErrors) posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        else posix_spawn_file_actions_adddup2(&actions, err[1], 2);
        std::vector<char*> argv;
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (const auto& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(out[1]);
        ::close(err[1]);
        out_ = out[0];
        err_ = err[0];
    }
    ~Child() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (out_ >= 0) ::close(out_);
        if (err_ >= 0) ::close(err_);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void signal(int number) const {
        if (pid_ > 0) ::kill(pid_, number);
    }

    // Waits for the child to end, reading its output; nothing on timeout.
    std::optional<int> wait(double seconds = 20) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!status_) {
            collect(50);
            int raw = 0;
            const pid_t done = ::waitpid(pid_, &raw, WNOHANG);
            if (done == pid_) {
                status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                break;
            }
            if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        }
        collect(0);
        return status_;
    }
    const std::string& out() const { return outText_; }
    const std::string& err() const { return errText_; }

private:
    void collect(int timeoutMs) {
        pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};
        if (::poll(fds, 2, timeoutMs) <= 0) return;
        char buffer[4096];
        for (int i = 0; i < 2; ++i) {
            if ((fds[i].revents & (POLLIN | POLLHUP)) == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) (i == 0 ? outText_ : errText_).append(buffer, static_cast<size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int out_ = -1;
    int err_ = -1;
    std::optional<int> status_;
    std::string outText_;
    std::string errText_;
};

// Reads one line that a freshly started helper writes to the descriptor it
// was handed, such as a display number or a bus address.
inline std::optional<std::string> readLine(int fd, double seconds) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 100) <= 0) continue;
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        if (n <= 0) return std::nullopt;
        if (c == '\n') return line;
        line += c;
    }
    return std::nullopt;
}

// A helper server: started with a pipe for its one line of announcement.
class Server {
public:
    Server(const std::string& program, std::vector<std::string> arguments, const std::string& fdPlaceholder) {
        int announce[2];
        if (::pipe(announce) != 0) return;
        ::fcntl(announce[0], F_SETFD, FD_CLOEXEC);
        for (auto& a : arguments)
            if (a == fdPlaceholder) a = std::to_string(announce[1]);
            else if (a.find(fdPlaceholder) != std::string::npos)
                a.replace(a.find(fdPlaceholder), fdPlaceholder.size(), std::to_string(announce[1]));
        arguments.insert(arguments.begin(), program);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv;
        for (const auto& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(announce[1]);
        if (pid_ > 0) line_ = readLine(announce[0], 10);
        ::close(announce[0]);
    }
    ~Server() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
    const std::optional<std::string>& line() const { return line_; }

private:
    pid_t pid_ = -1;
    std::optional<std::string> line_;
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
            x_ = std::make_unique<Server>(*xvfb,
                                          std::vector<std::string>{"-displayfd", "@FD@", "-nolisten", "tcp", "-screen",
                                                                   "0", "1280x800x24", "-noreset"},
                                          "@FD@");
            if (x_->line() && !x_->line()->empty()) {
                display_ = ":" + *x_->line();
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

// Runs the default main context for a while, whatever happens.
inline void spinFor(double seconds) {
    spinUntil([] { return false; }, seconds);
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
