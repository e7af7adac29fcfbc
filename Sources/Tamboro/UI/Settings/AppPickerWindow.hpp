#pragma once

// The app picker in a window of its own: a modal sheet over the settings
// window, drawn by the view kit like the app's other windows.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/View/Environment.hpp"
#include "Tamboro/UI/Settings/AppPicker.hpp"

typedef struct _GtkWindow GtkWindow;

namespace plumi::platform {
class SheetWindow;
class ViewResources;
}  // namespace plumi::platform

namespace plumi::settingsui {

class AppPickerWindow {
public:
    // Shows the picker at once. `chosen` gets the ids picked when it closes
    // by Add (or Return); closing by Cancel, Escape or the window manager
    // calls nothing. The window hides as it closes; the owner releases it
    // later (never from inside `chosen`).
    AppPickerWindow(GtkWindow* parent, std::vector<PickableApp> apps, platform::ViewResources& resources,
                    const platform::Environment& environment, std::function<void(std::vector<std::string>)> chosen);
    ~AppPickerWindow();
    AppPickerWindow(const AppPickerWindow&) = delete;
    AppPickerWindow& operator=(const AppPickerWindow&) = delete;

    bool open() const { return open_; }
    GtkWindow* window() const;
    AppPicker& picker() { return *picker_; }

    static constexpr const char* title = "Choose apps";

private:
    void closed(std::vector<std::string> ids);

    std::unique_ptr<AppPicker> picker_;
    std::unique_ptr<platform::SheetWindow> sheet_;
    std::function<void(std::vector<std::string>)> chosen_;
    bool open_ = true;
};

}  // namespace plumi::settingsui
