#pragma once

#include <cstdint>
#include <memory>

#include "Platform/Shell/IdleProvider.hpp"
#include "Platform/Shell/MainLoopSource.hpp"
#include "Platform/Shell/NotifiedIdle.hpp"

struct wl_display;
struct wl_registry;
struct wl_seat;
struct ext_idle_notifier_v1;
struct ext_idle_notification_v1;
struct org_kde_kwin_idle;
struct org_kde_kwin_idle_timeout;

namespace plumi::platform {

// The Wayland idle protocols, ext-idle-notify-v1 and the older
// org_kde_kwin_idle, on a small connection of its own to the compositor
// (GTK itself talks X11 through XWayland). The registry says when the
// compositor adds or removes them. The compositor only tells when the user
// has been idle for a short timeout and when input came again; the idle
// time is worked out from those notices (NotifiedIdle).
class WaylandIdleWatch final : public IdleProvider {
public:
    // The timeout asked of the compositor: the idle time reads 0 until it passes.
    static constexpr double timeoutSeconds = 1.0;

    // Nothing when no compositor accepts the connection.
    static std::unique_ptr<WaylandIdleWatch> connect(MonotonicClock clock);
    ~WaylandIdleWatch() override;
    WaylandIdleWatch(const WaylandIdleWatch&) = delete;
    WaylandIdleWatch& operator=(const WaylandIdleWatch&) = delete;

    std::set<IdleSourceKind> offered() const override;
    void use(IdleSourceKind kind) override;
    ActivityReading read(IdleSourceKind kind) override;
    void setChangeHandler(std::function<void()> changed) override { changed_ = std::move(changed); }

    bool connected() const { return display_ != nullptr; }
    // Handles what the compositor has sent; the main loop does it as it arrives.
    void dispatch();

private:
    template <typename T>
    struct Global {
        T* proxy = nullptr;
        std::uint32_t name = 0;
    };

    WaylandIdleWatch(wl_display* display, MonotonicClock clock);
    static void global(void* self, wl_registry*, std::uint32_t name, const char* interface, std::uint32_t version);
    static void globalRemove(void* self, wl_registry*, std::uint32_t name);
    static void idled(void* self);
    static void resumed(void* self);
    void subscribe();
    void unsubscribe();
    void disconnect();
    void changed();

    wl_display* display_;
    MonotonicClock clock_;
    wl_registry* registry_ = nullptr;
    Global<wl_seat> seat_;
    Global<ext_idle_notifier_v1> notifier_;
    Global<org_kde_kwin_idle> kdeIdle_;
    ext_idle_notification_v1* notification_ = nullptr;
    org_kde_kwin_idle_timeout* kdeTimeout_ = nullptr;
    IdleSourceKind using_ = IdleSourceKind::none;
    NotifiedIdle idle_{timeoutSeconds};
    MainLoopSource watch_;
    std::function<void()> changed_;
    bool settled_ = false;
};

}  // namespace plumi::platform
