#pragma once

#include <functional>
#include <memory>

#include "Platform/Shell/AppPresence.hpp"
#include "Platform/Shell/MenuBarModel.hpp"
#include "Platform/View/Environment.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/App/AppWindows.hpp"

namespace plumi::platform {
class ViewResources;
}

namespace plumi {

class PageWindow;

// What the app's windows make their pages from. The delegate fills it: the
// desktop's parts at its start, the model's at the launch (no window opens
// before it, the legal pages excepted).
struct WindowServices {
    platform::AppPresence& presence;
    const platform::MenuBarModel& menu;
    AppModel* model = nullptr;
    AppModel::Clock clock;
    std::shared_ptr<Scheduler> scheduler;  // the model's
    app::LoginItem* loginItem = nullptr;   // the model's
    app::SoundPlayer* sounds = nullptr;    // the model's, for the volume sample
    // Work that must wait until the code that asked for it has returned.
    Scheduler* later = nullptr;
    std::function<platform::ViewResources&()> resources;
    // Releases what every window retired; call it from outside any window's code.
    std::function<void()> releaseRetired;
    // Another of the app's windows.
    std::function<PageWindow&(AppWindowKind)> window;

    // What the pages start from: the desktop's look with the user's colour
    // scheme over it.
    platform::Environment environment() const;
    // A window of the table, as its own type.
    template <class Window>
    Window& windowAs() const {
        return dynamic_cast<Window&>(window(Window::kind));
    }
};

}  // namespace plumi
