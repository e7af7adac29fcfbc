#pragma once

// The settings a detection pass reads, with the defaults of the settings record.
// The detector reads only these fields and never changes them.

#include <string>
#include <vector>

namespace plumi {

struct DetectorSettings {
    bool smartPauseMeetings = true;
    bool meetingUsesMicrophone = true;
    bool meetingUsesCamera = false;
    bool smartPauseScreenSharing = true;
    bool smartPauseGames = true;
    bool smartPauseVideo = true;
    bool videoFrontmostOnly = true;
    std::vector<std::string> focusApps;
    std::vector<std::string> dictationApps{
        "com.anthropic.claudefordesktop", "com.openai.codex", "Wispr Flow", "superwhisper", "MacWhisper", "VoiceInk"};
    std::vector<std::string> videoExcludedApps{"com.apple.FinalCut", "com.blackmagic-design.DaVinciResolve",
                                               "com.spotify.client", "com.endel.endel"};
};

struct PlumiSettings;
DetectorSettings detectorSettings(const PlumiSettings& settings);

}  // namespace plumi
