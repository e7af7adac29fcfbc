/*
 * Builds the app's menu bar and carries out its window and quit items. Both the enabled state and
 * the actions ask `onBreak_`, so a running break blocks them in two places.
 */
#include "Tamboro/App/MainMenu.hpp"

#include "Platform/Shell/AttachedSheets.hpp"

namespace plumi {

using platform::MenuItemSpec;
using platform::StandardCommand;

// `onBreak_` is called without a check, so it must hold a function; an empty `openWindow` or
// `terminate` just makes its command do nothing.
MainMenu::MainMenu(std::function<void(AppWindowKind)> openWindow, std::function<bool()> onBreak,
                   std::function<void()> terminate)
    : openWindow_(std::move(openWindow)), onBreak_(std::move(onBreak)), terminate_(std::move(terminate)) {}

platform::MenuBarModel MainMenu::build() {
    // The items keep this closure and ask again whenever it is called, so the menus need no
    // rebuilding when a break starts or ends.
    auto enabled = [this] { return settingsAndQuitEnabled(); };
    auto command = [](const char* title, char key, StandardCommand c, bool shift = false) {
        return MenuItemSpec{.title = title, .key = key, .shift = shift, .command = c};
    };
    std::vector<MenuItemSpec> app;
    // Each action copies the row's kind, and windows without a menu title get no item.
    for (const WindowMenuEntry& entry : windowMenus())
        if (entry.inMainMenu())
            app.push_back({.title = std::string(entry.menuTitle),
                           .key = entry.menuKey,
                           .action = [this, kind = entry.kind] { open(kind); },
                           .enabled = enabled});
    app.push_back(MenuItemSpec::divider());
    app.push_back({.title = "Quit Tamboro", .key = 'q', .action = [this] { quit(); }, .enabled = enabled});
    return {
        {"Tamboro", std::move(app)},
        {"File", {command("Close", 'w', StandardCommand::close)}},
        {"Edit",
         {command("Undo", 'z', StandardCommand::undo), command("Redo", 'z', StandardCommand::redo, true),
          MenuItemSpec::divider(), command("Cut", 'x', StandardCommand::cut),
          command("Copy", 'c', StandardCommand::copy), command("Paste", 'v', StandardCommand::paste),
          command("Select All", 'a', StandardCommand::selectAll)}},
    };
}

void MainMenu::open(AppWindowKind kind) {
    // Checked here as well, since `settings()` and other direct callers don't pass through an
    // item's enabled state.
    if (onBreak_()) return;
    if (openWindow_) openWindow_(kind);
}

void MainMenu::quit() {
    if (onBreak_()) return;
    // Attached sheets are ended before `terminate_` runs.
    platform::endAttachedSheets();
    if (terminate_) terminate_();
}

}  // namespace plumi
