#pragma once

// The smart-pause sensors on Linux: PulseAudio for the microphone, /proc for
// the camera and processes, desktop entries for app identity, EWMH for the
// app in front and its windows, logind and the session manager for what
// keeps the display awake, and PipeWire (through the capture log) for screen
// capture.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "PlumiCore/Sensing/SmartPauseSensors.hpp"
#include "Tamboro/System/Audio/PulseRecorders.hpp"
#include "Tamboro/System/Bus/Inhibitors.hpp"
#include "Tamboro/System/Processes/DesktopEntries.hpp"
#include "Tamboro/System/Processes/LinuxApps.hpp"
#include "Tamboro/System/Processes/ProcFs.hpp"
#include "Tamboro/System/Sensing/BackgroundQuery.hpp"
#include "Tamboro/System/Sensing/CameraWatch.hpp"
#include "Tamboro/System/X11/X11Desktop.hpp"

namespace plumi {

struct LinuxSensorsConfig {
    std::filesystem::path procRoot = "/proc";
    std::filesystem::path devRoot = "/dev";
    bool usePulse = true;
    std::optional<std::string> pulseServer;  // the default server when empty
    bool useX11 = true;
    bool useBus = true;
    std::string systemBusAddress;   // the system bus when empty
    bool useSessionBus = true;      // the session manager's inhibitors
    bool captureAvailable = false;  // whether the platform can see screen capture at all
    std::optional<std::vector<std::filesystem::path>> applicationFolders;  // the session's when empty
    pid_t self = 0;                                                        // this process; getpid() when 0
    // Ask the sound server and the buses on threads of their own, so that a
    // server that is slow to answer never stalls the caller (the app does
    // this; the answers then lag one poll behind). The first questions are
    // asked when the sensors are made, so the first poll finds their answers.
    bool backgroundQueries = false;
    // How long the first questions to the buses may take: a one-off look
    // waits this long for the answers (later questions keep the short wait).
    std::chrono::milliseconds firstBusAnswerWait{Inhibitors::defaultTimeoutMs};
};

class LinuxSensors final : public SmartPauseSensors {
public:
    // `capture` (may be null) answers whether something watches the screen.
    LinuxSensors(LinuxSensorsConfig config, const CaptureReading* capture);
    ~LinuxSensors() override;

    std::optional<FrontApp> frontmostApp() override;
    std::optional<std::vector<AppRef>> microphoneApps() override;
    bool physicalMicrophoneRunning() override;
    bool cameraInUse() override;
    bool screenWatcherAvailable() override;
    std::optional<bool> screenWatched() override;
    std::optional<std::string> runningApplicationName(const std::string& id) override;
    std::optional<std::string> installedApplicationName(const std::string& id) override;
    std::vector<std::string> runningProcessNames() override;
    std::vector<std::string> runningApplicationIDs() override;
    std::optional<std::string> executablePath(std::int32_t pid) override;
    std::optional<std::string> processName(std::int32_t pid) override;
    ApplicationFacts applicationFacts(std::int32_t pid, const std::string& executable) override;
    std::vector<GameDetection::Rect> windowBounds(std::int32_t pid) override;
    std::vector<GameDetection::Display> displays() override;
    std::vector<AppRef> displaySleepHolders() override;

    // Which background questions have given a first answer, after waiting
    // for them at most `timeout` in all (a question not asked counts as
    // answered). A sound server that could not be reached is not there; one
    // that took the question and gave up on it did not answer; so did a
    // service whose call ran out of time.
    struct FirstAnswers {
        bool soundServer = true;
        bool soundServerThere = true;
        bool logind = true;
        bool sessionManager = true;
        bool keepAwake() const { return logind && sessionManager; }
    };
    FirstAnswers waitForFirstAnswers(std::chrono::duration<double> timeout);

    // Shared with the lock and sleep watcher (display sleep) and the diagnosis,
    // so the app keeps one connection for them all; every user asks from the
    // main loop (a connection serves one thread at a time).
    std::shared_ptr<X11Desktop> desktop() const { return desktop_; }

private:
    LinuxSensorsConfig config_;
    const CaptureReading* capture_;
    ProcFs proc_;
    DesktopEntries entries_;
    LinuxApps apps_;
    CameraWatch camera_;
    std::unique_ptr<PulseRecorders> pulse_;
    std::shared_ptr<X11Desktop> desktop_;
    std::unique_ptr<Inhibitors> inhibitors_;
    // After what they ask, so they stop first.
    std::unique_ptr<BackgroundQuery<std::optional<std::vector<AudioRecorder>>>> recordersQuery_;
    // One each, so that a slow one does not hold the other's answer back.
    using InhibitorsQuery = BackgroundQuery<std::optional<std::vector<IdleInhibitor>>>;
    std::unique_ptr<InhibitorsQuery> logindQuery_;
    std::unique_ptr<InhibitorsQuery> sessionManagerQuery_;
};

}  // namespace plumi
