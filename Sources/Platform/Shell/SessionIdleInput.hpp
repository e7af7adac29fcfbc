#pragma once

#include <gio/gio.h>

#include <memory>
#include <optional>

#include "Platform/Handles.hpp"
#include "Platform/Shell/ActivitySource.hpp"

namespace plumi::platform {

// The idle time of a session without X input (Wayland), asked of the
// desktop over the session bus: GNOME's Mutter idle monitor, else the
// freedesktop screensaver interface. Key presses and buttons cannot be seen
// this way: the key time reads as long ago and no button is ever held.
class SessionIdleInput final : public ActivitySource {
public:
    enum class Service { mutter, screenSaver };

    // Nothing when there is no session bus or neither service answers.
    static std::unique_ptr<SessionIdleInput> open();

    ActivityReading read() override;
    const char* sourceName() const override { return service_ == Service::mutter ? "mutter" : "screensaver"; }

private:
    SessionIdleInput(GObjectHandle<GDBusConnection> bus, Service service) : bus_(std::move(bus)), service_(service) {}
    static std::optional<double> ask(GDBusConnection* bus, Service service);

    GObjectHandle<GDBusConnection> bus_;
    Service service_;
};

}  // namespace plumi::platform
