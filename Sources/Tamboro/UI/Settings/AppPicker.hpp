#pragma once

// The app picker behind "Add an app": the installed applications by name and
// icon, several chosen at once.

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Platform/Image.hpp"
#include "Platform/View/Input.hpp"
#include "Platform/View/View.hpp"

namespace plumi {
class DesktopEntries;
}

namespace plumi::settingsui {

// One application to choose: its desktop-entry id (what the lists keep), the
// name it shows and its icon's name as the entry gives it.
struct PickableApp {
    std::string id;
    std::string name;
    std::string icon;
    friend bool operator==(const PickableApp&, const PickableApp&) = default;
};

// The apps a user can pick: every listed desktop entry that menus show
// (NoDisplay ones left out; hidden and shadowed ones are not listed), by
// name as a person sorts it (case-blind), then by id.
std::vector<PickableApp> pickableApps(const DesktopEntries& entries);

class AppPicker {
public:
    // `icon` turns an entry's icon name into pixels (none: the placeholder);
    // `done` gets the ids chosen, in the list's order, or nothing when cancelled.
    AppPicker(std::vector<PickableApp> apps,
              std::function<std::shared_ptr<const platform::Image>(const std::string&)> icon,
              std::function<void(std::vector<std::string>)> done);

    platform::View view() const;
    // Escape cancels.
    bool key(const platform::KeyEvent& key);

    void toggle(const std::string& id);
    void cancel();
    void add();
    // Return on an app: adds the apps picked, or that app when none is.
    void addWith(const std::string& id);
    const std::set<std::string>& chosen() const { return chosen_; }
    // The control the keyboard starts on: the first app, else Cancel.
    std::string firstFocus() const { return apps_.empty() ? cancelId : rowId(apps_.front().id); }
    // Redraws after a change; set by the window.
    std::function<void()> changed;

    static std::string rowId(const std::string& appId) { return "apps.picker.app." + appId; }
    static constexpr const char* addId = "apps.picker.add";
    static constexpr const char* cancelId = "apps.picker.cancel";
    static constexpr double width = 420;
    static constexpr double height = 480;

private:
    void finish(std::vector<std::string> ids);

    std::vector<PickableApp> apps_;
    std::vector<std::shared_ptr<const platform::Image>> icons_;
    std::set<std::string> chosen_;
    std::function<void(std::vector<std::string>)> done_;
    bool finished_ = false;
};

}  // namespace plumi::settingsui
