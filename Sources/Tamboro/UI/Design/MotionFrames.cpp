/*
 * Picks the time the content is drawn at whenever the environment is read: a fixed clock's, the
 * frame's while the motion runs, or none at rest.
 */
#include "Tamboro/UI/Design/MotionFrames.hpp"

#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"

namespace plumi {

platform::View motionFrames(Time until, std::function<platform::View(std::optional<Time>)> content) {
    return platform::EnvironmentReader([until, content](const platform::Environment& env) {
        // Calling an empty std::function would throw, so it draws an empty view instead.
        if (!content) return platform::View();
        if (const auto& clock = env[platform::fixedClockKey]) return content(clock->now);
        const Time now = env[platform::frameTimeKey];
        if (now < until) return content(now).animatingUntil(until);
        return content(std::nullopt);
    });
}

}  // namespace plumi
