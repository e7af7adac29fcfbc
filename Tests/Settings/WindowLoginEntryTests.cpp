// Whatever stands where the autostart entry goes, opening Settings reads it
// at once: a FIFO cannot hang the window, a link to an endless device cannot
// grow without bound, and anything but a plain entry reads as off.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "Support/SettingsWindowFixture.hpp"
#include "Support/TempFolder.hpp"
#include "Tamboro/System/Login/AutostartLoginItem.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"

namespace plumi {
namespace {

namespace fs = std::filesystem;
using plumi::SettingsPage;
using settingsui::SettingsWindow;

// What the child saw of the switch.
enum Seen { off = 0, on = 1, missing = 2 };

// Opens Settings on the General page with the real login item of a home
// whose installed copy may register, and reports the switch.
Seen openSettings(const fs::path& home) {
    const fs::path executable = home / ".local/bin/tamboro";
    AutostartLoginItem login(home / ".config/autostart", executable,
                             [home = home.string()](const char* name) -> const char* {
                                 return std::string_view(name) == "HOME" ? home.c_str() : nullptr;
                             });
    testsupport::SettingsWindowFixture f([&](auto& services) { services.loginItem = &login; });
    f.window.setTab(settingsui::rawValue(SettingsPage::general));
    const auto layout = f.layout({SettingsWindow::width, 4000});
    for (const auto& element : layout.accessibleElements())
        if (element.id == "settings.login" && element.enabled) return element.info.value == "On" ? on : off;
    return missing;
}

// Runs `openSettings` in a child with a few seconds of CPU time (a read of
// an endless device ends there); nothing when it does not end in time.
std::optional<int> openSettingsInAChild(const fs::path& home) {
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        const rlimit cpu{5, 5};
        ::setrlimit(RLIMIT_CPU, &cpu);
        ::_exit(openSettings(home));
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    int status = 0;
    pid_t done = 0;
    while ((done = ::waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (done != child) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        return std::nullopt;
    }
    if (!WIFEXITED(status)) return -WTERMSIG(status);
    return WEXITSTATUS(status);
}

TEST(WindowLoginEntry, WhatStandsAtTheEntryNeitherHangsSettingsNorTurnsTheSwitchOn) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& entry, const fs::path& executable)> plant;
        Seen seen;
    };
    const Case cases[] = {
        {"the entry this copy writes",
         [](const fs::path& entry, const fs::path& executable) {
             std::ofstream(entry) << AutostartLoginItem::entryText(executable);
         },
         on},
        {"a FIFO", [](const fs::path& entry, const fs::path&) { ASSERT_EQ(::mkfifo(entry.c_str(), 0600), 0); }, off},
        {"a link to /dev/zero", [](const fs::path& entry, const fs::path&) { fs::create_symlink("/dev/zero", entry); },
         off},
        {"a file far larger than any entry",
         [](const fs::path& entry, const fs::path& executable) {
             std::ofstream(entry) << AutostartLoginItem::entryText(executable);
             fs::resize_file(entry, AutostartLoginItem::largestEntry + 1);
         },
         off},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::TempFolder home;
        const fs::path executable = home / ".local/bin/tamboro";
        fs::create_directories(executable.parent_path());
        std::ofstream(executable) << "#!/bin/true\n";
        fs::create_directories(home / ".config/autostart");
        c.plant(home / ".config/autostart/tamboro.desktop", executable);
        EXPECT_EQ(openSettingsInAChild(home.path()), std::optional<int>(c.seen))
            << "nothing: Settings hung; below 0: ended by that signal";
    }
}

}  // namespace
}  // namespace plumi
