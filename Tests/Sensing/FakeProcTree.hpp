#pragma once

// A private folder laid out like /proc (with /dev and an applications folder
// beside it), for the process and camera sensors.

#include "Support/TempFolder.hpp"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace plumi::testing {

struct FakeProcess {
    int pid = 0;
    std::string exe;                // link target; empty: no link (someone else's process)
    std::vector<std::string> args;  // cmdline
    std::string comm;
    std::string cgroup = "0::/user.slice/user-1000.slice/session-2.scope\n";
    std::vector<std::string> fds{"/dev/null", "/dev/pts/0", "/dev/pts/0", "socket:[12345]", "pipe:[6789]"};
};

class FakeProcTree {
public:
    FakeProcTree() {
        root = testsupport::makeTempDir("tamboro-proc");
        proc = root / "proc";
        dev = root / "dev";
        applications = root / "applications";
        std::filesystem::create_directories(proc);
        std::filesystem::create_directories(dev);
        std::filesystem::create_directories(applications);
        std::ofstream(dev / "null");
    }
    ~FakeProcTree() {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    FakeProcTree(const FakeProcTree&) = delete;
    FakeProcTree& operator=(const FakeProcTree&) = delete;

    void add(const FakeProcess& p) {
        const auto dir = proc / std::to_string(p.pid);
        std::filesystem::create_directories(dir / "fd");
        if (!p.exe.empty()) std::filesystem::create_symlink(p.exe, dir / "exe");
        std::string cmdline;
        for (const auto& a : p.args) cmdline += a + '\0';
        std::ofstream(dir / "cmdline", std::ios::binary) << cmdline;
        std::ofstream(dir / "comm") << p.comm << "\n";
        std::ofstream(dir / "cgroup") << p.cgroup;
        for (std::size_t i = 0; i < p.fds.size(); ++i) {
            std::filesystem::create_symlink(p.fds[i], dir / "fd" / std::to_string(i));
            // The kernel reports an open of a watched device; here the test opens it.
            if (p.fds[i].starts_with(dev.string() + "/")) touch(p.fds[i]);
        }
    }
    // Stands for a process opening or closing a device node.
    static void touch(const std::string& path) { std::ifstream{path}; }
    void remove(int pid) {
        std::error_code ignored;
        std::filesystem::remove_all(proc / std::to_string(pid), ignored);
    }
    // A camera device node; processes hold it through `videoPath()`.
    void addCamera(const std::string& name = "video0") { std::ofstream(dev / name); }
    std::string videoPath(const std::string& name = "video0") const { return (dev / name).string(); }
    void addDesktopEntry(const std::string& file, const std::string& text) {
        const auto path = applications / file;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    void addCaptureDevice(int card, const std::string& id, const std::string& state) {
        const auto dir = proc / "asound" / ("card" + std::to_string(card));
        std::filesystem::create_directories(dir / "pcm0c" / "sub0");
        std::filesystem::create_directories(dir / "pcm0p" / "sub0");
        std::ofstream(dir / "id") << id << "\n";
        std::ofstream(dir / "pcm0c" / "sub0" / "status") << "state: " << state << "\nowner_pid   : 4242\n";
        std::ofstream(dir / "pcm0p" / "sub0" / "status") << "state: RUNNING\n";  // playback is no microphone
    }

    std::filesystem::path root, proc, dev, applications;
};

}  // namespace plumi::testing
