#include "Tamboro/App/MainMenu.hpp"

#include "Platform/Shell/AttachedSheets.hpp"

namespace plumi {

using platform::MenuItemSpec;
using platform::StandardCommand;

MainMenu::MainMenu(std::function<void()> openSettings, std::function<bool()> onBreak, std::function<void()> terminate)
    : openSettings_(std::move(openSettings)), onBreak_(std::move(onBreak)), terminate_(std::move(terminate)) {}

platform::MenuBarModel MainMenu::build() {
    auto enabled = [this] { return settingsAndQuitEnabled(); };
    auto command = [](const char* title, char key, StandardCommand c, bool shift = false) {
        return MenuItemSpec{.title = title, .key = key, .shift = shift, .command = c};
    };
    return {
        {"Tamboro",
         {MenuItemSpec{.title = "Settings\u2026", .key = ',', .action = [this] { settings(); }, .enabled = enabled},
          MenuItemSpec::divider(),
          MenuItemSpec{.title = "Quit Tamboro", .key = 'q', .action = [this] { quit(); }, .enabled = enabled}}},
        {"File", {command("Close", 'w', StandardCommand::close)}},
        {"Edit",
         {command("Undo", 'z', StandardCommand::undo), command("Redo", 'z', StandardCommand::redo, true),
          MenuItemSpec::divider(), command("Cut", 'x', StandardCommand::cut),
          command("Copy", 'c', StandardCommand::copy), command("Paste", 'v', StandardCommand::paste),
          command("Select All", 'a', StandardCommand::selectAll)}},
    };
}

void MainMenu::settings() {
    if (onBreak_()) return;
    if (openSettings_) openSettings_();
}

void MainMenu::quit() {
    if (onBreak_()) return;
    platform::endAttachedSheets();
    if (terminate_) terminate_();
}

}  // namespace plumi
