#pragma once

// The smart-pause detector as the app model owns it: the detection rules over
// the Linux sensors, and the capture-log reader that names who captures the
// screen. The owner starts the reader when its tick starts and stops it at quit.

#include <memory>
#include <optional>

#include "PlumiCore/Foundation/Clock.hpp"
#include "PlumiCore/Sensing/SmartPauseRules.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "Tamboro/System/Capture/CaptureLog.hpp"
#include "Tamboro/System/Sensing/LinuxSensors.hpp"

namespace plumi {

class LinuxDetection {
public:
    // The live sensors and the PipeWire capture source. Polls and the
    // capture log's stamps read `clock`. A one-off look lets the first
    // questions to the buses take up to `firstBusAnswerWait`.
    explicit LinuxDetection(Clock clock,
                            std::chrono::milliseconds firstBusAnswerWait = LinuxSensorsConfig{}.firstBusAnswerWait);
    LinuxDetection(Clock clock, LinuxSensorsConfig config, CaptureSource captureSource);

    // One pass at the current time.
    std::optional<SmartActivity> poll(const DetectorSettings& settings);
    std::optional<SmartActivity> poll(const PlumiSettings& settings) { return poll(detectorSettings(settings)); }
    void refreshDictation(const DetectorSettings& settings) { detector_->refreshDictation(settings); }
    void refreshDictation(const PlumiSettings& settings) { refreshDictation(detectorSettings(settings)); }
    const DetectorStatus& status() const { return detector_->status(); }
    bool ignoreCurrentCapture() const { return detector_->ignoreCurrentCapture(); }
    void setIgnoreCurrentCapture(bool ignore) { detector_->setIgnoreCurrentCapture(ignore); }

    CaptureLog& captureLog() { return *captureLog_; }
    LinuxSensors& sensors() { return *sensors_; }
    SmartPauseRules& rules() { return *detector_; }

private:
    Clock clock_;
    std::unique_ptr<CaptureLog> captureLog_;
    std::unique_ptr<LinuxSensors> sensors_;
    std::unique_ptr<SmartPauseRules> detector_;
};

}  // namespace plumi
