/*
 * Puts together the services the app model runs on, each in its Linux implementation, and adapts
 * the desktop's activity source to the interface the model reads. The clock passed in is split by
 * use: wall time and time since boot go to the model, monotonic time to the activity source, and
 * the whole clock to the detector. The detector comes before the activity monitor because the
 * monitor borrows the X desktop that the detector's sensors hold.
 */
#include "Tamboro/Shell/SystemServices.hpp"

#include <string_view>

#include "Platform/Accessibility/AtkAnnouncer.hpp"
#include "Platform/Shell/ActivitySource.hpp"
#include "Platform/Shell/GLibScheduler.hpp"
#include "Tamboro/System/Bus/LogindActivityMonitor.hpp"
#include "Tamboro/System/Bus/LogindKeepAwake.hpp"
#include "Tamboro/System/Bus/LogindScreenLock.hpp"
#include "Tamboro/System/Login/AutostartLoginItem.hpp"
#include "Tamboro/System/PlatformA11y.hpp"
#include "Tamboro/System/Sensing/LinuxSmartPauseDetector.hpp"
#include "Tamboro/System/Sound/CuePlayer.hpp"
#include "Tamboro/System/X11/X11Desktop.hpp"
#include "Tamboro/System/X11/X11FrontApps.hpp"

namespace plumi {

namespace {

// The session's input as the model reads it.
class SessionInput final : public app::ActivityInput {
public:
    explicit SessionInput(std::unique_ptr<platform::ActivitySource> source) : source_(std::move(source)) {}
    Reading read() override {
        // A single read supplies all four values, so they describe the same moment.
        const platform::ActivityReading r = source_->read();
        return {r.idleSeconds, r.secondsSinceKeyDown, r.leftButtonHeldFor, r.rightButtonHeldFor};
    }
    // The view makes this a comparison of text. Any source not named "none" counts as seeing time
    // away.
    bool seesTimeAway() const override { return std::string_view(source_->sourceName()) != "none"; }
    bool seesKeyPresses() const override { return source_->seesKeys(); }

private:
    std::unique_ptr<platform::ActivitySource> source_;
};

}  // namespace

AppModel::Services makeSystemServices(const Clock& clock) {
    AppModel::Services services;
    services.clock = clock.wall;
    services.sinceBoot = clock.sinceBoot;
    services.input = std::make_unique<SessionInput>(platform::openActivitySource(clock.monotonic));
    auto detector = std::make_unique<LinuxSmartPauseDetector>(clock);
    // Whether the displays sleep is asked on the sensors' connection to the
    // X server: both ask from the main loop, and each connection costs the
    // app and the server memory of its own.
    std::shared_ptr<X11Desktop> desktop = detector->system().sensors().desktop();
    // The desktop had to be fetched before this move, which leaves `detector` null.
    services.detector = std::move(detector);
    services.sounds = std::make_unique<CuePlayer>();
    services.keepAwake = std::make_unique<LogindKeepAwake>();
    // Moving gives up this function's own reference; the desktop lives on as long as one of its
    // holders does.
    services.activity = std::make_unique<LogindActivityMonitor>("", std::move(desktop));
    services.screenLock = std::make_unique<LogindScreenLock>();
    services.loginItem = std::make_unique<AutostartLoginItem>(AutostartLoginItem::forSession());
    services.frontApps = std::make_unique<X11FrontApps>();
    services.a11y = std::make_unique<PlatformA11y>(std::make_unique<platform::AtkAnnouncer>());
    services.scheduler = std::make_shared<platform::GLibScheduler>();
    return services;
}

}  // namespace plumi
