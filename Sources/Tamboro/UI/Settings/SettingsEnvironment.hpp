#pragma once

// What the settings window hands down to its pages and their controls: the
// flashed row, the open folds, and the window's own services for menus,
// popovers and typed text.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "Platform/Shell/DesktopApps.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/App/SettingsModel.hpp"
#include "Tamboro/UI/Design/Surface.hpp"

namespace plumi::settingsui {

// The row being flashed, by its title, and the surface it lights up in.
struct SettingsHighlight {
    std::string row;
    Surface surface = Surface::card;
    double strength = 1;  // 0 ... 1 while the flash fades in or out
    friend bool operator==(const SettingsHighlight&, const SettingsHighlight&) = default;
};

// The pages whose "more options" fold is open, and how to change them.
// Without a setter (the default) writes are dropped.
struct UnfoldedBinding {
    std::set<SettingsPage> pages;
    std::function<void(std::set<SettingsPage>)> set;
    bool contains(SettingsPage page) const { return pages.count(page) != 0; }
};

// One entry of a pull-down menu; a divider entry has no title.
struct MenuEntry {
    std::string title;
    bool marked = false;
    std::function<void()> action;
    bool divider = false;
    static MenuEntry separator() { return {"", false, nullptr, true}; }
};

// Builds a popover's content; `close` dismisses it.
using PopoverContent = std::function<platform::View(std::function<void()> close)>;

// The window's services for the controls inside it. Off screen there is
// none and the controls draw the same but open nothing.
class SettingsUi {
public:
    virtual ~SettingsUi() = default;
    // `name` is the dropdown's accessible name: the menu is called the same.
    virtual void showMenu(const std::string& anchor, const std::string& name, std::vector<MenuEntry> entries) = 0;
    virtual void showPopover(const std::string& anchor, PopoverContent content) = 0;
    virtual void closePopover() = 0;
    // Text being typed into a field, kept by the window per field id.
    virtual std::string text(const std::string& field) const = 0;
    virtual void setText(const std::string& field, std::string value) = 0;
    // Keyboard focus for a field (the title list keeps it after adding).
    virtual void focus(const std::string& field) = 0;
    // Chooses apps to add: `chosen` gets their desktop-entry ids once the
    // picker closes, and is not called when it is cancelled.
    virtual void chooseApps(std::function<void(std::vector<std::string>)> chosen) = 0;
    // The installed app of a list entry: its name and icon; none when it is
    // not installed (and always off screen).
    virtual std::optional<platform::InstalledApp> findApp(const std::string&) const { return std::nullopt; }
};

inline const platform::EnvironmentKey<bool> settingsShowsAllKey{false};
inline const platform::EnvironmentKey<UnfoldedBinding> settingsUnfoldedKey{UnfoldedBinding{}};
inline const platform::EnvironmentKey<std::optional<SettingsHighlight>> settingsHighlightKey{std::nullopt};
inline const platform::EnvironmentKey<SettingsUi*> settingsUiKey{nullptr};

}  // namespace plumi::settingsui
