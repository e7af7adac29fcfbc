#pragma once

// What the smart-pause detector saw at its last pass; the menu and the
// settings window read it.

#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Sensing/CaptureAttribution.hpp"

namespace plumi {

struct DetectorStatus {
    // A capturer that looks at or remote-controls the screen without sharing it.
    struct NotSharing {
        std::string app;  // display name, else the identifier
        CaptureAttribution::Kind kind = CaptureAttribution::Kind::agent;
        friend bool operator==(const NotSharing&, const NotSharing&) = default;
    };

    bool microphoneInUse = false;
    std::vector<std::string> microphoneApps;
    bool dictating = false;
    bool cameraInUse = false;
    std::optional<std::string> meetingApp;
    bool screenCaptured = false;
    std::optional<std::string> captureApp;
    std::optional<NotSharing> captureNotSharing;
    bool captureDetectionAvailable = false;
    bool captureIgnored = false;
    std::optional<std::string> videoApp;
    bool videoAppIsFrontmost = false;
    std::optional<std::string> gameApp;
    bool gameFillsScreen = false;
    std::optional<std::string> frontmostName;
    std::optional<std::string> frontmostBundleID;

    friend bool operator==(const DetectorStatus&, const DetectorStatus&) = default;
};

}  // namespace plumi
