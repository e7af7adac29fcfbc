// The main menu: its items, its rules during a break, and its shortcuts in
// a real window.

#include "GtkTesting.hpp"
#include "Platform/Shell/AppWindow.hpp"
#include "Platform/Shell/MenuBar.hpp"
#include "Tamboro/App/MainMenu.hpp"

using namespace plumi;
using namespace shelltest;
using platform::StandardCommand;

namespace {

// Builds the main menu over three callbacks that record into a small struct, then checks it in two
// ways: as plain data, by reading the built items and calling their actions, and through key
// presses in a real GTK window. The callbacks capture the struct's own address, so a world has to
// stay where it was created while its menu is in use. Each test builds the bar once and flips
// breakRuns afterwards, which shows that items ask about the break when used, not when built.
struct MenuWorld {
    bool breakRuns = false;
    int settingsOpened = 0;
    std::vector<AppWindowKind> opened;
    int terminated = 0;
    MainMenu menu{[this](AppWindowKind kind) {
                      opened.push_back(kind);
                      if (kind == AppWindowKind::settings) ++settingsOpened;
                  },
                  [this] { return breakRuns; }, [this] { ++terminated; }};
};

}  // namespace

TEST(MainMenu, ItemsTitlesAndShortcuts) {
    MenuWorld world;
    const platform::MenuBarModel bar = world.menu.build();
    struct Row {
        const char* menu;
        const char* title;  // "" for a separator
        char key;
        bool shift;
        std::optional<StandardCommand> command;  // nothing: the menu's own action
    };
    // Separators carry 0 and false only as fillers, since the loop skips the key and shift checks
    // for them.
    const Row rows[] = {
        {"Tamboro", "Settings\u2026", ',', false, std::nullopt},
        {"Tamboro", "", 0, false, std::nullopt},
        {"Tamboro", "Quit Tamboro", 'q', false, std::nullopt},
        {"File", "Close", 'w', false, StandardCommand::close},
        {"Edit", "Undo", 'z', false, StandardCommand::undo},
        {"Edit", "Redo", 'z', true, StandardCommand::redo},
        {"Edit", "", 0, false, std::nullopt},
        {"Edit", "Cut", 'x', false, StandardCommand::cut},
        {"Edit", "Copy", 'c', false, StandardCommand::copy},
        {"Edit", "Paste", 'v', false, StandardCommand::paste},
        {"Edit", "Select All", 'a', false, StandardCommand::selectAll},
    };
    // The pointers lead into bar, so bar has to stay alive and unchanged while flat is used.
    std::vector<std::pair<std::string, const platform::MenuItemSpec*>> flat;
    for (const auto& menu : bar)
        for (const auto& item : menu.items) flat.emplace_back(menu.title, &item);
    // Fatal on a mismatch, because the loop below indexes rows by flat's positions: a twelfth item
    // would read past the eleven rows.
    ASSERT_EQ(flat.size(), std::size(rows));
    // A menu without items leaves no trace in flat, so the menus are counted separately.
    ASSERT_EQ(bar.size(), 3u);
    for (size_t i = 0; i < flat.size(); ++i) {
        const Row& row = rows[i];
        const platform::MenuItemSpec& item = *flat[i].second;
        SCOPED_TRACE(std::string(row.menu) + " / " + row.title);
        EXPECT_EQ(flat[i].first, row.menu);
        EXPECT_EQ(item.separator, std::string(row.title).empty());
        if (item.separator) continue;
        EXPECT_EQ(item.title, row.title);
        EXPECT_EQ(item.key, row.key);
        EXPECT_EQ(item.shift, row.shift);
        EXPECT_EQ(item.command, row.command);
        // An item has its own action exactly when it has no standard command: Quit needs one, Copy
        // must not have one.
        EXPECT_EQ(static_cast<bool>(item.action), !row.command.has_value());
    }
}

// A window row with a menu entry is in the app menu with its title and key,
// follows the break rule, and opens its own window; the items above Quit are
// exactly those rows, in the table's order.
TEST(MainMenu, EveryWindowRowWithAMenuEntryIsInTheMenus) {
    MenuWorld world;
    const platform::MenuBarModel bar = world.menu.build();
    ASSERT_FALSE(bar.empty());
    const std::vector<platform::MenuItemSpec>& app = bar[0].items;
    std::vector<const WindowMenuEntry*> listed;
    for (const WindowMenuEntry& entry : windowMenus())
        if (entry.inMainMenu()) listed.push_back(&entry);
    ASSERT_FALSE(listed.empty());
    // The two extra items are the separator and Quit; with one listed window the app menu needs at
    // least three. This also keeps app[i] and app[listed.size()] in range.
    ASSERT_GE(app.size(), listed.size() + 2);
    for (size_t i = 0; i < listed.size(); ++i) {
        const WindowMenuEntry& entry = *listed[i];
        const platform::MenuItemSpec& item = app[i];
        SCOPED_TRACE(std::string(entry.menuTitle));
        EXPECT_EQ(item.title, entry.menuTitle);
        EXPECT_EQ(item.key, entry.menuKey);
        world.breakRuns = true;
        EXPECT_FALSE(item.isEnabled());
        // Called directly, past the disabled state: the action has to check the break itself.
        item.action();
        EXPECT_TRUE(world.opened.empty());
        world.breakRuns = false;
        EXPECT_TRUE(item.isEnabled());
        item.action();
        ASSERT_EQ(world.opened.size(), 1u);
        EXPECT_EQ(world.opened.front(), entry.kind);
        // Emptied so that the next row again expects exactly one opening, its own.
        world.opened.clear();
    }
    EXPECT_TRUE(app[listed.size()].separator) << "the windows' items, then Quit";
}

TEST(MainMenu, SettingsAndQuitAreRefusedOnlyDuringABreak) {
    MenuWorld world;
    const platform::MenuBarModel bar = world.menu.build();
    const auto& settings = bar[0].items[0];
    // Index 1 is the separator, so Quit is at 2.
    const auto& quit = bar[0].items[2];
    const auto& close = bar[1].items[0];

    EXPECT_TRUE(settings.isEnabled());
    EXPECT_TRUE(quit.isEnabled());
    settings.action();
    quit.action();
    // Both counts stand at 1 from here on, so the same values after the break part prove that
    // nothing more ran.
    EXPECT_EQ(world.settingsOpened, 1);
    EXPECT_EQ(world.terminated, 1);

    world.breakRuns = true;
    EXPECT_FALSE(settings.isEnabled());
    EXPECT_FALSE(quit.isEnabled());
    EXPECT_TRUE(close.isEnabled()) << "the other items never depend on a break";
    // Even reached some other way, the actions do nothing.
    settings.action();
    quit.action();
    world.menu.settings();
    world.menu.quit();
    EXPECT_EQ(world.settingsOpened, 1);
    EXPECT_EQ(world.terminated, 1);

    world.breakRuns = false;
    EXPECT_TRUE(settings.isEnabled());
}

TEST(MainMenu, ShortcutsInAWindowFollowTheBreakRule) {
    SHELL_NEEDS_GTK();
    MenuWorld world;
    const platform::MenuBarModel bar = world.menu.build();
    platform::AppPresence presence;
    // The window is given the bar's address; bar is declared first and so is destroyed after the
    // window.
    platform::AppWindow window("Tamboro settings", presence, &bar);
    window.present();

    EXPECT_TRUE(pressShortcut(window.window(), GDK_KEY_comma, ctrl));
    EXPECT_EQ(world.settingsOpened, 1);

    world.breakRuns = true;
    // The same key that worked a moment ago must now come back as false and leave the counts
    // alone.
    EXPECT_FALSE(pressShortcut(window.window(), GDK_KEY_comma, ctrl));
    EXPECT_FALSE(pressShortcut(window.window(), GDK_KEY_q, ctrl));
    EXPECT_EQ(world.settingsOpened, 1);
    EXPECT_EQ(world.terminated, 0);

    world.breakRuns = false;
    // Quitting only raises a counter here, so the window is still there for the closing check.
    EXPECT_TRUE(pressShortcut(window.window(), GDK_KEY_q, ctrl));
    EXPECT_EQ(world.terminated, 1);

    // Ctrl+W closes the window through its own close path.
    int closings = 0;
    window.willClose = [&] { ++closings; };
    EXPECT_TRUE(pressShortcut(window.window(), GDK_KEY_w, ctrl));
    // The loop is run until the window is hidden, and only then are the closings counted; two
    // would mean the close path ran twice.
    EXPECT_TRUE(spinUntil([&] { return !window.shown(); }));
    EXPECT_EQ(closings, 1);
}

TEST(MainMenu, EditingShortcutsReachTheFocusedField) {
    SHELL_NEEDS_GTK();
    MenuWorld world;
    const platform::MenuBarModel bar = world.menu.build();
    platform::AppPresence presence;
    platform::AppWindow window("Welcome to Tamboro", presence, &bar);
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_text(GTK_ENTRY(entry), "Plumi the Brave");
    gtk_box_pack_start(window.content(), entry, FALSE, FALSE, 0);
    gtk_widget_show(entry);
    window.present();
    gtk_widget_grab_focus(entry);
    // GTK usually selects an entry's whole text when it grabs the focus. Without clearing that,
    // the Ctrl+A check could pass with a dead shortcut.
    gtk_editable_select_region(GTK_EDITABLE(entry), 0, 0);

    EXPECT_TRUE(pressShortcut(window.window(), GDK_KEY_a, ctrl));
    int start = 0;
    int end = 0;
    ASSERT_TRUE(gtk_editable_get_selection_bounds(GTK_EDITABLE(entry), &start, &end));
    EXPECT_EQ(start, 0);
    // "Plumi the Brave" has 15 characters, so 0 to 15 is the whole text.
    EXPECT_EQ(end, 15);

    EXPECT_TRUE(pressShortcut(window.window(), GDK_KEY_x, ctrl));
    // Empty only because Ctrl+A selected everything first; the order of the two presses matters.
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "");
    // Undo has nothing to reach in a plain field; it must not misfire.
    EXPECT_TRUE(pressShortcut(window.window(), GDK_KEY_z, ctrlShift));
    EXPECT_STREQ(gtk_entry_get_text(GTK_ENTRY(entry)), "");
}
