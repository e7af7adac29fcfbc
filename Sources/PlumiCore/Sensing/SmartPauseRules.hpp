#pragma once

// Decides from what the computer is doing right now whether a break must wait
// and why. One pass reads every sensor in a fixed order (the app in front, the
// microphone, the camera, screen capture, the game in front, video), records
// all it saw in `status`, and returns the one activity that holds breaks back.

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Sensing/DetectorSettings.hpp"
#include "PlumiCore/Sensing/DetectorStatus.hpp"
#include "PlumiCore/Sensing/SmartPauseSensors.hpp"

namespace plumi {

class SmartPauseRules {
public:
    // `capture` may be null: then nothing names the capturing app.
    SmartPauseRules(SmartPauseSensors& sensors, const CaptureReading* capture);

    std::optional<SmartActivity> poll(const DetectorSettings& settings, Time now);
    // Brings only `status().dictating` up to date.
    void refreshDictation(const DetectorSettings& settings);

    const DetectorStatus& status() const { return status_; }
    // The current screen share is not to hold breaks; cleared by a pass that
    // knows no sharing capture is going on.
    bool ignoreCurrentCapture() const { return ignoreCurrentCapture_; }
    void setIgnoreCurrentCapture(bool ignore) { ignoreCurrentCapture_ = ignore; }

    // The game's display name when the process is a game, cached per process
    // and executable path.
    std::optional<std::string> gameName(std::int32_t pid);
    bool fillsAScreen(std::int32_t pid);
    // A capturer's display name by identifier.
    std::optional<std::string> captureName(const std::string& identifier);
    // The best guess at who captures the screen when the system does not say.
    std::optional<std::string> guessCaptureApp(const std::optional<FrontApp>& front,
                                               const std::optional<std::string>& micApp);

    static constexpr std::size_t gameCacheLimit = 64;
    std::size_t gameCacheSize() const { return gameCache_.size(); }

private:
    struct GameEntry {
        std::string executable;
        std::optional<std::string> game;
    };

    void readCapture(DetectorStatus& status, const std::optional<FrontApp>& front,
                     const std::optional<std::string>& micApp, Time now);
    bool isDictationApp(const AppRef& app, const DetectorSettings& settings) const;

    SmartPauseSensors& sensors_;
    const CaptureReading* capture_;
    DetectorStatus status_;
    bool ignoreCurrentCapture_ = false;
    std::unordered_map<std::int32_t, GameEntry> gameCache_;
};

}  // namespace plumi
