#pragma once

// Process facts read from /proc (or from a tree laid out like it, for tests).

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumi {

class ProcFs {
public:
    explicit ProcFs(std::filesystem::path root = "/proc");

    const std::filesystem::path& root() const { return root_; }
    std::vector<std::int32_t> pids() const;
    // Each process with the inode of its /proc folder. The kernel gives a
    // new process a new inode, so (pid, inode) names one process even when
    // its pid is reused later; reading it costs no more than the pids.
    struct Process {
        std::int32_t pid = 0;
        std::uint64_t inode = 0;
    };
    std::vector<Process> processes() const;
    // The executable's path; " (deleted)" from an upgraded binary is dropped.
    std::optional<std::string> executablePath(std::int32_t pid) const;
    std::vector<std::string> commandLine(std::int32_t pid) const;
    // `comm`: the kernel's name, cut at 15 bytes.
    std::optional<std::string> comm(std::int32_t pid) const;
    // The name the process goes by: the last part of argv[0] when it starts
    // with `comm` (so the whole of a long name), else `comm`.
    std::optional<std::string> processName(std::int32_t pid) const;
    // The application id of the systemd scope or service the process runs in
    // (desktops start apps in "app-<launcher>-<id>-<n>.scope").
    std::optional<std::string> cgroupAppId(std::int32_t pid) const;
    // Whether a process holds open a file whose path starts with `prefix`.
    bool holdsFile(std::int32_t pid, std::string_view prefix) const;
    bool anyProcessHolds(std::string_view prefix) const;
    // One open file of one process: its descriptor's number as named in fd/.
    struct OpenFile {
        std::int32_t pid = 0;
        std::string fd;
    };
    // The first open file (by process id) whose path starts with `prefix`.
    std::optional<OpenFile> findOpenFile(std::string_view prefix) const;
    // Whether that descriptor still names a path starting with `prefix`: one
    // link read instead of every process's descriptors.
    bool stillOpen(const OpenFile& file, std::string_view prefix) const;

private:
    std::filesystem::path root_;
};

// "app-gnome-org.gnome.Terminal-1234.scope" -> "org.gnome.Terminal"; pure.
std::optional<std::string> appIdFromCgroup(std::string_view cgroupFile);
// The last part of a path, also of a Windows path under wine.
std::string lastPathComponent(std::string_view path);

}  // namespace plumi
