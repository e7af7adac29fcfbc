#pragma once

#include <functional>
#include <optional>
#include <string>

#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// The on/off switch: a 40 by 24 capsule track with a 14-point knob whose
// centre sits 12 from the edge it is aligned to (trailing when on). A click
// flips the flag at once; the knob slides and the colours cross-fade on a
// spring (response 0.3 s, damping 0.86). It shows no text of its own.
platform::View stickerSwitch(std::string id, bool isOn, std::function<void(bool)> onChange);

// What assistive technologies read as its value.
const char* switchAccessibilityValue(bool isOn);

// Where the knob stands, 0 at the leading edge to 1 at the trailing one, a
// spring's way after a flip at `flipped` (instantly settled without one).
double switchKnobPosition(bool isOn, std::optional<Time> flipped, Time now);

}  // namespace plumi
