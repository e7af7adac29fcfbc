#pragma once

// A private X server (Xvfb) for the tests of one process: the server picks a
// free display number itself and writes it to a pipe, so parallel test
// processes never race for a number, and it goes when the tests go, even
// when they crash. Tests skip when Xvfb is not installed.

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "Support/QuietChild.hpp"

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
        int fds[2];
        if (::pipe(fds) != 0) return false;
        std::string program = *xvfb;
        std::string fd = std::to_string(fds[1]);
        std::string geometry = screen;
        char* argv[] = {program.data(),
                        const_cast<char*>("-displayfd"),
                        fd.data(),
                        const_cast<char*>("-screen"),
                        const_cast<char*>("0"),
                        geometry.data(),
                        const_cast<char*>("-nolisten"),
                        const_cast<char*>("tcp"),
                        nullptr};
        pid_ = ::fork();
        if (pid_ < 0) {
            ::close(fds[0]);
            ::close(fds[1]);
            return false;
        }
        if (pid_ == 0) {
            ::close(fds[0]);
            testsupport::becomeQuietChild(program, argv);
        }
        ::close(fds[1]);
        std::string number;
        char c = 0;
        while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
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
