#pragma once

// The Linux backends in the shape the app model asks for.

#include <memory>

#include "Tamboro/App/Services/KeepAwake.hpp"
#include "Tamboro/App/Services/SmartPauseDetector.hpp"
#include "Tamboro/App/Services/SoundPlayer.hpp"
#include "Tamboro/System/Sensing/SystemSmartPauseDetector.hpp"
#include "Tamboro/System/Sound/SoundPlayer.hpp"

namespace plumi {

// The detection rules over the live sensors, with the capture reader's change
// notice moved onto the main loop before it reaches the model.
class LinuxSmartPauseDetector final : public app::SmartPauseDetector {
public:
    LinuxSmartPauseDetector();
    explicit LinuxSmartPauseDetector(std::unique_ptr<SystemSmartPauseDetector> detector);
    ~LinuxSmartPauseDetector() override;

    std::optional<SmartActivity> poll(const PlumiSettings& settings) override;
    void refreshDictation(const PlumiSettings& settings) override;
    const app::DetectorStatus& status() const override;
    bool ignoreCurrentCapture() const override;
    void setIgnoreCurrentCapture(bool ignore) override;
    void setCaptureChangeHandler(std::function<void()> handler) override;
    void startCaptureLog() override;
    void stopCaptureLog() override;

    SystemSmartPauseDetector& system() { return *detector_; }

private:
    struct Relay;
    std::unique_ptr<SystemSmartPauseDetector> detector_;
    std::shared_ptr<Relay> relay_;
};

// The synthesised cues through the sound server.
class LinuxSoundPlayer final : public app::SoundPlayer {
public:
    LinuxSoundPlayer() = default;
    explicit LinuxSoundPlayer(std::unique_ptr<plumi::SoundPlayer> player) : player_(std::move(player)) {}
    void play(Cue cue, double volume) override { player_->play(cue, volume); }

private:
    std::unique_ptr<plumi::SoundPlayer> player_ = std::make_unique<plumi::SoundPlayer>();
};

// logind idle inhibitors, one per hold.
class LogindKeepAwake final : public app::KeepAwake {
public:
    LogindKeepAwake();
    ~LogindKeepAwake() override;
    std::uint32_t hold(const std::string& name) override;
    void release(std::uint32_t id) override;

private:
    struct Holds;
    std::unique_ptr<Holds> holds_;
};

}  // namespace plumi
