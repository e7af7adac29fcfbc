#pragma once

#include "Platform/View/View.hpp"

namespace plumi {

// The menu-bar icon large and at its menu-bar size beside a "29m" timer, on
// a light and on a dark menu-bar strip, for the review stills. Reads no
// model: the awake mood with no sleepiness only.
struct MenuBarIconSheet {
    platform::View body() const;
    // One strip, light or dark.
    static platform::View strip(bool dark);

    static constexpr const char* timerText = "29m";
};

}  // namespace plumi
