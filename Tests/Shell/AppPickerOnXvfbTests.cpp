// "Add an app" on the private X server: the picker lists the applications of
// the test's own XDG data folders by name (hidden, NoDisplay and shadowed
// entries left out), reads them to assistive technology by name, and adds
// the app chosen by keys pressed through XTest; Escape adds nothing.

#include <cstdlib>
#include <fstream>
#include <optional>
#include <set>

#include "ShownView.hpp"
#include "Support/AccessibleParts.hpp"
#include "Support/FakesWorld.hpp"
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

#ifdef TAMBORO_HAVE_XTEST
namespace {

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
