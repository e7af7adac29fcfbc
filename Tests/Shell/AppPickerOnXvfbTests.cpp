// "Add an app" on the private X server: the picker lists the applications of
// the test's own XDG data folders by name (hidden, NoDisplay and shadowed
// entries left out), reads them to assistive technology by name, and adds
// the app chosen by keys pressed through XTest; Escape adds nothing.

#include <cairo.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "GtkTesting.hpp"
#include "Platform/Shell/DesktopApps.hpp"
#include "ShownView.hpp"
#include "Support/AccessibleParts.hpp"
#include "Support/FakesWorld.hpp"
#include "Support/PixelBombPng.hpp"
#include "Support/TempFolder.hpp"
#include "Tamboro/System/Processes/DesktopEntries.hpp"
#include "Tamboro/UI/Settings/AppPicker.hpp"
#include "Tamboro/UI/Settings/AppPickerWindow.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::settingsui;
using namespace shelltest;

namespace {

long peakKilobytes() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Sets a variable while it lives, and puts the old value back.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Should a read wait on the pipe `path`, a writer that comes and goes after
// 3 s lets it go on, and the test fails instead of hanging.
class PipeWatchdog {
public:
    explicit PipeWatchdog(std::filesystem::path path)
        : path_(std::move(path)), thread_([this] {
              std::unique_lock held(lock_);
              if (wake_.wait_for(held, std::chrono::seconds(3), [this] { return finished_; })) return;
              released_ = true;
              const int fd = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
              if (fd >= 0) ::close(fd);
          }) {}
    ~PipeWatchdog() { finish(); }
    PipeWatchdog(const PipeWatchdog&) = delete;
    PipeWatchdog& operator=(const PipeWatchdog&) = delete;

    // Ends the watch; whether the pipe had to be let go.
    bool finish() {
        {
            const std::lock_guard held(lock_);
            finished_ = true;
        }
        wake_.notify_all();
        if (thread_.joinable()) thread_.join();
        return released_;
    }

private:
    std::filesystem::path path_;
    std::mutex lock_;
    std::condition_variable wake_;
    bool finished_ = false, released_ = false;
    std::thread thread_;
};

}  // namespace

#ifdef TAMBORO_HAVE_XTEST
namespace {

void writeEntry(const std::filesystem::path& folder, const std::string& file, const std::string& keys) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / file) << "[Desktop Entry]\nType=Application\nExec=true\n" << keys;
}

// Two data folders: the user's and one system folder.
struct DesktopFolders {
    testsupport::TempFolder home, system;
    std::optional<ScopedVariable> dataHome, dataDirs;
    DesktopFolders() {
        const auto mine = home.path() / "applications", theirs = system.path() / "applications";
        writeEntry(mine, "standin-editor.desktop", "Name=Stand-in Editor\nIcon=standin-editor-icon\n");
        writeEntry(mine, "secret-helper.desktop", "Name=Secret Helper\nNoDisplay=true\n");
        writeEntry(mine, "removed-app.desktop", "Name=Removed App\nHidden=true\n");
        writeEntry(theirs, "standin-editor.desktop", "Name=Shadowed Editor\n");
        writeEntry(theirs, "removed-app.desktop", "Name=Removed Below\n");
        writeEntry(theirs / "tools", "other.desktop", "Name=other tool\n");
        dataHome.emplace("XDG_DATA_HOME", home.path().string());
        dataDirs.emplace("XDG_DATA_DIRS", system.path().string());
    }
};

// The settings window as the app hosts it, its "Add an app" opening the
// picker over it.
struct PickerSettings {
    fakes::World world;
    AppModel& model = world.make();
    std::unique_ptr<ViewArea> area;
    std::unique_ptr<AppPickerWindow> picker;
    GtkWidget* parent = nullptr;
    SettingsWindow window{model,
                          SettingsWindowServices{.scheduler = world.scheduler,
                                                 .chooseApps =
                                                     [this](std::function<void(std::vector<std::string>)> chosen) {
                                                         picker.reset();
                                                         picker = std::make_unique<AppPickerWindow>(
                                                             parent ? GTK_WINDOW(parent) : nullptr,
                                                             pickableApps(DesktopEntries::forSession()),
                                                             viewResources(), Environment{}, std::move(chosen));
                                                     },
                                                 .invalidate =
                                                     [this] {
                                                         if (area) area->invalidate();
                                                     }}};
    PickerSettings() {
        area = std::make_unique<ViewArea>([this] { return window.view(); }, viewResources());
        area->setKeyHandler([this](const KeyEvent& key) { return window.key(key); });
        window.setTab(rawValue(SettingsPage::smartPause));
    }
};

// What the picker's window offers assistive technology: the names of its toggles.
std::set<std::string> toggleNames(GtkWindow* window) {
    std::set<std::string> out;
    for (const auto& part : testsupport::accessibleParts(gtk_widget_get_accessible(GTK_WIDGET(window))))
        if ((part.role == ATK_ROLE_TOGGLE_BUTTON || part.role == ATK_ROLE_CHECK_BOX) && part.name)
            out.insert(*part.name);
    return out;
}

// Gives the picker the keyboard, as a window manager would on showing it.
void focusWindow(GtkWindow* window) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    XSetInputFocus(GDK_WINDOW_XDISPLAY(gdk), GDK_WINDOW_XID(gdk), RevertToParent, CurrentTime);
    gdk_display_sync(gdk_window_get_display(gdk));
}

}  // namespace

TEST(AppPickerOnXvfb, ListsTheDesktopsAppsByNameAndAddsTheOneChosenByKeys) {
    SHELL_NEEDS_GTK();
    SyntheticInput user;
    NEEDS_XTEST(user);
    DesktopFolders folders;

    // By name, case-blind; the user's entry shadows the system's of the same id.
    const std::vector<PickableApp> apps = pickableApps(DesktopEntries::forSession());
    std::vector<std::string> names;
    for (const PickableApp& app : apps) names.push_back(app.name);
    EXPECT_EQ(names, (std::vector<std::string>{"other tool", "Stand-in Editor"}));
    ASSERT_EQ(apps.size(), 2u);
    EXPECT_EQ(apps[0].id, "tools-other");
    EXPECT_EQ(apps[1].id, "standin-editor");

    PickerSettings s;
    ShownView shown(*s.area, {SettingsWindow::width, SettingsWindow::minHeight});
    s.parent = shown.window;
    const std::string add = "settings.apps.add.Deep focus apps";
    const std::vector<std::string> before = s.model.settings().focusApps;
    // The app lists lie in the page's fold: unfolded from the keyboard.
    const std::string fold = "settings.fold." + std::to_string(static_cast<int>(SettingsPage::smartPause));
    ASSERT_TRUE(spinUntil([&] { return s.area->lastLayout() && s.area->lastLayout()->control(fold); }));
    s.area->focus(fold);
    user.key(XK_space);

    struct Case {
        const char* name;
        std::vector<KeySym> keys;
        std::vector<std::string> added;
    };
    const Case cases[] = {
        {"Escape closes it and adds nothing", {XK_Escape}, {}},
        {"Down, Space and Return add the second app", {XK_Down, XK_space, XK_Return}, {"standin-editor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // "Add an app" pressed from the keyboard.
        ASSERT_TRUE(spinUntil([&] { return s.area->lastLayout() && s.area->lastLayout()->control(add); }));
        s.area->focus(add);
        user.key(XK_space);
        ASSERT_TRUE(spinUntil([&] { return s.picker && gtk_widget_get_mapped(GTK_WIDGET(s.picker->window())); }));
        AppPickerWindow& picker = *s.picker;
        EXPECT_EQ(std::string(gtk_window_get_title(picker.window())), "Choose apps");
        EXPECT_TRUE(gtk_window_get_modal(picker.window()));
        // Read by name once it has drawn.
        EXPECT_TRUE(spinUntil([&] { return !toggleNames(picker.window()).empty(); }));
        EXPECT_EQ(toggleNames(picker.window()), (std::set<std::string>{"other tool", "Stand-in Editor"}));
        focusWindow(picker.window());
        for (KeySym key : c.keys) user.key(key);
        ASSERT_TRUE(spinUntil([&] { return !picker.open(); })) << "the picker stayed open";
        EXPECT_FALSE(gtk_widget_get_mapped(GTK_WIDGET(picker.window())));
        std::vector<std::string> wanted = before;
        wanted.insert(wanted.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(s.model.settings().focusApps, wanted);
        focusWindow(GTK_WINDOW(shown.window));
    }
}

#endif

// An entry's Icon may name any file. A pipe there (no writer ever comes)
// and a huge file give the placeholder at once, while a real picture still
// loads: the picker opens on the main thread, which must never wait on them.
TEST(AppPickerIcons, APipeOrAHugeFileGivesThePlaceholderAtOnce) {
    SHELL_NEEDS_GTK();
    testsupport::TempFolder temp;
    const std::filesystem::path pipe = temp / "icon.png", huge = temp / "huge.png", real = temp / "real.png";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    {
        std::ofstream(huge) << "\x89PNG";
        std::filesystem::resize_file(huge, std::uintmax_t{2} << 30);
    }
    cairo_surface_t* square = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 32, 32);
    cairo_t* cr = cairo_create(square);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    ASSERT_EQ(cairo_surface_write_to_png(square, real.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(square);

    PipeWatchdog watchdog(pipe);
    const auto start = std::chrono::steady_clock::now();
    const auto fromPipe = desktopIcon(pipe.string(), 48);
    const auto fromHuge = desktopIcon(huge.string(), 48);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool released = watchdog.finish();
    EXPECT_FALSE(released) << "the icon load waited on the pipe";
    EXPECT_EQ(fromPipe, nullptr);
    EXPECT_EQ(fromHuge, nullptr);
    EXPECT_LT(seconds, 1.0);

    const auto fromReal = desktopIcon(real.string(), 48);
    ASSERT_NE(fromReal, nullptr);
    EXPECT_EQ(fromReal->width(), 48);
}

// A PNG of a megabyte that holds 30000 x 30000 pixels passes the file's
// limit; it is refused from its header, before a pixel is decoded (it took
// gigabytes and most of a minute), and gives the placeholder. A picture
// within the budget and an SVG that states a huge size still load.
TEST(AppPickerIcons, APictureOfTooManyPixelsGivesThePlaceholderUndecoded) {
    SHELL_NEEDS_GTK();
    testsupport::TempFolder temp;
    const std::filesystem::path bomb = temp / "bomb.png", large = temp / "large.png", drawing = temp / "huge.svg";
    testsupport::writePixelBombPng(bomb);
    testsupport::writePixelBombPng(large, 1200);
    std::ofstream(drawing) << "<svg xmlns='http://www.w3.org/2000/svg' width='100000' height='100000' "
                              "viewBox='0 0 10 10'><rect width='10' height='10' fill='red'/></svg>";

    const auto start = std::chrono::steady_clock::now();
    const long before = peakKilobytes();
    const auto fromBomb = desktopIcon(bomb.string(), 48);
    const long grown = peakKilobytes() - before;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(fromBomb, nullptr);
    EXPECT_LT(grown, 64 * 1024) << "kilobytes more at the peak";
    EXPECT_LT(seconds, 1.0);

    for (const std::filesystem::path& file : {large, drawing}) {
        const auto icon = desktopIcon(file.string(), 48);
        ASSERT_NE(icon, nullptr) << file;
        EXPECT_EQ(icon->width(), 48);
    }
}

// The apps in the lists are found by id, else by name, with the entries
// read by the app itself: a pipe or a 2 GB file among them is passed over
// at once, while entries by id, in a subfolder and by name are found.
TEST(AppPickerIcons, ListedAppsAreFoundWithoutWaitingOnAPipeOrAHugeEntry) {
    SHELL_NEEDS_GTK();
    testsupport::TempFolder home, system;
    const auto mine = home.path() / "applications", theirs = system.path() / "applications";
    std::filesystem::create_directories(mine / "kde4");
    std::filesystem::create_directories(theirs);
    const auto entry = [](const std::filesystem::path& file, const std::string& keys) {
        std::ofstream(file) << "[Desktop Entry]\nType=Application\nExec=true\n" << keys;
    };
    const auto pipe = mine / "aaa-pipe.desktop";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    {
        entry(mine / "aaa-huge.desktop", "Name=Huge\n");
        std::filesystem::resize_file(mine / "aaa-huge.desktop", std::uintmax_t{2} << 30);
    }
    entry(mine / "org.example.Editor.desktop", "Name=Stand-in Editor\n");
    entry(mine / "kde4/viewer.desktop", "Name=Stand-in Viewer\n");
    entry(mine / "gone.desktop", "Name=Gone\nHidden=true\n");
    entry(theirs / "gone.desktop", "Name=Gone Below\n");
    entry(theirs / "zzz-named.desktop", "Name=Named Only\n");
    ScopedVariable dataHome("XDG_DATA_HOME", home.path().string());
    ScopedVariable dataDirs("XDG_DATA_DIRS", system.path().string());

    PipeWatchdog watchdog(pipe);
    const auto start = std::chrono::steady_clock::now();
    const auto editor = findDesktopApp("org.example.Editor", 48);
    const auto viewer = findDesktopApp("kde4-viewer", 48);
    const auto named = findDesktopApp("named only", 48);
    const auto huge = findDesktopApp("Huge", 48);
    const auto gone = findDesktopApp("gone", 48);
    const auto goneByName = findDesktopApp("Gone Below", 48);
    const auto missing = findDesktopApp("Nowhere", 48);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const bool released = watchdog.finish();
    EXPECT_FALSE(released) << "finding an app waited on the pipe";
    EXPECT_LT(seconds, 1.0);
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->name, "Stand-in Editor");
    ASSERT_TRUE(viewer);
    EXPECT_EQ(viewer->name, "Stand-in Viewer");
    ASSERT_TRUE(named);
    EXPECT_EQ(named->name, "Named Only");
    EXPECT_FALSE(huge);
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->name, "Gone") << "the user's entry shadows the one below";
    EXPECT_FALSE(goneByName) << "an entry a hidden one shadows is found by name";
    EXPECT_FALSE(missing);
}
