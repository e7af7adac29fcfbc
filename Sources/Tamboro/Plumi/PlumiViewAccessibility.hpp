#pragma once

#include <string>

#include "PlumiCore/Mascot/PlumiDay.hpp"

namespace plumi {

// The spoken name of a day's creature: "Black Sesame Plumi, shy, 3 of 6
// revealed". The personality is left out until the paws show.
std::string accessibilityName(const PlumiDay& day);

// What assistive technologies are told about a mascot view: one element
// with the creature's name; a pokable one is a button with a hint.
struct PlumiAccessibility {
    std::string label;
    std::string hint;
    bool isButton = false;

    friend bool operator==(const PlumiAccessibility&, const PlumiAccessibility&) = default;
};

PlumiAccessibility plumiAccessibility(const PlumiDay& day, bool pokable);

}  // namespace plumi
