#pragma once

#include <optional>
#include <string>

#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"

namespace plumi {

// The tilted sticker label of the social scenes, in a paper or a chalkboard
// look. Every measure is a fraction of the label's font size; it never wraps.
struct SocialSticker {
    std::string text;
    platform::ViewColor fill;
    double tilt = 0;  // degrees; negative turns counter-clockwise
    double size = 60;
    std::optional<std::string> icon;
    bool chalk = false;

    platform::View view() const;
};

}  // namespace plumi
