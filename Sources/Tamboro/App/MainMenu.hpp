#pragma once

#include <functional>

#include "Platform/Shell/MenuBarModel.hpp"
#include "Tamboro/App/AppWindows.hpp"

namespace plumi {

// The app's menu bar: Tamboro (the windows' items from `windowMenus()`, that
// is Settings…, then Quit Tamboro), File (Close) and Edit (Undo, Redo, Cut,
// Copy, Paste, Select All), shown in the app's own windows. During a break
// that is not a preview, the window items and Quit are disabled and do
// nothing, so a break can't be escaped through the menu.
class MainMenu {
public:
    // `openWindow` shows a window as the menus open it; `onBreak` answers
    // whether a break that is not a preview runs; `terminate` ends the app
    // (the system's quit path: final saves, then the loop stops).
    MainMenu(std::function<void(AppWindowKind)> openWindow, std::function<bool()> onBreak,
             std::function<void()> terminate);
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // The menus; the items refer back to this object, which must outlive
    // every window built from them.
    platform::MenuBarModel build();

    void open(AppWindowKind kind);
    void settings() { open(AppWindowKind::settings); }
    void quit();
    // The window items and Quit are enabled exactly while no real break runs.
    bool settingsAndQuitEnabled() const { return !onBreak_(); }

private:
    std::function<void(AppWindowKind)> openWindow_;
    std::function<bool()> onBreak_;
    std::function<void()> terminate_;
};

}  // namespace plumi
