/*
 * Puts together the capture log, the sensors and the rules, and runs the rules at the clock's
 * current time on each poll. The sensors and the rules hold plain pointers to the capture log, so
 * it has to be built before them and outlive them.
 */
#include "Tamboro/System/Sensing/LinuxDetection.hpp"

#include "Tamboro/System/Capture/PipeWireCapture.hpp"

namespace plumi {

namespace {
LinuxSensorsConfig liveConfig(std::chrono::milliseconds firstBusAnswerWait) {
    LinuxSensorsConfig config;
    config.firstBusAnswerWait = firstBusAnswerWait;
    config.captureAvailable = pipeWireCaptureAvailable();
    config.backgroundQueries = true;
    return config;
}
}  // namespace

LinuxDetection::LinuxDetection(Clock clock, std::chrono::milliseconds firstBusAnswerWait)
    : LinuxDetection(std::move(clock), liveConfig(firstBusAnswerWait), pipeWireCaptureSource()) {}

LinuxDetection::LinuxDetection(Clock clock, LinuxSensorsConfig config, CaptureSource captureSource)
    : clock_(std::move(clock)),
      captureLog_(std::make_unique<CaptureLog>(std::move(captureSource), CaptureLog::Options{.now = clock_.wall})),
      sensors_(std::make_unique<LinuxSensors>(std::move(config), captureLog_.get())),
      detector_(std::make_unique<SmartPauseRules>(*sensors_, captureLog_.get())) {}

std::optional<SmartActivity> LinuxDetection::poll(const DetectorSettings& settings) {
    return detector_->poll(settings, clock_.now());
}

}  // namespace plumi
