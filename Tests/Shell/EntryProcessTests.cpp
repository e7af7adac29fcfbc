// The executable as a user starts it: refusals, a second copy, a first
// launch and the quit signal, each on a private data folder.

#include <gio/gio.h>

#include <fstream>

#include "MenuBar/FakeTrayWatcher.hpp"
#include "Platform/Shell/BusSignal.hpp"
#include "PlumiCore/Storage/DataFolderLock.hpp"
#include "ShellTesting.hpp"

using namespace shelltest;

namespace {

Child launch(const std::vector<std::string>& options, const std::filesystem::path& dataFolder,
             std::map<std::string, std::optional<std::string>> environment = {}) {
    std::vector<std::string> arguments{TAMBORO_EXECUTABLE};
    arguments.insert(arguments.end(), options.begin(), options.end());
    environment["PLUMI_DATA_DIR"] = dataFolder.string();
    return Child(arguments, environmentWith(environment));
}

bool ownerOf(GDBusConnection* bus, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
        g_variant_new("(s)", name), G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, 1000, nullptr, nullptr);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned != FALSE;
}

}  // namespace

TEST(EntryProcess, RefusalsStopBeforeTouchingTheDataFolder) {
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string error;
    };
    const Case cases[] = {
        {{"--demo"}, 64, "Unknown option --demo, so Tamboro isn't starting.\n"},
        {{"--help"}, 64, "Unknown option --help, so Tamboro isn't starting.\n"},
        {{"-x", "--version"}, 64, "Unknown option --version, so Tamboro isn't starting.\n"},
        {{"--open-settings", "--frobnicate", "--demo"},
         64,
         "Unknown option --frobnicate, so Tamboro isn't starting.\n"},
        {{"--appearance", "sepia"}, 2, "--appearance takes light, dark or system\n"},
        {{"--appearance", "--ux-review"}, 2, "--appearance takes light, dark or system\n"},
        {{"--appearance", "dark"}, 64, "Unknown option --appearance, so Tamboro isn't starting.\n"},
        // Without both files the video switch does not run, and is no start option.
        {{"--make-video", "onlyone"}, 64, "Unknown option --make-video, so Tamboro isn't starting.\n"},
        {{"--make-social"}, 64, "Unknown option --make-social, so Tamboro isn't starting.\n"},
    };
    TemporaryFolder root;
    for (const Case& c : cases) {
        const auto folder = root.path() / "data";
        Child child = launch(c.options, folder);
        ASSERT_TRUE(child.started());
        EXPECT_EQ(child.wait(), c.status) << c.options[0];
        EXPECT_EQ(child.err(), c.error);
        EXPECT_EQ(child.out(), "");
        EXPECT_FALSE(std::filesystem::exists(folder)) << "no folder, no lock before the option check";
    }
}

TEST(EntryProcess, DeveloperModesRunWithoutTheDataFolder) {
    TemporaryFolder root;
    const auto folder = root.path() / "data";
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string error;
    };
    // The live-motion probe shows real panels: without a display it fails.
    // A word around the switch is not looked at.
    for (const Case& c : {Case{{"--sprite-sheet", (root.path() / "s").string()}, 0, ""},
                          Case{{"--live-motion-probe"}, 1, "live motion: no display to show the notes on\n"},
                          Case{{"--demo", "--export-sounds", (root.path() / "l").string(), "extra"}, 0, ""}}) {
        Child child = launch(c.options, folder, {{"DISPLAY", std::nullopt}});
        // The sheets draw many mascots: a sanitized build on a busy machine
        // needs far more than the usual 20 s. The wait only bounds a hang.
        EXPECT_EQ(child.wait(180), c.status) << c.options[0];
        EXPECT_EQ(child.err(), c.error);
        EXPECT_FALSE(std::filesystem::exists(folder)) << "a mode never takes the folder's lock";
    }
    EXPECT_TRUE(std::filesystem::exists(root.path() / "l" / "chime.wav"));
}

// The word after a switch is its value whatever it is: the folder "--nosuch"
// in the working folder receives the sounds. Of two switches the first in
// the table's order runs, here the sounds before the microphone watch.
TEST(EntryProcess, ADeveloperModeTakesTheWordAfterItsSwitchAsItStands) {
    for (const std::vector<std::string>& options : {std::vector<std::string>{"--export-sounds", "--nosuch"},
                                                    {"--watch-mic", "1", "--export-sounds", "--nosuch"}}) {
        TemporaryFolder root;
        const auto here = std::filesystem::current_path();
        std::filesystem::current_path(root.path());
        Child child = launch(options, root.path() / "data", {{"DISPLAY", std::nullopt}});
        std::filesystem::current_path(here);
        ASSERT_TRUE(child.started());
        EXPECT_EQ(child.wait(60), 0) << options[0] << ": " << child.err();
        EXPECT_EQ(child.err(), "");
        EXPECT_EQ(child.out(), "") << "the watch did not run";
        for (const char* name : {"boop", "hello", "giggle", "dizzy", "boing", "pop", "chime"})
            EXPECT_TRUE(std::filesystem::is_regular_file(root.path() / "--nosuch" / (std::string(name) + ".wav")))
                << options[0] << ": " << name;
        EXPECT_FALSE(std::filesystem::exists(root.path() / "data"));
    }
}

// The refusals kept: an empty word would write into the working folder,
// and PNG sides that cannot be drawn stop the icon before it is drawn.
TEST(EntryProcess, AnEmptyFolderOrUndrawableSidesStopAModeBeforeWriting) {
    struct Case {
        std::vector<std::string> options;
        std::string error;
    };
    for (const Case& c :
         {Case{{"--sprite-sheet", ""}, "--sprite-sheet takes a folder to write into, not \"\"\n"},
          Case{{"--export-sounds", ""}, "--export-sounds takes a folder to write into, not \"\"\n"},
          Case{{"--app-icon", "out", "--png", ""}, "--png takes sides from 1 to 4096 separated by commas, not \"\"\n"},
          Case{{"--app-icon", "out", "--png", "abc"},
               "--png takes sides from 1 to 4096 separated by commas, not \"abc\"\n"},
          Case{{"--app-icon", "out", "--png", "0"},
               "--png takes sides from 1 to 4096 separated by commas, not \"0\"\n"}}) {
        TemporaryFolder root;
        const auto here = std::filesystem::current_path();
        std::filesystem::current_path(root.path());
        Child child = launch(c.options, root.path() / "data", {{"DISPLAY", std::nullopt}});
        std::filesystem::current_path(here);
        ASSERT_TRUE(child.started());
        EXPECT_EQ(child.wait(60), 2) << c.error;
        EXPECT_EQ(child.err(), c.error);
        EXPECT_EQ(child.out(), "");
        EXPECT_TRUE(std::filesystem::is_empty(root.path())) << "nothing written where it ran: " << c.error;
    }
}

// The motion clips' second value is the word two places after the switch,
// here "dark": no clip has that name, so nothing is made and the run fails
// rather than reporting an empty export as done.
TEST(EntryProcess, AnUnknownClipNameIsRefused) {
    TemporaryFolder root;
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(root.path());
    Child child = launch({"--motion-clips", "--appearance", "dark"}, root.path() / "data", {{"DISPLAY", std::nullopt}});
    std::filesystem::current_path(here);
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.wait(60), 2);
    EXPECT_EQ(child.err().rfind("unknown clip \"dark\"; the clips are: ", 0), 0u) << child.err();
    EXPECT_EQ(child.out(), "");
    EXPECT_TRUE(std::filesystem::is_empty(root.path())) << "nothing made";
}

// GTK started on a display while the session bus refuses: the accessibility
// bridge gives up, and the sanitized build's leak check finds nothing of it
// to report (a report would end the run with another status).
TEST(EntryProcess, ABusThatFailsAtGtksStartLeavesNoLeakBehind) {
    SHELL_NEEDS_DISPLAY();
    TemporaryFolder root;
    const auto timeline = root.path() / "timeline.json";
    std::ofstream(timeline) << "[]";
    Child child = launch({"--make-video", timeline.string(), (root.path() / "out.mp4").string()}, root.path() / "data",
                         {{"DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (root.path() / "no-bus").string()},
                          {"NO_AT_BRIDGE", std::nullopt}});
    ASSERT_TRUE(child.started());
    EXPECT_EQ(child.wait(60), 1) << child.err();
    EXPECT_EQ(child.err(), "could not read " + timeline.string() + ": it is not a JSON object\n");
}

TEST(EntryProcess, SecondCopyTellsTheUserAndLeavesQuietlyWithoutABus) {
    TemporaryFolder root;
    // This test process plays the running copy by holding the folder's lock.
    auto held = plumi::DataFolderLock::acquire(root.path());
    ASSERT_EQ(held.status, plumi::DataFolderLock::Status::acquired);
    Child second = launch({}, root.path(),
                          {{"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                           {"XDG_RUNTIME_DIR", root.path().string()},
                           {"DISPLAY", std::nullopt}});
    EXPECT_EQ(second.wait(), 0);
    EXPECT_EQ(second.out(), "Tamboro is already running on " + root.path().string() +
                                ". Set PLUMI_DATA_DIR to another folder to run a second copy.\n");
    EXPECT_EQ(second.err(), "");
}

TEST(EntryProcess, SecondCopyPostsItsStandardizedFolderOnTheBus) {
    SHELL_NEEDS_BUS();
    TemporaryFolder root;
    const auto folder = root.path() / "data";
    auto held = plumi::DataFolderLock::acquire(folder);
    ASSERT_EQ(held.status, plumi::DataFolderLock::Status::acquired);

    std::vector<std::string> heard;
    // Listen the way the running copy does, and for another folder too.
    plumi::platform::BusSignalListener ours(plumi::DataFolderLock::anotherCopyStarted, folder.string(),
                                            [&] { heard.emplace_back("ours"); });
    plumi::platform::BusSignalListener other(plumi::DataFolderLock::anotherCopyStarted,
                                             (root.path() / "other").string(), [&] { heard.emplace_back("other"); });
    ASSERT_TRUE(ours.listening());

    // Dot segments are resolved before the folder is named on the bus.
    // Without a tray here the running copy opens its menu; the line is for
    // the terminal the second start came from.
    const std::string line = "Tamboro is already running on " + folder.string() +
                             ". Set PLUMI_DATA_DIR to another folder to run a second copy.\n";
    Child second = launch({}, root.path() / "x" / ".." / "data");
    EXPECT_EQ(second.wait(), 0);
    EXPECT_EQ(second.out(), line);
    EXPECT_EQ(second.err(), "");
    EXPECT_TRUE(spinUntil([&] { return !heard.empty(); }));
    // The second copy has ended: all it sent came before the bus's answer to
    // a call made now.
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus, nullptr);
    EXPECT_TRUE(busRoundTrip(bus, "org.freedesktop.DBus"));
    g_object_unref(bus);
    EXPECT_EQ(heard, std::vector<std::string>{"ours"});

    // A start option passed on says the same.
    heard.clear();
    Child asking = launch({"--open-settings"}, folder);
    EXPECT_EQ(asking.wait(), 0);
    EXPECT_EQ(asking.out(), line);
    EXPECT_EQ(asking.err(), "");
    EXPECT_TRUE(spinUntil([&] { return !heard.empty(); }));
}

// With a panel's tray on the desktop the second copy says the same line,
// with or without a start option to pass on.
TEST(EntryProcess, SecondCopySaysSoWithATrayToo) {
    SHELL_NEEDS_BUS();
    TemporaryFolder root;
    const auto folder = root.path() / "data";
    auto held = plumi::DataFolderLock::acquire(folder);
    ASSERT_EQ(held.status, plumi::DataFolderLock::Status::acquired);
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_NE(bus, nullptr);
    std::optional<menutest::FakeWatcher> tray;
    tray.emplace(bus, true);
    ASSERT_TRUE(spinUntil([&] { return ownerOf(bus, "org.kde.StatusNotifierWatcher"); }));
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, {"--open-settings"}}) {
        Child second = launch(options, folder);
        // The watcher answers from this process's loop while the copy asks.
        std::optional<int> status;
        EXPECT_TRUE(spinUntil([&] { return (status = second.wait(0.02)).has_value(); }, 30));
        EXPECT_EQ(status, std::optional<int>(0));
        EXPECT_EQ(second.out(), "Tamboro is already running on " + folder.string() +
                                    ". Set PLUMI_DATA_DIR to another folder to run a second copy.\n");
        EXPECT_EQ(second.err(), "");
    }
    tray.reset();
    g_object_unref(bus);
}

TEST(EntryProcess, AnUnusableDataFolderIsAClearErrorNotAnUnguardedRun) {
    TemporaryFolder root;
    // A plain file where the folder should be: nothing can be made inside.
    const auto blocker = root.path() / "file";
    std::ofstream(blocker) << "not a folder";
    const auto folder = blocker / "data";
    Child child = launch({}, folder);
    EXPECT_EQ(child.wait(), 73);
    EXPECT_EQ(child.out(), "");
    EXPECT_EQ(child.err().rfind("Tamboro can't use the data folder " + folder.string() + " (", 0), 0u) << child.err();
    EXPECT_EQ(std::count(child.err().begin(), child.err().end(), '\n'), 1);
}

TEST(EntryProcess, FirstLaunchWritesTheMascotAndTheQuitSignalSavesTheEngine) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        TemporaryFolder root;
        Child app = launch({}, root.path());
        ASSERT_TRUE(app.started());
        ASSERT_TRUE(waitForFile(root.path() / "plumi.json")) << app.err();
        EXPECT_FALSE(std::filesystem::exists(root.path() / "engine.json"));
        // The quit path is in place before the model first writes, so the
        // signal may come at any moment from here on.
        app.signal(signalNumber);
        EXPECT_EQ(app.wait(), 0) << "signal " << signalNumber << ": " << app.err();
        EXPECT_TRUE(std::filesystem::exists(root.path() / "engine.json")) << "signal " << signalNumber;
        EXPECT_TRUE(std::filesystem::exists(root.path() / "plumi.json"));
        EXPECT_EQ(app.out(), "");
    }
}

TEST(EntryProcess, TwoCopiesOnTwoFoldersBothRun) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    TemporaryFolder a;
    TemporaryFolder b;
    Child first = launch({}, a.path());
    Child second = launch({}, b.path());
    ASSERT_TRUE(waitForFile(a.path() / "plumi.json"));
    ASSERT_TRUE(waitForFile(b.path() / "plumi.json"));
    first.signal(SIGTERM);
    second.signal(SIGTERM);
    EXPECT_EQ(first.wait(), 0);
    EXPECT_EQ(second.wait(), 0);
    EXPECT_EQ(first.out() + second.out(), "");
}
