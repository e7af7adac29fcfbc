/*
 * Checks how running Linux processes become named applications, and how camera, microphone and
 * game detection read the same kind of data. Each test that needs processes builds a private
 * folder tree in place of /proc, /dev and the application folders, then changes it step by step.
 * Desktop entries are parsed and indexed first, the process reader supplies executables, arguments
 * and control groups, and the application layer joins the two. Changes to entry folders show up
 * after an explicit refresh, so those tests change the folder, move its time forward, refresh and
 * ask again.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "FakeProcTree.hpp"
#include "PlumiCore/Sensing/SmartPauseRules.hpp"
#include "Tamboro/System/Audio/PulseRecorders.hpp"
#include "Tamboro/System/Processes/DesktopEntries.hpp"
#include "Tamboro/System/Processes/LinuxApps.hpp"
#include "Tamboro/System/Processes/ProcFs.hpp"
#include "Tamboro/System/Sensing/CameraWatch.hpp"
#include "Tamboro/System/Sensing/LinuxSensors.hpp"

using namespace plumi;
using plumi::testing::FakeProcess;
using plumi::testing::FakeProcTree;

// Unit names have the shape app, optional launcher, id, then a number or an instance after "@".
// From "app-gnome-org.gnome.Terminal-4242.scope" the leading "app-gnome-" and the trailing "-4242"
// go, leaving "org.gnome.Terminal". A dash inside the id is written \x2d and must be decoded after
// splitting, or "firefox-esr" would be cut in two. With "app-a-b-c-1" the launcher cannot be told
// from the id, so there is no answer.
TEST(CgroupAppIds, Table) {
    struct Case {
        const char* cgroup;
        std::optional<std::string> id;
    } cases[] = {
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-org.gnome.Terminal-4242.scope\n",
         "org.gnome.Terminal"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-us.zoom.Zoom-98765.scope\n",
         "us.zoom.Zoom"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-gnome-firefox\\x2desr-1234.scope\n",
         "firefox-esr"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-org.kde.konsole@3f2a.service\n",
         "org.kde.konsole"},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-org.kde.dolphin-77.scope\n",
         "org.kde.dolphin"},
        {"0::/user.slice/user-1000.slice/session-2.scope\n", std::nullopt},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/vte-spawn-0c1d.scope\n", std::nullopt},
        {"0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-a-b-c-1.scope\n", std::nullopt},
        {"12:pids:/user.slice\n0::/app.slice/app-gnome-org.gnome.Calculator-9.scope\n", "org.gnome.Calculator"},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(appIdFromCgroup(c.cgroup), c.id) << c.cgroup;
}

TEST(DesktopEntryParsing, FieldsAndLanguages) {
    const std::string text =
        "# comment\n[Desktop Entry]\nType=Application\nName=Files\nName[de]=Dateien\nIcon=org.gnome.Nautilus\n"
        "Categories=GTK;Utility;Core;\nExec=env GTK_DEBUG=1 \"/usr/bin/my app\" --new-window %U\n"
        "StartupWMClass=org.gnome.Nautilus\n[Desktop Action new]\nName=Other\nExec=other\n";
    // The locale "de_DE.UTF-8" has no exact Name key, so the language part "de" selects "Dateien".
    // The later action group has its own Name and Exec, which must not replace the main ones.
    auto entry = parseDesktopEntry(text, "org.gnome.Nautilus", "de_DE.UTF-8");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->name, "Dateien");
    EXPECT_EQ(entry->icon, "org.gnome.Nautilus");
    EXPECT_EQ(entry->categories, (std::vector<std::string>{"GTK", "Utility", "Core"}));
    // The program is the first real command: "env" and its assignment are skipped, the quotes are
    // removed with the space kept, and the arguments are left out.
    EXPECT_EQ(entry->program, "/usr/bin/my app");
    EXPECT_EQ(entry->startupWMClass, "org.gnome.Nautilus");
    EXPECT_EQ(parseDesktopEntry(text, "x", "C")->name, "Files");
    EXPECT_FALSE(parseDesktopEntry("[Desktop Entry]\nType=Link\nName=x\n", "x", ""));
    EXPECT_FALSE(parseDesktopEntry("[Desktop Entry]\nType=Application\nName=x\nHidden=true\n", "x", ""));
    // The explicit length of 9 keeps the zero byte and the 0xff after it; built from the bare
    // literal, the string would end after "garbage".
    EXPECT_FALSE(parseDesktopEntry(std::string("garbage\0\xff", 9), "x", ""));
}

namespace {

// A small desktop shared by several tests. Each process stands for one way of finding, or failing
// to find, its application, and the pids rise in the order in which the tests expect the
// applications to be listed.
struct Desk {
    FakeProcTree tree;
    Desk() {
        tree.addDesktopEntry(
            "firefox-esr.desktop",
            "[Desktop Entry]\nType=Application\nName=Firefox ESR\nExec=/usr/lib/firefox-esr/firefox-esr %u\n"
            "Categories=Network;WebBrowser;\n");
        tree.addDesktopEntry("org.gnome.Terminal.desktop",
                             "[Desktop Entry]\nType=Application\nName=Terminal\nExec=gnome-terminal\n");
        // The subfolder becomes part of the id, with a dash for the slash: "kde-supertux".
        tree.addDesktopEntry(
            "kde/supertux.desktop",
            "[Desktop Entry]\nType=Application\nName=SuperTux\nExec=supertux2\nCategories=Game;ArcadeGame;\n");
        tree.addDesktopEntry(
            "myscript.desktop",
            "[Desktop Entry]\nType=Application\nName=My Script Helper\nExec=/usr/local/bin/myscript.py\n");
        // Present as a trap: process 500 runs the interpreter directly and must still not be
        // reported as this application.
        tree.addDesktopEntry("python.desktop", "[Desktop Entry]\nType=Application\nName=Python\nExec=python3\n");
        tree.add({100, "/usr/lib/firefox-esr/firefox-esr", {"/usr/lib/firefox-esr/firefox-esr"}, "firefox-esr"});
        // A child with the same executable as process 100. The two must be listed as one
        // application, and the child's own thread-like name must not show.
        tree.add({101,
                  "/usr/lib/firefox-esr/firefox-esr",
                  {"/usr/lib/firefox-esr/firefox-esr", "-contentproc"},
                  "Isolated Web Co"});
        // The server's executable differs from the entry's "gnome-terminal", so the control group
        // set below is what ties it to the entry. The short name ends early because the kernel
        // keeps 15 characters.
        FakeProcess term{
            200, "/usr/libexec/gnome-terminal-server", {"/usr/libexec/gnome-terminal-server"}, "gnome-terminal-"};
        term.cgroup = "0::/user.slice/app.slice/app-gnome-org.gnome.Terminal-55.scope\n";
        tree.add(term);
        tree.add({300, "/usr/games/supertux2", {"supertux2"}, "supertux2"});
        tree.add({400, "/usr/bin/python3.11", {"python3", "/usr/local/bin/myscript.py"}, "python3"});
        tree.add({500, "/usr/bin/python3.11", {"python3", "-c", "pass"}, "python3"});
        // Neither link nor arguments, as for a kernel thread, which leaves the short name as the
        // one thing to show.
        tree.add({600, "", {}, "kworker/0:1"});
        tree.add({700, "/opt/wine/bin/wine64-preloader", {"C:\\Games\\Witcher3.exe"}, "Witcher3.exe"});
        tree.add({800, "/usr/sbin/sshd", {"sshd: u@pts/0"}, "sshd"});
    }
};

}  // namespace

TEST(LinuxApps, DescribesProcessesByEntryOrName) {
    Desk desk;
    ProcFs proc(desk.tree.proc);
    DesktopEntries entries({desk.tree.applications});
    LinuxApps apps(proc, entries);

    const AppRef firefox = apps.describe(101);
    EXPECT_EQ(firefox.name, "Firefox ESR");
    EXPECT_EQ(firefox.bundleID, "firefox-esr");
    // The id comes before the name, the order that the lookup of aliases[1] below also relies on.
    EXPECT_EQ(firefox.aliases, (std::vector<std::string>{"firefox-esr", "Firefox ESR"}));
    EXPECT_EQ(apps.describe(200).bundleID, "org.gnome.Terminal");  // by its desktop's scope
    EXPECT_EQ(apps.describe(300).bundleID, "kde-supertux");
    const AppRef script = apps.describe(400);  // a script, found through its interpreter
    EXPECT_EQ(script.bundleID, "myscript");
    // The entry says "My Script Helper"; a trailing "Helper" is dropped from the shown name, here
    // and for the fallback "Zoom Helper" below.
    EXPECT_EQ(script.name, "My Script");
    EXPECT_EQ(script.aliases[1], "My Script");
    const AppRef python = apps.describe(500);  // generic interpreters name no app
    EXPECT_EQ(python.bundleID, std::nullopt);
    EXPECT_EQ(python.name, "python3");
    EXPECT_EQ(apps.describe(600).name, "kworker/0:1");
    EXPECT_EQ(apps.describe(700).name, "Witcher3.exe");
    EXPECT_EQ(apps.describe(800).name, "sshd");  // a rewritten command line is not a name
    // No such process exists, so the generic text is used unless the caller passes a name of its
    // own, as the next line does.
    EXPECT_EQ(apps.describe(999).name, "an app");
    EXPECT_EQ(apps.describe(999, std::string("Zoom Helper")).name, "Zoom");

    // Processes 100 and 101 give one id between them, and 500 to 800 give none because no entry
    // belongs to them.
    EXPECT_EQ(apps.runningApplicationIDs(),
              (std::vector<std::string>{"firefox-esr", "org.gnome.Terminal", "kde-supertux", "myscript"}));
    EXPECT_EQ(apps.runningApplicationName("org.gnome.Terminal"), "Terminal");
    EXPECT_EQ(apps.runningApplicationName("supertux2"), "SuperTux");  // by executable file name
    EXPECT_EQ(apps.runningApplicationName("nothing"), std::nullopt);
    // This lookup needs an entry but no running application: "python" is missing from the list
    // above and is still found here.
    EXPECT_EQ(apps.installedApplicationName("python"), "Python");

    const ApplicationFacts game = apps.applicationFacts(300);
    EXPECT_EQ(game.localizedName, "SuperTux");
    EXPECT_EQ(game.categories,
              (std::vector<std::string>{"public.app-category.games", "public.app-category.arcadegame"}));
}

TEST(LinuxApps, DesktopEntriesFollowTheirFolders) {
    FakeProcTree tree;
    const auto user = tree.root / "user-apps";
    std::filesystem::create_directories(user);
    std::ofstream(user / "zoom.desktop") << "[Desktop Entry]\nType=Application\nName=Zoom (mine)\nExec=zoom\n";
    tree.addDesktopEntry("zoom.desktop", "[Desktop Entry]\nType=Application\nName=Zoom\nExec=zoom\n");
    tree.addDesktopEntry("hidden.desktop", "[Desktop Entry]\nType=Application\nName=Hidden\nExec=hidden\n");
    std::ofstream(user / "hidden.desktop") << "[Desktop Entry]\nType=Application\nName=Hidden\nHidden=true\n";
    // The order of the folders is their priority, as with a user's folder placed before the
    // system's.
    DesktopEntries entries({user, tree.applications});
    EXPECT_EQ(entries.byId("zoom")->name, "Zoom (mine)");  // the first folder wins
    EXPECT_EQ(entries.byId("hidden"), nullptr);            // and hides the later one
    // The entry's Exec is just "zoom", so the match is made on the file name, not on the full
    // path.
    EXPECT_EQ(entries.byExecutable("/opt/zoom/zoom")->id, "zoom");
    // The entry sets no StartupWMClass, so the class is matched against its other names, without
    // regard to case.
    EXPECT_EQ(entries.byWindowClass("ZOOM")->id, "zoom");

    std::filesystem::remove(user / "zoom.desktop");
    // Moved five seconds ahead so that the change is visible even when the removal falls within
    // the same clock tick as the first read.
    std::filesystem::last_write_time(user, std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    entries.refreshIfChanged();
    EXPECT_EQ(entries.byId("zoom")->name, "Zoom");
}

// Flatpak exports each entry as a link into the app's current build, through
// two more links ("current", "active"), from a folder that may itself be a
// link: the id is the entry's name in the exports folder, and it stays the
// same after an update moves "active" to a new build, so a focus app chosen
// in the picker goes on matching the running app.
TEST(LinuxApps, FlatpakEntriesKeepTheirIdsAcrossUpdates) {
    namespace fs = std::filesystem;
    FakeProcTree tree;
    const fs::path flatpak = tree.root / "flatpak";
    const fs::path app = flatpak / "app/org.videolan.VLC";
    // Installs a build and makes it the active one, as an update does. The link's target is
    // relative, so it resolves inside "stable", next to the build folders.
    const auto build = [&](const std::string& hash, const std::string& name) {
        const fs::path entries = app / "x86_64/stable" / hash / "export/share/applications";
        fs::create_directories(entries);
        std::ofstream(entries / "org.videolan.VLC.desktop")
            << "[Desktop Entry]\nType=Application\nName=" << name << "\nExec=/usr/bin/flatpak run org.videolan.VLC\n";
        std::error_code none;
        // Creating a link fails where one exists, so the old one goes first; on the first call
        // there is nothing to remove.
        fs::remove(app / "x86_64/stable/active", none);
        fs::create_directory_symlink(hash, app / "x86_64/stable/active");
    };
    build("6bb1e1b1c6b2", "VLC");
    fs::create_directory_symlink("x86_64/stable", app / "current");
    const fs::path exports = flatpak / "exports/share/applications";
    fs::create_directories(exports);
    // Three steps up from exports/share/applications lead to the flatpak folder; from there
    // "current" leads to x86_64/stable and "active" to the build's hash.
    fs::create_symlink(
        "../../../app/org.videolan.VLC/current/active/export/share/applications/org.videolan.VLC.desktop",
        exports / "org.videolan.VLC.desktop");
    // The session names the exports through a link of its own.
    fs::create_directory_symlink(exports, tree.root / "exported-apps");
    FakeProcess vlc{4100, "/app/bin/vlc", {"/app/bin/vlc"}, "vlc"};
    // The executable /app/bin/vlc does not match the entry's /usr/bin/flatpak, so the id has to
    // come from this scope name.
    vlc.cgroup = "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.videolan.VLC-4100.scope\n";
    tree.add(vlc);
    ProcFs proc(tree.proc);

    // Reads the same entry through the real folder and through a link to it; an id taken from the
    // resolved path would differ from the plain file name.
    for (const fs::path& folder : {exports, tree.root / "exported-apps"}) {
        SCOPED_TRACE(folder.string());
        DesktopEntries entries({folder});
        std::vector<std::string> ids;
        for (const DesktopEntry* entry : entries.all()) ids.push_back(entry->id);
        EXPECT_EQ(ids, std::vector<std::string>{"org.videolan.VLC"});
        ASSERT_NE(entries.byId("org.videolan.VLC"), nullptr);
        EXPECT_EQ(entries.byId("org.videolan.VLC")->name, "VLC");
        LinuxApps apps(proc, entries, std::chrono::seconds(0));
        EXPECT_EQ(apps.describe(4100).bundleID, "org.videolan.VLC");
        EXPECT_EQ(apps.describe(4100).name, "VLC");
    }

    // Created before the second build, so it holds the old name and the refresh below has
    // something to replace.
    DesktopEntries entries({exports});
    build("a0c3f9e2d417", "VLC media player");
    // The update changes files behind the link but nothing in the exports folder itself, so its
    // time is set by hand to make the refresh look again.
    fs::last_write_time(exports, fs::file_time_type::clock::now() + std::chrono::seconds(5));
    entries.refreshIfChanged();
    ASSERT_NE(entries.byId("org.videolan.VLC"), nullptr) << "the update changed the app's id";
    EXPECT_EQ(entries.byId("org.videolan.VLC")->name, "VLC media player");
    // The refresh replaces the entry; the old build must not remain beside the new one.
    EXPECT_EQ(entries.all().size(), 1u);
}

TEST(LinuxApps, RunningAppsFollowExecsEndsAndNewEntries) {
    Desk desk;
    ProcFs proc(desk.tree.proc);
    DesktopEntries entries({desk.tree.applications});
    LinuxApps apps(proc, entries, std::chrono::seconds(0));  // programs read again on every pass
    const std::vector<std::string> before{"firefox-esr", "org.gnome.Terminal", "kde-supertux", "myscript"};
    EXPECT_EQ(apps.runningApplicationIDs(), before);
    EXPECT_EQ(apps.runningApplicationIDs(), before);  // the same answer from what it knew

    // A launcher's child turns into the game: same process, new executable.
    desk.tree.add({900, "/usr/bin/bash", {"bash"}, "bash"});
    // The shell has no desktop entry, so adding it changes nothing yet.
    EXPECT_EQ(apps.runningApplicationIDs(), before);
    // The link is swapped by hand because add() would fail on a link that already exists.
    std::filesystem::remove(desk.tree.proc / "900" / "exe");
    std::filesystem::create_symlink("/usr/games/supertux2", desk.tree.proc / "900" / "exe");
    // With the first game process gone, the id can only come from 900, which is why it moves to
    // the end of the list.
    desk.tree.remove(300);
    EXPECT_EQ(apps.runningApplicationIDs(),  // the game runs on as process 900
              (std::vector<std::string>{"firefox-esr", "org.gnome.Terminal", "myscript", "kde-supertux"}));

    desk.tree.remove(900);
    desk.tree.remove(400);
    EXPECT_EQ(apps.runningApplicationIDs(), (std::vector<std::string>{"firefox-esr", "org.gnome.Terminal"}));

    // An app installed while its process runs is known from then on.
    desk.tree.add({950, "/usr/bin/zoom", {"zoom"}, "zoom"});
    // Running without an entry is not enough to be listed; the entry added next supplies the id.
    EXPECT_EQ(apps.runningApplicationIDs(), (std::vector<std::string>{"firefox-esr", "org.gnome.Terminal"}));
    desk.tree.addDesktopEntry("us.zoom.Zoom.desktop",
                              "[Desktop Entry]\nType=Application\nName=Zoom\nExec=/usr/bin/zoom\n");
    std::filesystem::last_write_time(desk.tree.applications,
                                     std::filesystem::file_time_type::clock::now() + std::chrono::seconds(5));
    // The application layer works on this same object, so refreshing it here is enough for the
    // next pass to match process 950.
    entries.refreshIfChanged();
    EXPECT_EQ(apps.runningApplicationIDs(),
              (std::vector<std::string>{"firefox-esr", "org.gnome.Terminal", "us.zoom.Zoom"}));
}

// The scan count shows when the costly walk over process descriptors happens. It stays at 0
// without a device, goes to 1 when one appears, 2 when the first app opens it and 3 when that app
// ends while another still holds it.
TEST(CameraWatch, ReadsProcessesOnlyWhenADeviceWasTouched) {
    FakeProcTree tree;
    for (int pid = 10; pid < 20; ++pid) tree.add({pid, "/usr/bin/x", {"x"}, "x"});
    // Someone holds a video path, but there is no such device here: nothing to read.
    FakeProcess stale{30, "/usr/bin/cheese", {"cheese"}, "cheese"};
    stale.fds.push_back(tree.videoPath());
    tree.add(stale);
    ProcFs proc(tree.proc);
    CameraWatch camera(proc, tree.dev);
    EXPECT_FALSE(camera.inUse());
    EXPECT_EQ(camera.scans(), 0);
    tree.remove(30);

    tree.addCamera();  // plugged in
    EXPECT_FALSE(camera.inUse());
    EXPECT_EQ(camera.scans(), 1);
    EXPECT_FALSE(camera.inUse());
    EXPECT_EQ(camera.scans(), 1);  // nothing happened since: no second read

    FakeProcess cheese{40, "/usr/bin/cheese", {"cheese"}, "cheese"};
    cheese.fds.push_back(tree.videoPath());
    // add() links the descriptor before it opens the device, so a read set off by that opening
    // already finds the holder.
    tree.add(cheese);  // opens the device
    EXPECT_TRUE(camera.inUse());
    EXPECT_TRUE(camera.inUse());
    EXPECT_EQ(camera.scans(), 2);

    // A second app opens it too: the first still holds it, so nothing is read.
    FakeProcess call{41, "/usr/bin/zoom", {"zoom"}, "zoom"};
    call.fds.push_back(tree.videoPath());
    tree.add(call);
    FakeProcTree::touch(tree.videoPath());
    EXPECT_TRUE(camera.inUse());
    EXPECT_EQ(camera.scans(), 2);

    // The process folder must go before the touch: while the known holder's descriptor is still
    // there, a touch leads to no new read.
    tree.remove(40);
    FakeProcTree::touch(tree.videoPath());  // its exit closes the device
    EXPECT_TRUE(camera.inUse());            // the call's is still open
    EXPECT_EQ(camera.scans(), 3);

    tree.remove(41);
    FakeProcTree::touch(tree.videoPath());
    EXPECT_FALSE(camera.inUse());

    std::filesystem::remove(tree.dev / "video0");  // unplugged
    EXPECT_FALSE(camera.inUse());
    // One more read covers the last holder's exit and the unplugging together; with no device left
    // there is nothing to search for.
    EXPECT_EQ(camera.scans(), 4);
}

TEST(LinuxSensors, CameraCountsAsACallWhenAsked) {
    FakeProcTree tree;
    tree.addCamera();
    FakeProcess cheese{40, "/usr/bin/cheese", {"cheese"}, "cheese"};
    cheese.fds.push_back(tree.videoPath());
    tree.add(cheese);
    LinuxSensorsConfig config;
    config.procRoot = tree.proc;
    config.devRoot = tree.dev;
    // Keeps the test away from the real sound server, display and bus, so the answers come from
    // the fake folders.
    config.usePulse = config.useX11 = config.useBus = false;
    config.applicationFolders = std::vector<std::filesystem::path>{tree.applications};
    LinuxSensors sensors(config, nullptr);
    SmartPauseRules detector(sensors, nullptr);
    DetectorSettings settings;
    // By default a camera in use is reported in the status but starts no activity. Further down
    // the setting alone changes, and the same camera state becomes a meeting.
    EXPECT_EQ(detector.poll(settings, Time{}), std::nullopt);
    EXPECT_TRUE(detector.status().cameraInUse);
    settings.meetingUsesCamera = true;
    EXPECT_EQ(detector.poll(settings, Time{}), SmartActivity::meeting());
}

TEST(LinuxSensors, PhysicalMicrophoneFromAlsa) {
    FakeProcTree tree;
    // The sound folder does not exist yet, which counts as nothing running rather than as an
    // error.
    EXPECT_FALSE(alsaCaptureRunning((tree.proc / "asound").string()));
    tree.addCaptureDevice(0, "PCH", "SETUP");
    tree.addCaptureDevice(1, "Loopback", "RUNNING");  // virtual
    // Card 0 is set up but not running, and card 1 runs but is virtual. Both also have a running
    // playback stream, so this shows as well that playback is not counted.
    EXPECT_FALSE(alsaCaptureRunning((tree.proc / "asound").string()));
    tree.addCaptureDevice(2, "C920", "RUNNING");
    EXPECT_TRUE(alsaCaptureRunning((tree.proc / "asound").string()));
}

TEST(LinuxSensors, GameInFrontFromASteamInstall) {
    FakeProcTree tree;
    // There is no desktop entry and so no category: the install path alone has to mark this
    // process as a game.
    tree.add({50,
              "/home/u/.local/share/Steam/steamapps/common/Celeste/Celeste.bin.x86_64",
              {"./Celeste.bin.x86_64"},
              "Celeste.bin.x86"});
    LinuxSensorsConfig config;
    config.procRoot = tree.proc;
    config.devRoot = tree.dev;
    config.usePulse = config.useX11 = config.useBus = false;
    config.applicationFolders = std::vector<std::filesystem::path>{tree.applications};
    LinuxSensors sensors(config, nullptr);
    SmartPauseRules detector(sensors, nullptr);
    // The name is the executable's file name in full, not the short process name, which is cut to
    // "Celeste.bin.x86".
    EXPECT_EQ(detector.gameName(50), "Celeste.bin.x86_64");
    EXPECT_EQ(detector.gameName(51), std::nullopt);
}
