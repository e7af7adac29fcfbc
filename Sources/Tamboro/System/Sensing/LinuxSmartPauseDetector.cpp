/*
 * Puts LinuxDetection behind the app's detector interface and brings capture changes onto the main
 * loop. Most calls pass straight through to the detector; the capture log's change callback
 * instead goes through the relay, which queues a call on its GMainContext and looks up the current
 * handler when that call runs.
 */
#include "Tamboro/System/Sensing/LinuxSmartPauseDetector.hpp"

#include <mutex>

#include <glib.h>

#include "Tamboro/System/Capture/CaptureLog.hpp"

namespace plumi {

// The capture reader speaks on its own thread; the model lives on the main
// loop. The relay is shared with every queued hop, so a hop that lands after
// the detector is gone finds no handler and does nothing.
struct LinuxSmartPauseDetector::Relay {
    // Guards handler, which is set in setCaptureChangeHandler and read in the posted call.
    std::mutex lock;
    std::function<void()> handler;
    // Taken from the thread that builds the detector, so construct it on the thread whose loop
    // should run the handler.
    GMainContext* context = g_main_context_ref_thread_default();

    ~Relay() { g_main_context_unref(context); }

    void post(const std::shared_ptr<Relay>& self) {
        // GLib carries a single pointer, so the weak reference lives on the heap; the destroy
        // notice at the end deletes it once the source is done with.
        auto* weak = new std::weak_ptr<Relay>(self);
        g_main_context_invoke_full(
            context, G_PRIORITY_DEFAULT,
            [](gpointer data) -> gboolean {
                auto* weak = static_cast<std::weak_ptr<Relay>*>(data);
                if (auto relay = weak->lock()) {
                    std::function<void()> handler;
                    {
                        std::lock_guard<std::mutex> guard(relay->lock);
                        // Copied under the lock and called outside it, so a handler may itself
                        // call setCaptureChangeHandler without deadlocking.
                        handler = relay->handler;
                    }
                    if (handler) handler();
                }
                return G_SOURCE_REMOVE;
            },
            weak, [](gpointer data) { delete static_cast<std::weak_ptr<Relay>*>(data); });
    }
};

LinuxSmartPauseDetector::LinuxSmartPauseDetector(Clock clock)
    : LinuxSmartPauseDetector(std::make_unique<LinuxDetection>(std::move(clock))) {}

LinuxSmartPauseDetector::LinuxSmartPauseDetector(std::unique_ptr<LinuxDetection> detector)
    : detector_(std::move(detector)), relay_(std::make_shared<Relay>()) {
    // The log's callback holds the relay weakly, so it does not keep the relay alive after the
    // detector.
    std::weak_ptr<Relay> weak = relay_;
    detector_->captureLog().setOnChange([weak] {
        if (auto relay = weak.lock()) relay->post(relay);
    });
}

LinuxSmartPauseDetector::~LinuxSmartPauseDetector() {
    // The callback is removed before the log stops, so stopping does not post a further change.
    detector_->captureLog().setOnChange({});
    detector_->captureLog().stop();
}

std::optional<SmartActivity> LinuxSmartPauseDetector::poll(const PlumiSettings& settings) {
    return detector_->poll(settings);
}
void LinuxSmartPauseDetector::refreshDictation(const PlumiSettings& settings) { detector_->refreshDictation(settings); }
const DetectorStatus& LinuxSmartPauseDetector::status() const { return detector_->status(); }
bool LinuxSmartPauseDetector::ignoreCurrentCapture() const { return detector_->ignoreCurrentCapture(); }
void LinuxSmartPauseDetector::setIgnoreCurrentCapture(bool ignore) { detector_->setIgnoreCurrentCapture(ignore); }

// An empty handler turns the notices off. A call already queued uses whichever handler is set when
// it runs.
void LinuxSmartPauseDetector::setCaptureChangeHandler(std::function<void()> handler) {
    std::lock_guard<std::mutex> guard(relay_->lock);
    relay_->handler = std::move(handler);
}

void LinuxSmartPauseDetector::startCaptureLog() { detector_->captureLog().start(); }
void LinuxSmartPauseDetector::stopCaptureLog() { detector_->captureLog().stop(); }
std::optional<std::vector<std::string>> LinuxSmartPauseDetector::latestCapturers() const {
    return detector_->captureLog().latest();
}

}  // namespace plumi
