#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plumi {

// What the smart-pause detector saw at its last look. The default value is
// the empty status: nothing in use, nothing captured, nothing ignored.
struct DetectorStatus {
    // Who looks at the screen: a sharing app, an assistant that only watches,
    // or a remote-control tool.
    enum class CaptureKind { share, agent, remote };

    // A capturer that does not count as sharing the screen.
    struct NotSharing {
        std::string app;
        CaptureKind kind = CaptureKind::agent;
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
