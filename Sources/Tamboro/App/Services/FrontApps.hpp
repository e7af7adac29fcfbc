#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace plumi::app {

// The app in front, remembered when a break screen comes up so that the user
// lands back where they were when it closes.
class FrontApps {
public:
    struct App {
        std::int64_t pid = 0;
        // The window that was active, when the window manager names one.
        std::uint64_t window = 0;
        std::string name;
        // The app is this process.
        bool isThisApp = false;
        friend bool operator==(const App&, const App&) = default;
    };

    virtual ~FrontApps() = default;
    virtual std::optional<App> frontmost() = 0;
    // Brings the app back to the front; an app that is gone is ignored.
    virtual void activate(const App& app) = 0;
};

}  // namespace plumi::app
