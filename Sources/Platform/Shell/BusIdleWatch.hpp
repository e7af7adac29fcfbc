#pragma once

#include <gio/gio.h>

#include <memory>
#include <optional>

#include "Platform/Handles.hpp"
#include "Platform/Shell/IdleProvider.hpp"

namespace plumi::platform {

// The idle time the desktop tells over the session bus: GNOME's Mutter idle
// monitor and the freedesktop screensaver interface. Each service counts as
// offered once it has answered; its owner changing (NameOwnerChanged) asks
// again or drops it. Key presses and buttons cannot be seen this way: the
// key time reads as long ago and no button is ever held.
class BusIdleWatch final : public IdleProvider {
public:
    // Nothing without a session bus. Asks both services once before it
    // returns, so what is offered is known at once.
    static std::unique_ptr<BusIdleWatch> open();
    ~BusIdleWatch() override;
    BusIdleWatch(const BusIdleWatch&) = delete;
    BusIdleWatch& operator=(const BusIdleWatch&) = delete;

    std::set<IdleSourceKind> offered() const override;
    void use(IdleSourceKind) override {}
    ActivityReading read(IdleSourceKind kind) override;
    void setChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }

private:
    struct Service {
        IdleSourceKind kind;
        const char* name;
        BusIdleWatch* watch;
        bool answered = false;
        guint subscription = 0;
    };

    // An asked service, for the answer to find it while the watch stands.
    struct Probe {
        std::weak_ptr<bool> alive;
        Service* service;
    };

    explicit BusIdleWatch(GObjectHandle<GDBusConnection> bus);
    static std::optional<double> ask(GDBusConnection* bus, IdleSourceKind kind, int timeoutMs);
    static void ownerChanged(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                             GVariant* parameters, gpointer self);
    static void probed(GObject* bus, GAsyncResult* result, gpointer service);
    void set(Service& service, bool answered);

    GObjectHandle<GDBusConnection> bus_;
    GObjectHandle<GCancellable> cancel_;
    Service services_[2];
    std::function<void()> changed_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plumi::platform
