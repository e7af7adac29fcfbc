#pragma once

// Runs the Tamboro executable as a user runs a developer mode, without a
// display or a bus, with its own temporary, data and XDG folders, and
// catches what it prints.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "Support/TempFolder.hpp"
#include "Support/TextFiles.hpp"

extern char** environ;

namespace testsupport {

struct ProcessRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `executable` with the environment changed as given (none: unset),
// its output and errors caught in files of `folder`.
inline ProcessRun runProcess(const std::string& executable, const std::vector<std::string>& options,
                             const std::filesystem::path& folder,
                             const std::map<std::string, std::optional<std::string>>& changes) {
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (!changes.count(entry.substr(0, entry.find('=')))) environment.push_back(entry);
    }
    for (const auto& [name, value] : changes)
        if (value) environment.push_back(name + "=" + *value);
    std::vector<std::string> arguments{executable};
    arguments.insert(arguments.end(), options.begin(), options.end());

    const std::filesystem::path out = folder / "stdout", err = folder / "stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> argv, envp;
    for (auto& a : arguments) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    ProcessRun run;
    if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) == 0) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = readFile(out);
    run.err = readFile(err);
    return run;
}

#ifdef TAMBORO_EXECUTABLE
// The built program, run the same way.
inline ProcessRun runTamboro(const std::vector<std::string>& options, const std::filesystem::path& folder,
                             const std::map<std::string, std::optional<std::string>>& changes) {
    return runProcess(TAMBORO_EXECUTABLE, options, folder, changes);
}
#endif

// A private root with the folders a headless run gets: its temporary
// folder, a data folder and an XDG data home that must stay untouched.
struct HeadlessSetting {
    TempFolder root;
    std::filesystem::path tmp = root.path() / "tmp";
    std::filesystem::path data = root.path() / "data";
    std::filesystem::path xdg = root.path() / "xdg";
    HeadlessSetting() { std::filesystem::create_directories(tmp); }
    std::map<std::string, std::optional<std::string>> environment() const {
        return {{"DISPLAY", std::nullopt},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root.path() / "no-bus").string()},
                {"TMPDIR", tmp.string()},
                {"PLUMI_DATA_DIR", data.string()},
                {"XDG_DATA_HOME", xdg.string()},
                {"PLUMI_VIDEO_SCALE", std::nullopt}};
    }
};

}  // namespace testsupport
