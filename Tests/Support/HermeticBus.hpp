#pragma once

// A session bus of the test's own whose configuration lists one service
// folder, the test's, and no other: nothing installed on the machine (the
// desktop portal, the accessibility bus, notification daemons, tray
// watchers) can be started on it unless the test puts a service file there.
// The bus goes when its owner goes, and with the test process when it
// crashes. dbus-run-session takes the same configuration (configFile()).

#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "Support/AnnouncedChild.hpp"
#include "Support/PrivateDisplay.hpp"
#include "Support/TempFolder.hpp"

namespace testsupport {

// The configuration of a bus that listens in `sockets` and starts only the
// services found in `services`.
inline std::string hermeticBusConfig(const std::filesystem::path& services, const std::filesystem::path& sockets) {
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <keep_umask/>\n"
           "  <listen>unix:dir=" +
           sockets.string() +
           "</listen>\n"
           "  <auth>EXTERNAL</auth>\n"
           "  <servicedir>" +
           services.string() +
           "</servicedir>\n"
           "  <policy context=\"default\">\n"
           "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
           "    <allow eavesdrop=\"true\"/>\n"
           "    <allow own=\"*\"/>\n"
           "  </policy>\n"
           "</busconfig>\n";
}

// Writes that configuration into `folder` (with its services/ folder);
// the configuration file's path.
inline std::filesystem::path writeHermeticBusConfig(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "services");
    const std::filesystem::path config = folder / "bus.conf";
    std::ofstream(config) << hermeticBusConfig(folder / "services", folder);
    return config;
}

// A service such a bus starts on demand: `name` runs `command` (a program
// and its arguments, no shell).
inline void addBusService(const std::filesystem::path& services, const std::string& name,
                          const std::vector<std::string>& command) {
    std::string exec;
    for (const auto& part : command) exec += (exec.empty() ? "" : " ") + part;
    std::ofstream(services / (name + ".service")) << "[D-BUS Service]\nName=" << name << "\nExec=" << exec << "\n";
}

// The accessibility bus, for a test that has a screen reader walk the app.
inline constexpr const char* accessibilityBusLauncher = "/usr/libexec/at-spi-bus-launcher";
inline void addAccessibilityBus(const std::filesystem::path& services) {
    addBusService(services, "org.a11y.Bus", {accessibilityBusLauncher});
}

class HermeticBus {
public:
    HermeticBus() : folder_(makeTempDir("tamboro-bus")), config_(writeHermeticBusConfig(folder_)) { start(); }
    HermeticBus(const HermeticBus&) = delete;
    HermeticBus& operator=(const HermeticBus&) = delete;
    ~HermeticBus() {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder_, ignored);
    }

    bool running() const { return address_.has_value(); }
    // Empty when the bus did not start.
    std::string address() const { return address_.value_or(""); }
    const std::filesystem::path& configFile() const { return config_; }
    // The one folder the bus starts services from.
    std::filesystem::path services() const { return folder_ / "services"; }

    void addService(const std::string& name, const std::vector<std::string>& command) const {
        addBusService(services(), name, command);
    }

private:
    void start() {
        const auto daemon = findProgram("dbus-daemon");
        if (!daemon) return;
        const AnnouncedChild child = startAnnouncedChild(
            *daemon,
            [this](int announce) {
                return std::vector<std::string>{"--config-file=" + config_.string(), "--nofork", "--nopidfile",
                                                "--print-address=" + std::to_string(announce)};
            },
            std::chrono::seconds(20));
        pid_ = child.pid;
        if (!child.line.empty()) address_ = child.line;
    }

    std::filesystem::path folder_;
    std::filesystem::path config_;
    pid_t pid_ = -1;
    std::optional<std::string> address_;
};

}  // namespace testsupport
