#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Geometry.hpp"

namespace plumi {

// What a social cut is made from: a canvas, a run of scenes and the spoken
// words for the captions. Read only, never written.
struct SocialTimeline {
    struct Scene {
        std::string id;
        double start = 0;     // global seconds at which it becomes current
        double duration = 0;  // nominal length; it does not end the scene
        std::vector<double> cues;
    };
    struct Word {
        std::string text;
        double start = 0;
        double end = 0;
    };

    double width = 1080;
    double height = 1920;
    double fps = 30;
    double total = 0;
    std::string hook;
    std::vector<Scene> scenes;  // never empty once read
    std::vector<Word> words;

    // Every key required with its type, sizes, rate and length within sane
    // bounds, at least one scene and no negative duration; nothing otherwise,
    // with what is wrong and where in `why` when given.
    static std::optional<SocialTimeline> read(const std::filesystem::path& path, std::string* why = nullptr);
};

// The canvas every scene and caption is laid out on.
struct SocialLayout {
    platform::Size size;
    // A square canvas counts as landscape.
    bool portrait() const { return size.width < size.height; }
    // The portrait value or the landscape one.
    double pick(double portraitValue, double landscapeValue) const {
        return portrait() ? portraitValue : landscapeValue;
    }
};

}  // namespace plumi
