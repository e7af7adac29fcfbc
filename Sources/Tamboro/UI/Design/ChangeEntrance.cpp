/*
 * Turns the seconds since a shown value changed into an entrance. sinceChange keeps the last value
 * and the time of its change in the window's view state, and apply feeds the elapsed time to the
 * spring or the curve, whose progress drives both opacity and scale. duration chooses between the
 * two by the same test as progress, so the motion ends with the timing that drew it.
 */
#include "Tamboro/UI/Design/ChangeEntrance.hpp"

#include <algorithm>

#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewStateStore.hpp"

namespace plumi {

namespace {

struct Shown {
    int value = 0;
    std::optional<Time> changed;
};

}  // namespace

double ChangeEntrance::progress(double elapsed, bool reduceMotion) const {
    return reduceMotion || curveAlways ? reduced.value(elapsed) : spring.value(elapsed);
}

double ChangeEntrance::opacity(double elapsed, bool reduceMotion) const {
    // A spring can run past 1, which scale may show as a slight overshoot but an opacity cannot,
    // hence the clamp.
    return std::clamp(progress(elapsed, reduceMotion), 0.0, 1.0);
}

double ChangeEntrance::scale(double elapsed, bool reduceMotion) const {
    if (plainFade || reduceMotion) return 1;
    // From 0.9, progress 0 gives 0.9, 0.5 gives 0.95 and 1 gives full size.
    return fromScale + (1 - fromScale) * progress(elapsed, reduceMotion);
}

double ChangeEntrance::duration(bool reduceMotion) const {
    return reduceMotion || curveAlways ? reduced.duration : spring.settleTime();
}

platform::View ChangeEntrance::apply(platform::View content, std::optional<double> elapsed,
                                     const platform::Environment& env) const {
    const bool reduce = env[platform::reduceMotionKey];
    if (!elapsed || *elapsed >= duration(reduce)) return content;
    const Time now = platform::animationTimeOf(env);
    // Only the time left is asked for: 0.05 s into a 0.2 s curve, frames run until now + 0.15.
    return content.scaleEffect(scale(*elapsed, reduce), anchor)
        .opacity(opacity(*elapsed, reduce))
        .animatingUntil(now + (duration(reduce) - *elapsed));
}

std::optional<double> ChangeEntrance::sinceChange(const platform::Environment& env, const std::string& key, int shown) {
    platform::ViewStateStore* store = env[platform::viewStateKey];
    if (store == nullptr) return std::nullopt;
    const Time now = platform::animationTimeOf(env);
    Shown& kept = store->value<Shown>(key, [&] { return Shown{shown, std::nullopt}; });
    // A further change during an entrance starts the count again from this frame.
    if (kept.value != shown) kept = {shown, now};
    if (!kept.changed) return std::nullopt;
    return now - *kept.changed;
}

}  // namespace plumi
