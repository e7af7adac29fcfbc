#pragma once

#include <functional>

#include "Platform/Shell/MenuBarModel.hpp"

namespace plumi {

// The app's menu bar: Tamboro (Settings…, Quit Tamboro), File (Close) and
// Edit (Undo, Redo, Cut, Copy, Paste, Select All), shown in the app's own
// windows. During a break that is not a preview, Settings and Quit are
// disabled and do nothing, so a break can't be escaped through the menu.
class MainMenu {
public:
    // `openSettings` shows the settings window; `onBreak` answers whether a
    // break that is not a preview runs; `terminate` ends the app (the
    // system's quit path: final saves, then the loop stops).
    MainMenu(std::function<void()> openSettings, std::function<bool()> onBreak, std::function<void()> terminate);
    MainMenu(const MainMenu&) = delete;
    MainMenu& operator=(const MainMenu&) = delete;

    // The menus; the items refer back to this object, which must outlive
    // every window built from them.
    platform::MenuBarModel build();

    void settings();
    void quit();
    // Settings and Quit are enabled exactly while no real break runs.
    bool settingsAndQuitEnabled() const { return !onBreak_(); }

private:
    std::function<void()> openSettings_;
    std::function<bool()> onBreak_;
    std::function<void()> terminate_;
};

}  // namespace plumi
