#pragma once

#include <functional>
#include <vector>

#include "Platform/Shell/MenuBarModel.hpp"
#include "Platform/View/View.hpp"

namespace plumi {

// The popover's pop-up menus in the app's own look: a raised sticker card
// with one row per item (a hover highlight, disabled items muted) and dashed
// rules for the dividers. A click on an enabled row calls `chosen` with the
// item's index.
struct PopoverMenuView {
    std::vector<platform::MenuItemSpec> items;
    std::function<void(std::size_t)> chosen = [](std::size_t) {};

    static constexpr double minWidth = 180;
    platform::View body() const;
};

}  // namespace plumi
