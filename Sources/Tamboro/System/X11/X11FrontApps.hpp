#pragma once

#include <memory>

#include "Tamboro/App/Services/FrontApps.hpp"

namespace plumi {

// The app in front as the window manager reports it (EWMH), and bringing a
// window back to the front through the same protocol. Without an X display
// (Wayland, headless) nothing is in front and nothing is activated.
class X11FrontApps final : public app::FrontApps {
public:
    X11FrontApps();
    ~X11FrontApps() override;
    X11FrontApps(const X11FrontApps&) = delete;
    X11FrontApps& operator=(const X11FrontApps&) = delete;

    std::optional<App> frontmost() override;
    void activate(const App& app) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace plumi
