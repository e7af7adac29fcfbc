#pragma once

#include <memory>

#include "Tamboro/App/Services/SmartPauseDetector.hpp"
#include "Tamboro/System/Sensing/LinuxDetection.hpp"

namespace plumi {

// The detection rules over the live sensors, with the capture reader's change
// notice moved onto the main loop before it reaches the model.
class LinuxSmartPauseDetector final : public app::SmartPauseDetector {
public:
    explicit LinuxSmartPauseDetector(Clock clock);
    explicit LinuxSmartPauseDetector(std::unique_ptr<LinuxDetection> detector);
    ~LinuxSmartPauseDetector() override;

    std::optional<SmartActivity> poll(const PlumiSettings& settings) override;
    void refreshDictation(const PlumiSettings& settings) override;
    const DetectorStatus& status() const override;
    bool ignoreCurrentCapture() const override;
    void setIgnoreCurrentCapture(bool ignore) override;
    void setCaptureChangeHandler(std::function<void()> handler) override;
    void startCaptureLog() override;
    void stopCaptureLog() override;
    std::optional<std::vector<std::string>> latestCapturers() const override;

    LinuxDetection& system() { return *detector_; }

private:
    struct Relay;
    std::unique_ptr<LinuxDetection> detector_;
    std::shared_ptr<Relay> relay_;
};

}  // namespace plumi
