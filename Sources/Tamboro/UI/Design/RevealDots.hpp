#pragma once

#include <string>

#include "Platform/View/View.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"

namespace plumi {

// Six dots, one per reveal step, filled for the steps a day's Plumi shows
// and hollow for the rest, optionally followed by the text of the next one.
struct RevealDots {
    PlumiDay day;
    bool showsNext = true;
    bool onDark = false;  // on the night surface of the break screen

    // "next: tiny paws", or "fully revealed".
    std::string nextText() const;
    // "2 of 6 revealed, next: tiny paws", or "fully revealed".
    std::string accessibilityLabel() const;

    platform::View view() const;
};

}  // namespace plumi
