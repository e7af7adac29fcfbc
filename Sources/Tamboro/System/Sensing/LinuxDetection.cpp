#include "Tamboro/System/Sensing/LinuxDetection.hpp"

#include <chrono>

#include "Tamboro/System/Capture/PipeWireCapture.hpp"

namespace plumi {

namespace {
LinuxSensorsConfig liveConfig() {
    LinuxSensorsConfig config;
    config.captureAvailable = pipeWireCaptureAvailable();
    config.backgroundQueries = true;
    return config;
}
}  // namespace

Time currentTime() {
    using namespace std::chrono;
    return Time::fromUnix(duration<double>(system_clock::now().time_since_epoch()).count());
}

LinuxDetection::LinuxDetection() : LinuxDetection(liveConfig(), pipeWireCaptureSource()) {}

LinuxDetection::LinuxDetection(LinuxSensorsConfig config, CaptureSource captureSource)
    : captureLog_(std::make_unique<CaptureLog>(std::move(captureSource))),
      sensors_(std::make_unique<LinuxSensors>(std::move(config), captureLog_.get())),
      detector_(std::make_unique<SmartPauseRules>(*sensors_, captureLog_.get())) {}

std::optional<SmartActivity> LinuxDetection::poll(const DetectorSettings& settings) {
    return detector_->poll(settings, currentTime());
}

}  // namespace plumi
