/*
 * Starts programs with posix_spawn, each in its own process group and with its streams on the null
 * device or a pipe. The detached variant leaves reaping to a helper thread; the reading variant
 * polls the pipe until end of output or the deadline, then reaps the child itself. Whoever calls
 * spawnChild directly has to close the pipe end and reap the pid.
 */
#include "Tamboro/System/Process/Spawn.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "Platform/Shell/SystemClock.hpp"

extern char** environ;

namespace plumi {

namespace {

// Ties the destroy call to the scope, so every return path releases the object.
struct FileActions {
    posix_spawn_file_actions_t actions;
    FileActions() { posix_spawn_file_actions_init(&actions); }
    ~FileActions() { posix_spawn_file_actions_destroy(&actions); }
};
struct SpawnAttributes {
    posix_spawnattr_t attributes;
    SpawnAttributes() { posix_spawnattr_init(&attributes); }
    ~SpawnAttributes() { posix_spawnattr_destroy(&attributes); }
};

}  // namespace

std::optional<SpawnedChild> spawnChild(const std::vector<std::string>& argv, bool captureOutput) {
    if (argv.empty() || argv[0].empty()) return std::nullopt;
    int pipeFds[2] = {-1, -1};
    // Close-on-exec keeps both pipe ends out of spawned programs; the copy made on descriptor 1 by
    // dup2 lacks the flag and survives.
    if (captureOutput && pipe2(pipeFds, O_CLOEXEC) != 0) return std::nullopt;

    FileActions files;
    posix_spawn_file_actions_addopen(&files.actions, 0, "/dev/null", O_RDONLY, 0);
    if (captureOutput) {
        posix_spawn_file_actions_adddup2(&files.actions, pipeFds[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&files.actions, 1, "/dev/null", O_WRONLY, 0);
    }
    posix_spawn_file_actions_addopen(&files.actions, 2, "/dev/null", O_WRONLY, 0);

    SpawnAttributes attrs;
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGTERM);
    sigaddset(&defaults, SIGINT);
    sigset_t none;
    sigemptyset(&none);
    // Ignored signals and the blocked mask pass through exec, so the child would otherwise inherit
    // this process's choices.
    posix_spawnattr_setsigdefault(&attrs.attributes, &defaults);
    posix_spawnattr_setsigmask(&attrs.attributes, &none);
    // Group 0 means the child's own pid, which the group kill in runAndRead relies on.
    posix_spawnattr_setpgroup(&attrs.attributes, 0);
    posix_spawnattr_setflags(&attrs.attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv[0].c_str(), &files.actions, &attrs.attributes, args.data(), environ);
    // While the parent held a write end, reading would never reach end of file.
    if (captureOutput) close(pipeFds[1]);
    if (error != 0) {
        if (captureOutput) close(pipeFds[0]);
        return std::nullopt;
    }
    return SpawnedChild{pid, captureOutput ? pipeFds[0] : -1};
}

bool spawnDetached(const std::vector<std::string>& argv) {
    auto child = spawnChild(argv, false);
    if (!child) return false;
    std::thread([pid = child->pid] {
        int status = 0;
        // An interrupted wait is repeated; an unreaped child would stay a zombie.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

std::optional<std::string> runAndRead(const std::vector<std::string>& argv, double timeoutSeconds) {
    auto child = spawnChild(argv, true);
    if (!child) return std::nullopt;
    const platform::Deadline deadline(timeoutSeconds);
    std::string output;
    char buffer[65536];
    bool timedOut = false;
    while (true) {
        // 2.5 s left gives 2500 ms; less than a millisecond truncates to 0 and counts as timed
        // out.
        const auto left = std::chrono::milliseconds(static_cast<long long>(deadline.secondsLeft() * 1000));
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd fd{child->output, POLLIN, 0};
        // Waits at most a second at a time, which also keeps the value within int; the loop then
        // checks the deadline again.
        const int ready = poll(&fd, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) break;
        if (ready <= 0) continue;
        const ssize_t n = read(child->output, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    close(child->output);
    // A negative pid signals the whole group, helpers of the child included.
    if (timedOut) kill(-child->pid, SIGKILL);
    int status = 0;
    while (waitpid(child->pid, &status, 0) < 0 && errno == EINTR) {
    }
    // After a timeout this is whatever was read until then.
    return output;
}

}  // namespace plumi
