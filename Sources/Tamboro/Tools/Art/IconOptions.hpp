#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Color.hpp"

// Candidate app-icon designs: a simplified mascot drawn from its own vector
// geometry on a coloured rounded square, peeking up, winking or whole with a
// sprout.
namespace plumi::SpriteSheet {

struct IconConcept {
    enum class Pose { peek, wink, sprout };

    platform::Color background;
    Pose pose = Pose::peek;
    bool cheeks = true;

    // Draws in a 1024-unit design square scaled by the shorter side, from the
    // top-left corner.
    void draw(platform::Canvas& canvas, platform::Size size) const;
};

struct IconOption {
    std::string name;
    IconConcept concept_;
};

const std::vector<IconOption>& iconOptions();
// Point sizes of each option; each picture has two pixels per point.
inline constexpr int iconOptionSizes[] = {512, 64, 32, 16};

// Writes every option at every size into `folder` and prints one line;
// 1 when a picture could not be written.
int exportIconOptions(const std::filesystem::path& folder, std::ostream* out = nullptr, std::ostream* err = nullptr);

}  // namespace plumi::SpriteSheet
