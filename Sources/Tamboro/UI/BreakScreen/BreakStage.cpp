#include "Tamboro/UI/BreakScreen/BreakStage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"
#include "Tamboro/UI/Design/MotionFrames.hpp"

namespace plumi {
namespace {

constexpr Time distantPast{-1e12};
constexpr Time distantFuture{1e12};

// Fade-out of the mascot and the rows.
constexpr Motion::Curve curveA{0.2, 0.25, 0.1, 0.25, 1.0};
// Fade-out of the background, 0.07 s after the rest.
constexpr Motion::Curve curveB{0.3, 0.4, 0.0, 1.0, 1.0};
// Fade-in of the background.
constexpr Motion::Curve curveC{0.6, 0.3, 0.0, 0.2, 1.0};
// Rows with reduce motion, and with normal motion.
constexpr Motion::Curve curveD{0.2, 0.25, 0.1, 0.25, 1.0};
constexpr Motion::Curve curveE{0.4, 0.2, 0.0, 0.0, 1.0};
constexpr Motion::Spring plumiSpring{0.34, 0.48};

}  // namespace

void BreakStage::leave(const std::optional<BreakScreenPhase>& showing, Time at) {
    if (leftAt_.get()) return;
    lastPhase_.set(showing);
    leftAt_.set(at);
}

std::optional<double> BreakStage::GroundAlone::stepsTo(Time t) const {
    return platform::timelineStepsTo({.minimumInterval = length, .steppedFrom = from}, t);
}

bool BreakStage::GroundAlone::contains(Time t) const { return stepsTo(t) == 0.0; }

int BreakStage::GroundAlone::stepsAlike(Time step) const {
    const double index = stepsTo(step).value_or(0.0);
    if (index < 0) return static_cast<int>(std::clamp(-index, 1.0, 1e6));
    if (index == 0) return 1;
    // Past the span nothing changes until the stage does, which makes the
    // view again: a minute ahead is looked at again then.
    return static_cast<int>(std::ceil(60 / length));
}

std::optional<BreakStage::GroundAlone> BreakStage::groundAlone(bool reduceMotion) const {
    if (const auto& left = leftAt_.get()) {
        // Every other part is gone once its fade-out is over.
        const double gone = curveA.duration;
        return GroundAlone{.from = *left + gone, .length = exitDuration - gone};
    }
    if (!shownAt_) return std::nullopt;
    const double first = std::min(delay(BreakPart::plumi(), reduceMotion), delay(BreakPart::words(0), reduceMotion));
    return GroundAlone{.from = *shownAt_, .length = first};
}

double BreakStage::delay(BreakPart part, bool reduceMotion) {
    switch (part.kind) {
        case BreakPart::Kind::ground: return 0;
        case BreakPart::Kind::plumi: return reduceMotion ? 0.07 : 0.3;
        case BreakPart::Kind::words: {
            const double normal = 0.33 + 0.07 * part.row;
            return reduceMotion ? std::min(normal, 0.07) : normal;
        }
    }
    return 0;
}

Time BreakStage::movingUntil(BreakPart part, bool reduceMotion) const {
    if (leftAt_.get()) return *leftAt_.get() + exitDuration;
    if (shownAt_) return *shownAt_ + delay(part, reduceMotion) + 0.6;
    return distantPast;
}

BreakPartLook BreakStage::look(BreakPart part, Time t, bool reduceMotion) const {
    const double since = shownAt_ ? t - *shownAt_ : std::numeric_limits<double>::infinity();
    const double left = leftAt_.get() ? t - *leftAt_.get() : 0;
    const double delay = BreakStage::delay(part, reduceMotion);
    double fadeOut = 1;
    double groundOut = 1;
    if (leftAt_.get()) {
        fadeOut = 1 - curveA.value(left);
        groundOut = 1 - curveB.value(left - 0.07);
    }
    BreakPartLook look;
    switch (part.kind) {
        case BreakPart::Kind::ground: look.opacity = groundOut * curveC.value(since); break;
        case BreakPart::Kind::plumi:
            look.scale = reduceMotion ? 1 : 0.8 + 0.2 * plumiSpring.value(since - delay);
            look.opacity = std::clamp((since - delay) / 0.05, 0.0, 1.0) * fadeOut;
            break;
        case BreakPart::Kind::words: {
            const double p = reduceMotion ? curveD.value(since - delay) : curveE.value(since - delay);
            look.offsetY = reduceMotion ? 0 : 8 * (1 - p);
            look.opacity = p * fadeOut;
            break;
        }
    }
    return look;
}

platform::View breakEntrance(const platform::View& view, BreakPart part, std::shared_ptr<const BreakStage> s) {
    return platform::EnvironmentReader([view, part, s](const platform::Environment& env) {
        const bool reduceMotion = env[platform::reduceMotionKey];
        return motionFrames(s->movingUntil(part, reduceMotion), [view, part, s, reduceMotion](std::optional<Time> t) {
            const BreakPartLook look = s->look(part, t.value_or(distantFuture), reduceMotion);
            platform::View out = view;
            if (look.scale != 1) out = out.scaleEffect(look.scale, platform::UnitPoint::bottom());
            if (look.offsetY != 0) out = out.offset(0, look.offsetY);
            return out.opacity(look.opacity);
        });
    });
}

platform::View breakGround(const platform::View& ground, std::shared_ptr<const BreakStage> s) {
    return platform::EnvironmentReader([ground, s](const platform::Environment& env) {
        const platform::View fading = breakEntrance(ground, BreakPart::ground(), s);
        const auto alone = env[windowFadesGroundKey] && !env[platform::fixedClockKey]
                               ? s->groundAlone(env[platform::reduceMotionKey])
                               : std::nullopt;
        if (!alone) return fading;
        // Made again only where the span begins and ends: in it the ground
        // is drawn whole and nothing of it moves, the window fading instead.
        // Each step after it would make the whole screen's ground again, and
        // with it a redraw of every pixel, for the same picture.
        return platform::View(platform::TimelineView(
            {.minimumInterval = alone->length,
             .steppedFrom = alone->from,
             .stepsUnchanged = [alone = *alone](Time step) { return alone.stepsAlike(step); },
             .unchangedExactly = true},
            [ground, fading, alone = *alone](Time step) { return alone.contains(step) ? ground : fading; }));
    });
}

}  // namespace plumi
