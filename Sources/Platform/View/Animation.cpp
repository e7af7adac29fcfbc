/*
 * Moves a group of numbers towards a target over time and rebuilds a view from the numbers of the
 * moment. A track kept in the view state store remembers start, target and timing between builds,
 * so a node made anew each time can carry on a running motion. Each build retargets the track if
 * the target changed, reads the values for now and, while they still move, asks for another frame.
 */
#include "Platform/View/Animation.hpp"
#include "Platform/View/AnimationFrames.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewNode.hpp"
#include "Platform/View/ViewStateStore.hpp"

namespace plumi::platform {

// With a delay of 0.5 and a linear duration of 2, t = 1.5 gives (1.5 - 0.5) / 2 = 0.5. During the
// delay t is negative, which linear turns into 0.
double Animation::progress(double t) const {
    t -= delay;
    switch (kind) {
        case Kind::linear: {
            if (!(timing.duration > 0)) return t > 0 ? 1 : 0;
            double p = t / timing.duration;
            // Written as a negation so that NaN also ends up as 0.
            if (!(p > 0)) return 0;
            return p < 1 ? p : 1;
        }
        case Kind::curve: return timing.value(t);
        case Kind::spring: return dynamics.value(t);
    }
    return 1;
}

double Animation::length() const {
    double own = kind == Kind::spring ? dynamics.settleTime() : timing.duration;
    return delay + (own > 0 ? own : 0);
}

AnimatableParts AnimationTrack::presented(Time now) const {
    if (!animation) return to;
    double p = animation->progress(now - start);
    // Returns the exact target, free of rounding from the blend below. Progress is not clamped
    // here: a value above 1 carries the parts past the target.
    if (p == 1) return to;
    AnimatableParts out = to;
    for (std::size_t i = 0; i < to.count; ++i) out.values[i] = from.values[i] + (to.values[i] - from.values[i]) * p;
    return out;
}

bool AnimationTrack::moving(Time now) const { return animation && now - start < animation->length(); }

void AnimationTrack::retarget(const AnimatableParts& target, Time now, std::optional<Animation> how) {
    // Must run before the fields below change, since presented() reads them: an interrupted motion
    // goes on from where it is now. With a different number of parts there is nothing to blend, so
    // the new target shows at once.
    from = target.count == to.count ? presented(now) : target;
    to = target;
    start = now;
    animation = how;
}

namespace {

class AnimatedNode final : public MadeNode {
public:
    AnimatedNode(std::string key, AnimatableParts target, std::optional<Animation> animation,
                 std::function<View(const AnimatableParts&)> content, AnimationFrames frames)
        : key_(std::move(key)), target_(target), animation_(animation), content_(std::move(content)), frames_(frames) {}
    AnimatedNode(std::string key, AnimatableParts target, std::optional<Animation> animation,
                 std::function<View(const AnimatableParts&)> content)
        : AnimatedNode(std::move(key), target, animation, std::move(content), AnimationFrames{.liveStep = 0}) {}

    void build(LayoutNode& self, LayoutPass& pass) const override {
        AnimatableParts shown = target_;
        if (ViewStateStore* store = self.env[viewStateKey]) {
            const Time now = animationTimeOf(self.env);
            auto& track = store->value<AnimationTrack>(scopedId(self.env, key_) + "#animated",
                                                       [&] { return AnimationTrack::resting(target_); });
            // Only a changed target restarts the clock; doing it on each build would keep the
            // motion at its beginning.
            if (!(track.to == target_)) track.retarget(target_, now, animation_);
            // The max matters when the motion began after the grid instant: time before its start
            // would otherwise be negative.
            if (const auto step = liveStepAt(self.env[fixedClockKey].has_value(), now); step && track.moving(now)) {
                // Shown as at the grid instant this frame falls in, until the next.
                shown = track.presented(std::max(*step, track.start));
                // Waits just until the next grid instant: with a step of 0.5 and now at 10.2, the
                // instant is 10.0 and the wait 0.3.
                pass.requestFrames(*step + frames_.liveStep - now, self, *step);
            } else {
                shown = track.presented(now);
                if (track.moving(now)) pass.requestFrames(1.0 / 60, self);
            }
        }
        adopt(self, pass, content_ ? content_(shown) : View());
    }

    // Between two grid instants a stepping value shows what it showed.
    bool showsSameAt(const LayoutNode& self, const LaterFrame& later) const override {
        // Without stepping there is no instant to compare, so the answer is false and the node
        // counts as changed.
        const auto step = liveStepAt(later.fixedClock, later.time);
        return step && self.step && *step == *self.step;
    }

private:
    // The grid instant `now` falls in, for live frames that step.
    std::optional<Time> liveStepAt(bool fixedClock, Time now) const {
        // A fixed clock turns stepping off, so values are then taken at the exact time asked for.
        if (!(frames_.liveStep > 0) || fixedClock) return std::nullopt;
        const double steps = std::floor((now - Time{}) / frames_.liveStep);
        if (!std::isfinite(steps)) return std::nullopt;
        return Time{} + steps * frames_.liveStep;
    }

    std::string key_;
    AnimatableParts target_;
    std::optional<Animation> animation_;
    std::function<View(const AnimatableParts&)> content_;
    AnimationFrames frames_;
};

}  // namespace

View animatedParts(std::string key, const AnimatableParts& target, std::optional<Animation> animation,
                   std::function<View(const AnimatableParts&)> content) {
    return View(makeShared<AnimatedNode>(std::move(key), target, animation, std::move(content)));
}

View animatedParts(std::string key, const AnimatableParts& target, std::optional<Animation> animation,
                   std::function<View(const AnimatableParts&)> content, AnimationFrames frames) {
    return View(makeShared<AnimatedNode>(std::move(key), target, animation, std::move(content), frames));
}

}  // namespace plumi::platform
