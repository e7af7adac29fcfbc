#pragma once

// A helper process the tests start that says where to reach it (an X
// server's display number, a bus's address) on one line it writes to a
// descriptor it is handed. It runs quiet and goes with the test process
// (QuietChild.hpp); the test reads its line with a deadline.

#include <fcntl.h>
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "Support/QuietChild.hpp"

namespace testsupport {

struct AnnouncedChild {
    pid_t pid = -1;    // -1 when it could not be started
    std::string line;  // what it said, without the newline; empty when it said nothing in time
};

// Starts `program` with the arguments `argumentsFor` makes of the number of
// the descriptor it writes its line to, and waits at most `wait` for that line.
inline AnnouncedChild startAnnouncedChild(const std::string& program,
                                          const std::function<std::vector<std::string>(int)>& argumentsFor,
                                          std::chrono::milliseconds wait) {
    AnnouncedChild child;
    int announce[2];
    if (::pipe2(announce, O_CLOEXEC) != 0) return child;
    // Everything the child needs is made before it forks.
    std::vector<std::string> arguments = argumentsFor(announce[1]);
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    child.pid = ::fork();
    if (child.pid == 0) {
        // The one descriptor of the test's it keeps.
        ::fcntl(announce[1], F_SETFD, 0);
        becomeQuietChild(program, argv.data());
    }
    ::close(announce[1]);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (child.pid > 0 && std::chrono::steady_clock::now() < deadline) {
        pollfd ready{announce[0], POLLIN, 0};
        if (::poll(&ready, 1, 100) <= 0) continue;
        char c = 0;
        if (::read(announce[0], &c, 1) != 1 || c == '\n') break;
        child.line += c;
    }
    ::close(announce[0]);
    return child;
}

}  // namespace testsupport
