#pragma once

// A private X server (Xvfb) for the tests of one process: the server picks a
// free display number itself and writes it to a pipe, so parallel test
// processes never race for a number, and it goes when the tests go, even
// when they crash. Tests skip when Xvfb is not installed.
//
// The server never resets (-noreset): by default Xvfb resets whenever its
// last client leaves, and a client connecting during the reset is turned
// away ("can't open display"), which the check below, leaving at once,
// makes likely for the first client a test starts; the reset would also
// drop the root window's properties (the accessibility bus's address).

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Support/AnnouncedChild.hpp"

// Xlib's two calls this needs, declared as Xlib declares them: a test that
// includes this header gets none of X11's names (Time, Window, Font), which
// clash with ours when test files compile in one batch.
// The reserved name is Xlib's own: it must be the same type.
// NOLINTBEGIN(bugprone-reserved-identifier)
extern "C" {
struct _XDisplay;
_XDisplay* XOpenDisplay(const char* name);
int XCloseDisplay(_XDisplay* display);
}
// NOLINTEND(bugprone-reserved-identifier)

namespace testsupport {

// The first executable of that name on PATH.
inline std::optional<std::string> findProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::filesystem::path candidate = std::filesystem::path(dirs.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return std::nullopt;
}

class PrivateDisplay {
public:
    PrivateDisplay() = default;
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;
    ~PrivateDisplay() { stop(); }

    // Servers starting at the same moment can trip over each other: try again.
    bool start(const std::string& screen = "1280x800x24") {
        for (int attempt = 0; attempt < 4; ++attempt) {
            if (startOnce(screen)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100 * (attempt + 1)));
        }
        return false;
    }

    void stop() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
        pid_ = -1;
    }

    // ":N", empty until started.
    const std::string& name() const { return name_; }

private:
    bool startOnce(const std::string& screen) {
        auto xvfb = findProgram("Xvfb");
        if (!xvfb) return false;
        const AnnouncedChild child = startAnnouncedChild(
            *xvfb,
            [&screen](int announce) {
                return std::vector<std::string>{
                    "-displayfd", std::to_string(announce), "-screen", "0", screen, "-nolisten", "tcp", "-noreset"};
            },
            std::chrono::seconds(20));
        pid_ = child.pid;
        if (pid_ < 0) return false;
        const std::string& number = child.line;
        if (number.empty()) {
            stop();
            return false;
        }
        name_ = ":" + number;
        for (int i = 0; i < 200; ++i) {
            if (_XDisplay* d = XOpenDisplay(name_.c_str())) {
                XCloseDisplay(d);
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        stop();
        return false;
    }

    pid_t pid_ = -1;
    std::string name_;
};

}  // namespace testsupport
