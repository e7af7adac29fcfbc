#pragma once

// The facts a detection pass asks the platform for. The Linux backends answer
// them from PulseAudio, /proc, X11 and D-Bus; tests answer them from tables.
// Every query that fails answers "nothing found".

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Sensing/AppRef.hpp"
#include "PlumiCore/Sensing/GameDetection.hpp"

namespace plumi {

// The app in front.
struct FrontApp {
    std::int32_t pid = 0;
    std::optional<std::string> name;  // localized, unchanged
    std::optional<std::string> bundleID;
    friend bool operator==(const FrontApp&, const FrontApp&) = default;
};

// What the platform knows of a process as an application, for the game test.
struct ApplicationFacts {
    std::optional<std::string> bundleID;
    std::optional<std::string> localizedName;
    std::optional<std::string> bundlePath;  // the app's own bundle (on Linux its desktop entry)
    std::vector<std::string> categories;    // declared categories of its bundles
};

class SmartPauseSensors {
public:
    virtual ~SmartPauseSensors() = default;

    virtual std::optional<FrontApp> frontmostApp() = 0;
    // Processes recording audio input; nothing when the platform cannot say per process.
    virtual std::optional<std::vector<AppRef>> microphoneApps() = 0;
    virtual bool physicalMicrophoneRunning() = 0;
    virtual bool cameraInUse() = 0;

    // Whether the platform can tell that something watches the screen at all.
    virtual bool screenWatcherAvailable() = 0;
    // Whether something watches the screen now; nothing while that is unknown.
    virtual std::optional<bool> screenWatched() = 0;
    // Names of a capturer by its identifier: a running app's, then an installed app's.
    virtual std::optional<std::string> runningApplicationName(const std::string& bundleID) = 0;
    virtual std::optional<std::string> installedApplicationName(const std::string& bundleID) = 0;
    virtual std::vector<std::string> runningProcessNames() = 0;
    // Identifiers of the running applications, in the platform's order.
    virtual std::vector<std::string> runningApplicationIDs() = 0;

    virtual std::optional<std::string> executablePath(std::int32_t pid) = 0;
    virtual std::optional<std::string> processName(std::int32_t pid) = 0;
    virtual ApplicationFacts applicationFacts(std::int32_t pid, const std::string& executable) = 0;
    // Bounds of the process's visible windows (not below the desktop, not transparent).
    virtual std::vector<GameDetection::Rect> windowBounds(std::int32_t pid) = 0;
    virtual std::vector<GameDetection::Display> displays() = 0;
    // Processes that keep the display awake for playback, in the platform's order.
    virtual std::vector<AppRef> displaySleepHolders() = 0;
};

// Answers nothing found everywhere: for staged app models and developer modes,
// which never start sensors.
class NullSmartPauseSensors final : public SmartPauseSensors {
public:
    std::optional<FrontApp> frontmostApp() override { return std::nullopt; }
    std::optional<std::vector<AppRef>> microphoneApps() override { return std::vector<AppRef>{}; }
    bool physicalMicrophoneRunning() override { return false; }
    bool cameraInUse() override { return false; }
    bool screenWatcherAvailable() override { return false; }
    std::optional<bool> screenWatched() override { return false; }
    std::optional<std::string> runningApplicationName(const std::string&) override { return std::nullopt; }
    std::optional<std::string> installedApplicationName(const std::string&) override { return std::nullopt; }
    std::vector<std::string> runningProcessNames() override { return {}; }
    std::vector<std::string> runningApplicationIDs() override { return {}; }
    std::optional<std::string> executablePath(std::int32_t) override { return std::nullopt; }
    std::optional<std::string> processName(std::int32_t) override { return std::nullopt; }
    ApplicationFacts applicationFacts(std::int32_t, const std::string&) override { return {}; }
    std::vector<GameDetection::Rect> windowBounds(std::int32_t) override { return {}; }
    std::vector<GameDetection::Display> displays() override { return {}; }
    std::vector<AppRef> displaySleepHolders() override { return {}; }
};

// The capture-log reader as the detector reads it: each call takes the
// reader's lock by itself and returns a copy.
class CaptureReading {
public:
    virtual ~CaptureReading() = default;
    virtual std::optional<Time> settleUntil() const = 0;
    virtual std::optional<std::vector<std::string>> latest() const = 0;
};

}  // namespace plumi
