#pragma once

// The diagnosis's time since the last key press, as the input source the
// smart pause reads tells it.

#include <optional>
#include <string>

#include "Platform/Shell/ActivitySource.hpp"

namespace plumi {

struct KeyPressTime {
    // Nothing when the source cannot see key presses.
    std::optional<double> seconds;
    // Said after the value: why there is none, or that it is only a least.
    std::string note;
};

// From `reading`, read from `source` `listened` seconds after it was opened.
// A source hears only the keys pressed while it listens: when it heard none,
// the time is at least what it listened and the idle time.
KeyPressTime keyPressTime(const platform::ActivitySource& source, const platform::ActivityReading& reading,
                          double listened);

}  // namespace plumi
