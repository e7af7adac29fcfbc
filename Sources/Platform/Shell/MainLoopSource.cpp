/*
 * Rounds up to whole milliseconds, so a timeout is not set shorter than asked: 0.0015 s gives 2,
 * and 0 gives 0.
 */
#include "Platform/Shell/MainLoopSource.hpp"

#include <cmath>
#include <limits>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi::platform {

guint timeoutMilliseconds(double seconds) {
    if (std::isnan(seconds) || seconds <= 0) return 0;
    const std::int64_t ms = clampedInt64(std::ceil(seconds * 1000.0), 0);
    constexpr std::int64_t longest = std::numeric_limits<guint>::max();
    return static_cast<guint>(ms > longest ? longest : ms);
}

}  // namespace plumi::platform
