#pragma once

// Gives the test process a home, XDG folders and a runtime folder of its
// own, and no display, session bus or system bus until a test starts its
// own: what the developer's desktop has configured or running (settings,
// caches, the session bus and what it can start, the accessibility bus, the
// system bus's logind, whose idle inhibitors could hold a test's breaks)
// never reaches a test. Child processes inherit all of it. Support/TestMain.cpp calls this
// before any test runs.

#include <sys/stat.h>
#include <time.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "Support/PinnedClock.hpp"
#include "Support/PinnedFonts.hpp"
#include "Support/TempFolder.hpp"

namespace testsupport {

// Where the test process's system bus would be: nothing listens there, so an
// app a test starts finds no logind unless the test gives it a stand-in.
inline std::string hermeticSystemBusAddress(const std::filesystem::path& root) {
    return "unix:path=" + (root / "no-system-bus").string();
}

// The folder that holds the process's home and XDG folders.
inline std::filesystem::path& hermeticRoot() {
    static std::filesystem::path root;
    return root;
}

// Set in a hermetic environment: a test that runs its own executable again
// (in a session of its own, or as a child case) hands the child the
// display, bus and folders it made, which the child keeps.
inline constexpr const char* hermeticVariable = "TAMBORO_TESTS_HERMETIC";

inline void enterHermeticEnvironment() {
    if (!hermeticRoot().empty() || std::getenv(hermeticVariable) != nullptr) return;
    const std::filesystem::path root = makeTempDir("tamboro-home");
    hermeticRoot() = root;
    const auto folder = [&root](const char* variable, const char* name) {
        const std::filesystem::path path = root / name;
        std::filesystem::create_directories(path);
        ::chmod(path.c_str(), 0700);
        ::setenv(variable, path.c_str(), 1);
    };
    folder("HOME", "home");
    folder("XDG_CONFIG_HOME", "home/.config");
    folder("XDG_DATA_HOME", "home/.local/share");
    folder("XDG_STATE_HOME", "home/.local/state");
    folder("XDG_CACHE_HOME", "home/.cache");
    folder("XDG_RUNTIME_DIR", "runtime");
    // A bus address where no bus listens: GDBus neither finds the desktop's
    // bus nor starts one of its own (autolaunch) for a test that made none.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + (root / "no-bus").string()).c_str(), 1);
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", hermeticSystemBusAddress(root).c_str(), 1);
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::unsetenv("XAUTHORITY");
    ::unsetenv("SESSION_MANAGER");
    // No accessibility bridge (it would look for the accessibility bus) and
    // no dconf (it would ask the session bus to start its service).
    ::setenv("NO_AT_BRIDGE", "1", 1);
    ::setenv("GSETTINGS_BACKEND", "memory", 1);
    // Every suite runs in UTC (ctest's TZ=UTC); a run can put them in
    // another zone, one with a summer-time change, say (TAMBORO_TEST_TZ).
    if (const char* zone = std::getenv("TAMBORO_TEST_TZ"); zone != nullptr && *zone != '\0') {
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    // The tests and the apps they start read one clock, which a run can
    // start at a named time (Support/PinnedClock.hpp).
    pinProcessClock();
    // And see the same fonts on any machine (Support/PinnedFonts.hpp).
    pinFonts(root);
    ::setenv(hermeticVariable, "1", 1);
}

inline void leaveHermeticEnvironment() {
    if (hermeticRoot().empty()) return;
    std::error_code ignored;
    std::filesystem::permissions(hermeticRoot(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(hermeticRoot(), ignored);
    hermeticRoot().clear();
}

}  // namespace testsupport
