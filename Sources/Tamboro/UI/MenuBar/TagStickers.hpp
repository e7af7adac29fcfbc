#pragma once

#include <cstdint>
#include <string>

#include "Platform/View/View.hpp"
#include "Platform/View/ViewColor.hpp"

// The popover's and the welcome page's small stickers: a tilted label tag
// and the day-streak chip. They draw like the celebration's tag and chip.
namespace plumi::menubar {

struct StickerTag {
    std::string text;  // shown upper-cased
    platform::ViewColor fill;
    platform::ViewColor ink;
    platform::ViewColor outline;
    double tilt = 0;  // degrees, clockwise
    bool onDark = false;
    bool raised = false;
    bool keyline = false;
    std::string help;  // hover help; none when empty

    platform::View view() const;
};

struct StreakChip {
    std::int64_t days = 0;
    bool lit = false;  // today already counts
    bool large = false;

    std::string help() const;
    std::string accessibilityLabel() const;
    platform::View view() const;
};

}  // namespace plumi::menubar
