/*
 * Collects the providers of activity readings that can be opened in this session and hands them to
 * one FollowingActivitySource. An X11 session tries the X server, any other session tries Wayland,
 * and BusIdleWatch is tried in both cases and added last. One that does not open is left out, so
 * the list may be empty.
 */
#include "Platform/Shell/ActivitySource.hpp"

#include <glib.h>

#include <cstdlib>

#include "Platform/Shell/BusIdleWatch.hpp"
#include "Platform/Shell/FollowingActivitySource.hpp"
#include "Platform/Shell/WaylandIdleWatch.hpp"
#include "Platform/Shell/X11ActivityInput.hpp"

namespace plumi::platform {

namespace {

// The X server's input, always there once opened.
class X11Idle final : public IdleProvider {
public:
    explicit X11Idle(std::unique_ptr<X11ActivityInput> input) : input_(std::move(input)) {}
    std::set<IdleSourceKind> offered() const override { return {IdleSourceKind::x11}; }
    // There is nothing to select, as only one kind is offered.
    void use(IdleSourceKind) override {}
    ActivityReading read(IdleSourceKind) override { return input_->read(); }
    bool seesKeys(IdleSourceKind) const override { return input_->seesKeys(); }
    // The offered set is fixed, so there is no change to report and the handler is dropped.
    void setChangeHandler(std::function<void()>) override {}

private:
    std::unique_ptr<X11ActivityInput> input_;
};

}  // namespace

std::unique_ptr<ActivitySource> openActivitySource(const MonotonicClock& clock) {
    const SessionKind session = currentSessionKind();
    std::vector<std::unique_ptr<IdleProvider>> providers;
    bool waylandConnected = false;
    if (session == SessionKind::x11) {
        if (auto x11 = X11ActivityInput::open(nullptr, clock))
            providers.push_back(std::make_unique<X11Idle>(std::move(x11)));
    } else if (auto wayland = WaylandIdleWatch::connect(clock)) {
        // Read before the move below takes the watch away.
        waylandConnected = wayland->connected();
        providers.push_back(std::move(wayland));
    }
    if (auto bus = BusIdleWatch::open()) providers.push_back(std::move(bus));
    const char* display = std::getenv("DISPLAY");
    // An empty DISPLAY counts as unset.
    const bool displaySet = display != nullptr && *display != '\0';
    // The lambda copies its values, so it can still give the reason after this function has
    // returned.
    return std::make_unique<FollowingActivitySource>(
        session, std::move(providers),
        [session, waylandConnected, displaySet] { return noIdleSourceReason(session, waylandConnected, displaySet); });
}

}  // namespace plumi::platform
