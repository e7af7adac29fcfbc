/*
 * Connects the capture log and the sleep inhibitors to the services the app model uses. A capture
 * change goes from the log's callback through the relay to the main context, where the handler set
 * at that moment runs; the detector's other calls pass straight to the system detector. Sleep
 * holds are kept in a map under numeric ids, so callers release by number and never own an
 * inhibitor.
 */
#include "Tamboro/System/AppServices.hpp"

#include <map>
#include <mutex>

#include <glib.h>

#include "Tamboro/System/Bus/KeepAwake.hpp"
#include "Tamboro/System/Capture/CaptureLog.hpp"

namespace plumi {

// The capture reader speaks on its own thread; the model lives on the main
// loop. The relay is shared with every queued hop, so a hop that lands after
// the detector is gone finds no handler and does nothing.
struct LinuxSmartPauseDetector::Relay {
    // Guards `handler`, which is set and read from separate calls.
    std::mutex lock;
    std::function<void()> handler;
    // Taken from the thread that constructs the relay, so the detector must be made where its
    // handler should run. The call returns a reference, given back in the destructor.
    GMainContext* context = g_main_context_ref_thread_default();

    ~Relay() { g_main_context_unref(context); }

    void post(const std::shared_ptr<Relay>& self) {
        // GLib carries only a raw pointer, so the weak reference travels on the heap and the
        // destroy callback below frees it.
        auto* weak = new std::weak_ptr<Relay>(self);
        g_main_context_invoke_full(
            context, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                auto* weak = static_cast<std::weak_ptr<Relay>*>(data);
                if (auto relay = weak->lock()) {
                    std::function<void()> handler;
                    {
                        // Copied under the lock and called outside it, so a handler may set
                        // another without deadlock.
                        std::lock_guard<std::mutex> guard(relay->lock);
                        handler = relay->handler;
                    }
                    if (handler) handler();
                }
                return G_SOURCE_REMOVE;
            },
            weak, [](gpointer data) { delete static_cast<std::weak_ptr<Relay>*>(data); });
    }
};

LinuxSmartPauseDetector::LinuxSmartPauseDetector()
    : LinuxSmartPauseDetector(std::make_unique<SystemSmartPauseDetector>()) {}

LinuxSmartPauseDetector::LinuxSmartPauseDetector(std::unique_ptr<SystemSmartPauseDetector> detector)
    : detector_(std::move(detector)), relay_(std::make_shared<Relay>()) {
    std::weak_ptr<Relay> weak = relay_;
    detector_->captureLog().setOnChange([weak] {
        if (auto relay = weak.lock()) relay->post(relay);
    });
}

LinuxSmartPauseDetector::~LinuxSmartPauseDetector() {
    // Cleared before the stop, so a change reported while stopping posts nothing.
    detector_->captureLog().setOnChange({});
    detector_->captureLog().stop();
}

std::optional<SmartActivity> LinuxSmartPauseDetector::poll(const PlumiSettings& settings) {
    return detector_->poll(settings);
}
void LinuxSmartPauseDetector::refreshDictation(const PlumiSettings& settings) { detector_->refreshDictation(settings); }
const app::DetectorStatus& LinuxSmartPauseDetector::status() const { return detector_->status(); }
bool LinuxSmartPauseDetector::ignoreCurrentCapture() const { return detector_->ignoreCurrentCapture(); }
void LinuxSmartPauseDetector::setIgnoreCurrentCapture(bool ignore) { detector_->setIgnoreCurrentCapture(ignore); }

void LinuxSmartPauseDetector::setCaptureChangeHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> guard(relay_->lock);
    relay_->handler = std::move(handler);
}

void LinuxSmartPauseDetector::startCaptureLog() { detector_->captureLog().start(); }
void LinuxSmartPauseDetector::stopCaptureLog() { detector_->captureLog().stop(); }

struct LogindKeepAwake::Holds {
    std::uint32_t next = 0;
    std::map<std::uint32_t, std::unique_ptr<plumi::KeepAwake>> held;
};

LogindKeepAwake::LogindKeepAwake() : holds_(std::make_unique<Holds>()) {}
LogindKeepAwake::~LogindKeepAwake() = default;

std::uint32_t LogindKeepAwake::hold(const std::string& name) {
    auto inhibitor = plumi::KeepAwake::hold(name);
    if (!inhibitor) return 0;
    // Ids start at 1. After 4294967295 the counter wraps to 0, and the extra step makes it 1.
    std::uint32_t id = ++holds_->next;
    if (id == 0) id = ++holds_->next;  // 0 means "none held"
    holds_->held[id] = std::move(inhibitor);
    return id;
}

// Erasing destroys the inhibitor; an id not in the map, 0 included, changes nothing.
void LogindKeepAwake::release(std::uint32_t id) { holds_->held.erase(id); }

}  // namespace plumi
