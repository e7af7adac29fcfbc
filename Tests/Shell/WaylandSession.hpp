#pragma once

// What the tests of real Wayland sessions share: the user's data, the
// environment of a program in the compositor's session, the test's bus.

#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SavedEngine.hpp"
#include "ShellTesting.hpp"

namespace waylandsession {

using namespace shelltest;

inline std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A welcomed user's data: `settings`, and a work timer that has counted
// `worked` seconds, saved just now.
inline std::filesystem::path writeData(const std::filesystem::path& root, const std::string& settings, double worked) {
    const auto data = root / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data / "plumi.json") << R"({"days":{},"name":"Plumi","welcomed":true})";
    std::ofstream(data / "settings.json") << settings;
    writeEngineWorked(data, worked);
    return data;
}

// A user whose short break falls due 3 s after the app starts, shown on the
// screen under the pointer (or every screen); Esc twice skips it, and nothing holds it back.
inline std::filesystem::path breakDueSoonData(const std::filesystem::path& root, bool everyScreen = false) {
    return writeData(root,
                     R"({
        "workInterval": 60, "shortBreakDuration": 60, "longBreaksEnabled": false,
        "nudgesBetween": 0, "nudgeInterval": 0, "headsUp": "off", "countdownDuration": 0,
        "enforcement": "casual", "doubleEscapeAction": "skip", "showBreakOnAllScreens": )" +
                         std::string(everyScreen ? "true" : "false") + R"(,
        "holdUntilEndPressed": false, "pauseAfterInactivity": 300, "holdOffWhileTyping": false,
        "smartPauseMeetings": false, "smartPauseVideo": false, "smartPauseGames": false,
        "smartPauseScreenSharing": false, "breakSoundsEnabled": false, "alertSoundsEnabled": false,
        "officeHoursEnabled": false})",
                     57);
}

// The environment of a program in the compositor's session: its Wayland
// socket, the X server the app's windows use, the test's private bus.
inline std::vector<std::string> sessionEnvironment(const std::filesystem::path& root, const std::string& waylandSocket,
                                                   const std::string& display) {
    return environmentWith({{"WAYLAND_DISPLAY", waylandSocket},
                            {"DISPLAY", display},
                            {"XDG_SESSION_TYPE", "wayland"},
                            {"PLUMI_DATA_DIR", (root / "data").string()},
                            {"HOME", root.string()},
                            {"XDG_CONFIG_HOME", (root / "config").string()},
                            {"XDG_DATA_HOME", (root / "share").string()},
                            {"XDG_CACHE_HOME", (root / "cache").string()}});
}

inline bool busNameHasOwner(const char* name) {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (bus == nullptr) return false;
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr);
    gboolean owned = FALSE;
    if (reply != nullptr) {
        g_variant_get(reply, "(b)", &owned);
        g_variant_unref(reply);
    }
    g_object_unref(bus);
    return owned;
}

inline void stop(Child& child) {
    child.signal(SIGTERM);
    if (!child.wait(10)) child.signal(SIGKILL);
}

}  // namespace waylandsession
