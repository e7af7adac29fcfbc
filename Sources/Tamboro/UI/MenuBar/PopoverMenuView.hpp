#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/Shell/MenuBarModel.hpp"
#include "Platform/View/View.hpp"

namespace plumi {

// The popover's pop-up menus in the app's own look: a raised sticker card
// with one row per item (a hover highlight, disabled items muted) and dashed
// rules for the dividers. A click on an enabled row, or Return or Space on
// the focused one, calls `chosen` with the item's index; the rows are a
// menu's items to the arrow keys and to screen readers.
struct PopoverMenuView {
    std::vector<platform::MenuItemSpec> items;
    std::function<void(std::size_t)> chosen = [](std::size_t) {};

    static constexpr double minWidth = 180;
    platform::View body() const;
    // The control id of the item at `index`.
    static std::string itemId(std::size_t index) { return "menu.item." + std::to_string(index); }
};

}  // namespace plumi
