#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Platform/View/View.hpp"
#include "Tamboro/UI/Settings/SettingsEnvironment.hpp"

namespace plumi::settingsui {

// A dropdown's menu, laid out as one column: a column of its own for the
// check mark, every entry's title starting at the same x, and as wide as
// its widest entry (never narrower than `minWidth`). Its entries are a
// menu's items to the keyboard (the arrows go round, Home and End, a letter)
// and to screen readers (items inside a menu); choosing one calls `close`,
// then its action.
struct SettingsMenu {
    std::string anchor;  // the dropdown's id; the entries are `anchor.item.N`, the menu `anchor.menu`
    std::string name;    // the dropdown's accessible name, the menu's too
    std::vector<MenuEntry> entries;
    std::function<void()> close = [] {};

    static constexpr double minWidth = 160;
    static constexpr double checkColumn = 20;  // the mark and the room after it
    static constexpr double inset = 6;         // around the entries
    // Each entry's own room: above and below, leading (before the mark), trailing.
    static constexpr double rowTop = 5, rowLeading = 8, rowTrailing = 14;

    static std::string itemId(const std::string& anchor, int index) {
        return anchor + ".item." + std::to_string(index);
    }
    // The hairlines before "custom…" and the off entry, in order.
    static std::string dividerId(const std::string& anchor, int index) {
        return anchor + ".divider." + std::to_string(index);
    }
    platform::View body() const;
};

}  // namespace plumi::settingsui
