#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace plumi {

// The promo video's script: scenes played end to end, each with its
// captions and timing cues.
struct VideoTimeline {
    struct Line {
        std::string text;
        double start = 0;  // seconds from the scene's start
    };
    struct Scene {
        std::string id;
        double duration = 0;
        std::vector<Line> lines;
        double lead = 0;   // kept for the tools that prepare a timeline
        double audio = 0;  // likewise
        std::vector<double> cues;
    };

    double fps = 30;
    std::vector<Scene> scenes;  // never empty once read

    // Every key required with its type, the rate and the total length within
    // sane bounds, at least one scene and no negative duration. Nothing
    // otherwise, with what is wrong and where in `why` when given.
    static std::optional<VideoTimeline> read(const std::filesystem::path& path, std::string* why = nullptr);
    // The sum of the durations, added in order.
    double total() const;
};

}  // namespace plumi
