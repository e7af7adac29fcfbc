#pragma once

// Where the keyboard focus is in the app's tree, and moving it as a user
// does, with Tab.

#include <optional>
#include <string>
#include <vector>

#include "AtSpi/AtSpiFinding.hpp"
#include "AtSpi/AtSpiKeyboard.hpp"

namespace atspitest {

// The control that has the keyboard focus.
inline std::optional<Node> focusedControl(const std::vector<Node>& nodes) {
    for (const Node& n : nodes)
        if (n.has(ATSPI_STATE_FOCUSED) && n.has(ATSPI_STATE_SHOWING) && pressable(n)) return n;
    return std::nullopt;
}

// Tabs until the control named `name` has the focus; false when a round of
// the window's controls misses it.
inline bool tabTo(Keyboard& keys, const Node& root, const std::string& name) {
    for (int i = 0; i < 40; ++i) {
        if (auto focused = focusedControl(everything(root)); focused && focused->name() == name) return true;
        keys.press(XK_Tab);
        waitFor([] { return false; }, 0.15);
    }
    return false;
}

// The name of the menu entry that has the focus; empty when none has.
inline std::string focusedEntry(const Node& root) {
    for (const Node& n : withRole(everything(root), ATSPI_ROLE_MENU_ITEM))
        if (n.has(ATSPI_STATE_FOCUSED)) return n.name();
    return {};
}

// Whether a menu is open: its entries show.
inline bool menuShows(const Node& root) { return !withRole(everything(root), ATSPI_ROLE_MENU_ITEM).empty(); }

}  // namespace atspitest
