#pragma once

#include <span>
#include <string_view>

#include "PlumiCore/Foundation/EnumRows.hpp"

namespace plumi {

// The app's page windows. The shell keeps one window per kind, made from its
// own rows (how long it lives, how it opens, what its close does); these rows
// say where the app's menus offer it, so the main menu and the status item
// build their window items from them.
enum class AppWindowKind { settings, welcome, legal, count };

// Where the menus offer a window; empty where they don't.
struct WindowMenuEntry {
    AppWindowKind kind;
    // The item in the main menu's app menu, above Quit, and its Ctrl key.
    std::string_view menuTitle;
    char menuKey = 0;
    // The icon button in the status item's footer: its id, its symbol, and
    // the word its tooltip and the accessibility tree read.
    std::string_view footerId;
    std::string_view footerSymbol;
    std::string_view footerHelp;

    bool inMainMenu() const { return !menuTitle.empty(); }
    bool inStatusItem() const { return !footerId.empty(); }
};

// One row per window, in the order of `AppWindowKind`. The welcome window
// opens by itself on the first run; the legal window opens at a page, from
// the legal links of the windows that show them.
inline std::span<const WindowMenuEntry> windowMenus() {
    static constexpr WindowMenuEntry rows[] = {
        {.kind = AppWindowKind::settings,
         .menuTitle = "Settings\u2026",
         .menuKey = ',',
         .footerId = "menu.settings",
         .footerSymbol = "gearshape.fill",
         .footerHelp = "Settings"},
        {.kind = AppWindowKind::welcome},
        {.kind = AppWindowKind::legal},
    };
    static_assert(rowsFollowTheEnum(rows, &WindowMenuEntry::kind),
                  "each AppWindowKind has its row, in the enum's order");
    return rows;
}

}  // namespace plumi
