#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace plumi::platform {

// The commands a menu item sends to the focused window instead of to an
// object of its own (cut, copy, paste reach the focused text field).
enum class StandardCommand { close, undo, redo, cut, copy, paste, selectAll };

// One item of a menu. A shortcut is Ctrl with `key` (and Shift when asked).
struct MenuItemSpec {
    std::string title;
    bool separator = false;
    char key = 0;
    bool shift = false;
    // Exactly one of these says what the item does.
    std::function<void()> action;
    std::optional<StandardCommand> command;
    // Asked whenever the menu opens or the shortcut is tried; absent means
    // always enabled.
    std::function<bool()> enabled;

    static MenuItemSpec divider() { return MenuItemSpec{.separator = true}; }
    bool isEnabled() const { return separator || !enabled || enabled(); }
};

struct MenuSpec {
    std::string title;
    std::vector<MenuItemSpec> items;
};

using MenuBarModel = std::vector<MenuSpec>;

}  // namespace plumi::platform
