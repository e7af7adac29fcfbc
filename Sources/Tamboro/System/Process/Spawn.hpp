#pragma once

// Child processes started from an argument vector (never through a shell).

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace plumi {

struct SpawnedChild {
    pid_t pid = -1;
    int output = -1;  // read end of the child's standard output, or -1
};

// Starts argv[0] (a path) with the arguments; standard input and standard
// error go to the null device; standard output to a pipe when `captureOutput`,
// else to the null device. The child leads its own process group, so that
// stopping it also stops what it started. Nothing when it cannot be started.
std::optional<SpawnedChild> spawnChild(const std::vector<std::string>& argv, bool captureOutput);

// Starts a child that nobody waits for; a helper thread reaps it.
bool spawnDetached(const std::vector<std::string>& argv);

// Reads a child's whole output and waits for it; gives up (and stops the
// child) after `timeoutSeconds`. Nothing when it cannot be started.
std::optional<std::string> runAndRead(const std::vector<std::string>& argv, double timeoutSeconds);

}  // namespace plumi
