/*
 * Picks between an exact time, a lower bound and a reason for having neither, depending on what
 * the source can see.
 */
#include "Tamboro/System/Modes/KeyPressTime.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace plumi {

KeyPressTime keyPressTime(const platform::ActivitySource& source, const platform::ActivityReading& reading,
                          double listened) {
    if (!source.seesKeys()) {
        const std::string_view name = source.sourceName();
        if (name == "x11") return {std::nullopt, " (the X server has no XInput2 to tell key presses)"};
        if (name == "none") return {std::nullopt, " (no input source in this session)"};
        return {std::nullopt, " (a Wayland session tells no app of key presses)"};
    }
    // A non-finite value counts as no key press heard.
    if (std::isfinite(reading.secondsSinceKeyDown)) return {reading.secondsSinceKeyDown, ""};
    // Both are lower bounds, so the larger holds: idle 90 and listened 30 give 90.
    return {std::max(reading.idleSeconds, listened), " or more (no key press since the report began)"};
}

}  // namespace plumi
