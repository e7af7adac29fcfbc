#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>

#include "AtSpi/AtSpiFinding.hpp"
#include "Support/PixelBombPng.hpp"
#include "Support/TempFolder.hpp"

// "Add an app" in the running app, as a screen reader works it: the picker
// names each app of the session's application folders by its Name (hidden
// and NoDisplay entries left out), a picked one reads checked, and Add puts
// it in the list.

using namespace atspitest;

namespace {

// The first node of that role and name, shown on screen or scrolled out of it.
std::optional<Node> anyNamed(const Node& root, AtspiRole role, const std::string& name) {
    for (const Node& n : everything(root))
        if (n.role() == role && n.name() == name) return n;
    return std::nullopt;
}

// Opens the Auto-pause page, its fold (where the lists lie) and the deep
// focus list's picker, through the tree.
void openFocusAppPicker(App& app, Node& root) {
    ASSERT_NO_FATAL_FAILURE(showSettingsPage(app, root, "Auto-pause"));
    std::optional<Node> fold;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Node& n : withRole(everything(root), ATSPI_ROLE_PUSH_BUTTON))
                if (n.name().find("more option") != std::string::npos) fold = n;
            return fold.has_value();
        },
        20));
    ASSERT_TRUE(fold->press());
    std::optional<Node> add;
    ASSERT_TRUE(waitFor(
        [&] {
            // The deep focus apps' list comes first on the page.
            add = anyNamed(root, ATSPI_ROLE_PUSH_BUTTON, "Add an app");
            return add.has_value();
        },
        20));
    ASSERT_TRUE(add->press());
}

}  // namespace

TEST(AtSpiAppPicker, AddAnAppListsTheSessionsAppsByNameAndAddsTheOnePicked) {
    ATSPI_IN_SESSION(200);
    testsupport::TempFolder system;
    const auto folder = system.path() / "applications";
    std::filesystem::create_directories(folder);
    const auto entry = [&](const char* file, const char* keys) {
        std::ofstream(folder / file) << "[Desktop Entry]\nType=Application\nExec=true\n" << keys;
    };
    entry("standin-editor.desktop", "Name=Stand-in Editor\n");
    entry("secret-helper.desktop", "Name=Secret Helper\nNoDisplay=true\n");
    entry("removed-app.desktop", "Name=Removed App\nHidden=true\n");
    // First, over the system's own folders (GTK finds its image loaders' types there).
    ::setenv("XDG_DATA_DIRS", (system.path().string() + ":/usr/local/share:/usr/share").c_str(), 1);
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(openFocusAppPicker(app, root));

    std::optional<Node> editor;
    ASSERT_TRUE(waitFor(
        [&] {
            editor = anyNamed(root, ATSPI_ROLE_TOGGLE_BUTTON, "Stand-in Editor");
            return editor.has_value();
        },
        20))
        << "the picker does not name the stand-in app";
    EXPECT_FALSE(anyNamed(root, ATSPI_ROLE_TOGGLE_BUTTON, "Secret Helper")) << "a NoDisplay entry is listed";
    EXPECT_FALSE(anyNamed(root, ATSPI_ROLE_TOGGLE_BUTTON, "Removed App")) << "a hidden entry is listed";
    EXPECT_FALSE(editor->has(ATSPI_STATE_CHECKED));
    ASSERT_TRUE(editor->press());
    EXPECT_TRUE(waitFor(
        [&] {
            editor = anyNamed(root, ATSPI_ROLE_TOGGLE_BUTTON, "Stand-in Editor");
            return editor && editor->has(ATSPI_STATE_CHECKED);
        },
        10))
        << "the picked app does not read checked";
    auto confirm = anyNamed(root, ATSPI_ROLE_PUSH_BUTTON, "Add");
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(confirm->press());
    // The list's new row: its remove button is named for the app.
    EXPECT_TRUE(
        waitFor([&] { return anyNamed(root, ATSPI_ROLE_PUSH_BUTTON, "Remove Stand-in Editor").has_value(); }, 20))
        << "the app was not added to the list";
}

// Any app can write into the user's applications folder. A desktop entry
// whose Icon is a pipe nobody writes to, and a 2 GB entry (a hole on disk),
// leave Settings and the picker answering at once; SIGTERM then ends the
// app, which saves its state on the way out.
TEST(AtSpiAppPicker, APipeForAnIconAndAHugeEntryLeaveTheAppAnswering) {
    ATSPI_IN_SESSION(200);
    testsupport::TempFolder system;
    const auto folder = system.path() / "applications";
    std::filesystem::create_directories(folder);
    const auto pipe = system.path() / "icon.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    std::ofstream(folder / "piped.desktop")
        << "[Desktop Entry]\nType=Application\nExec=true\nName=Piped Icon App\nIcon=" << pipe.string() << "\n";
    {
        std::ofstream(folder / "huge.desktop") << "[Desktop Entry]\nType=Application\nExec=true\nName=Huge App\n";
        std::filesystem::resize_file(folder / "huge.desktop", std::uintmax_t{2} << 30);
    }
    ::setenv("XDG_DATA_DIRS", (system.path().string() + ":/usr/local/share:/usr/share").c_str(), 1);
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(openFocusAppPicker(app, root));
    std::optional<Node> piped;
    ASSERT_TRUE(waitFor(
        [&] {
            piped = anyNamed(root, ATSPI_ROLE_TOGGLE_BUTTON, "Piped Icon App");
            return piped.has_value();
        },
        20))
        << "the picker did not open";
    EXPECT_FALSE(anyNamed(root, ATSPI_ROLE_TOGGLE_BUTTON, "Huge App")) << "a 2 GB entry is listed";
    // Answers within a second: the best of a few questions, so one slow
    // turn of a loaded machine does not count.
    double fastest = 1e9;
    for (int i = 0; i < 3; ++i) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(piped->name(), "Piped Icon App");
        fastest = std::min(fastest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    EXPECT_LT(fastest, 1.0) << "seconds for the picker to answer";

    const auto saved = app.folder() / "engine.json";
    std::filesystem::remove(saved);
    ASSERT_EQ(::kill(app.pid(), SIGTERM), 0);
    EXPECT_TRUE(waitFor([&] { return !app.running(); }, 10)) << "SIGTERM did not end the app";
    EXPECT_TRUE(std::filesystem::exists(saved)) << "the app did not save its state on the way out";
}

namespace {

// The most memory the process has held (VmHWM), in megabytes; 0 when it
// cannot be read.
long peakMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) / 1024;
    return 0;
}

}  // namespace

// An entry whose Icon is a PNG of a megabyte that holds 30000 x 30000
// pixels: the picker opens at once with the placeholder in its place, the
// app's memory stays that of an app (decoded, the picture took 2.6 GB and
// most of a minute), and SIGTERM then ends it at once.
TEST(AtSpiAppPicker, AnIconOfTooManyPixelsLeavesTheAppSmallAndAnswering) {
    ATSPI_IN_SESSION(200);
    testsupport::TempFolder system;
    const auto folder = system.path() / "applications";
    std::filesystem::create_directories(folder);
    const auto bomb = system.path() / "bomb.png";
    testsupport::writePixelBombPng(bomb);
    ASSERT_LT(std::filesystem::file_size(bomb), std::uintmax_t{2} << 20);
    std::ofstream(folder / "bomb.desktop")
        << "[Desktop Entry]\nType=Application\nExec=true\nName=Huge Icon App\nIcon=" << bomb.string() << "\n";
    ::setenv("XDG_DATA_DIRS", (system.path().string() + ":/usr/local/share:/usr/share").c_str(), 1);
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(openFocusAppPicker(app, root));
    const auto asked = std::chrono::steady_clock::now();
    std::optional<Node> listed;
    ASSERT_TRUE(waitFor(
        [&] {
            listed = anyNamed(root, ATSPI_ROLE_TOGGLE_BUTTON, "Huge Icon App");
            return listed.has_value();
        },
        20))
        << "the picker did not open";
    const double opened = std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    // Its icon was asked for before its row could be read.
    const long peak = peakMegabytes(app.pid());
    EXPECT_GT(peak, 0);
    EXPECT_LT(peak, 600) << "megabytes at the app's peak";
    EXPECT_LT(opened, 10.0) << "seconds for the picker to open";

    const auto signalled = std::chrono::steady_clock::now();
    ASSERT_EQ(::kill(app.pid(), SIGTERM), 0);
    EXPECT_TRUE(waitFor([&] { return !app.running(); }, 5)) << "SIGTERM did not end the app";
    std::printf("picker open after %.2f s, app peak %ld MB, ended %.2f s after SIGTERM\n", opened, peak,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - signalled).count());
}
