/*
 * Works out a frame's pose in two stages. The firm pose starts from the mood's animation, then the
 * let-go spring, the gaze and one reaction each overwrite parts of it, in that order. The full
 * pose then gathers the head tops of recent fixed time steps, from a cache where possible and
 * otherwise by building firm poses for those past instants, and adds the wobble they give.
 */
#include "Tamboro/Plumi/PlumiViewPose.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "Tamboro/Plumi/MoodAnimator.hpp"

namespace plumi {
namespace {

using Face = PlumiPose::Face;

// A damped 2.2 Hz wobble that dies out within 0.8 s.
double letGoWobble(double s) {
    if (s < 0 || s >= 0.8) return 0;
    // At s = 0 the result is 1, so the spring starts exactly where the pull ended. The linear
    // factor brings it to zero at 0.8, so the cutoff causes no jump; at 0.4 it is about 0.5 *
    // 0.135 * 0.73 = 0.05.
    return (1 - s / 0.8) * std::exp(-5 * s) * std::cos(2 * std::numbers::pi * 2.2 * s);
}

void applyReaction(PlumiPose& pose, const PlumiReaction& reaction, Time d, const PlumiViewFrame& frame) {
    const PlumiGesture g = reaction.gesture;
    const double p = (d - reaction.started) / duration(g);
    // Outside its course a reaction leaves the pose untouched. The negated test also turns away a
    // NaN progress.
    if (!(p >= 0 && p <= 1)) return;
    pose.gesture = g;
    // With reduced motion the gesture is held at its peak for its whole course instead of sweeping
    // through it.
    pose.progress = frame.reduceMotion ? peak(g) : p;
    switch (g) {
        case PlumiGesture::wave:
        case PlumiGesture::hop:
        case PlumiGesture::giggle:
        case PlumiGesture::spin: pose.face = Face::of(PlumiExpression::happy); break;
        case PlumiGesture::boop:
            pose.face = Face::of(PlumiExpression::surprised);
            // The heart's phase runs ahead of the gesture: it reaches 1 at p = 0.625 and stays
            // there.
            pose.heart = std::min(1.6 * p, 1.0);
            break;
        case PlumiGesture::dizzy: pose.face = Face::dizzy(); break;
        case PlumiGesture::okay: pose.face = Face::of(PlumiExpression::wink); break;
        case PlumiGesture::flop: pose.face = Face::of(PlumiExpression::surprised); break;
        default:
            // Closed or dizzy eyes stay; any other face gives way to the
            // personality's own.
            if (pose.face.kind == Face::Kind::expression)
                pose.face = Face::of(expression(frame.inputs.day.traits.personality));
            break;
    }
}

}  // namespace

bool PlumiViewFrame::followsPointer() const {
    const PlumiMood mood = inputs.mood;
    return !inputs.gaze && inputs.pokable && !clock &&
           (mood == PlumiMood::idle || mood == PlumiMood::peek || mood == PlumiMood::celebrate);
}

std::optional<JellyMemory::Look> PlumiViewFrame::fixedLook() const {
    if (!inputs.gaze) return std::nullopt;
    const PlumiPose::Vector g = *inputs.gaze;
    return JellyMemory::Look{g.dx, 0.8 * g.dy, 0.5 * g.dx};
}

JellyMemory::Doing PlumiViewFrame::doing() const {
    return JellyMemory::Doing{
        .mood = inputs.mood,
        .moodStart = moodStart,
        .poke = poke ? std::optional<Time>(poke->started) : std::nullopt,
        .reaction = inputs.reaction ? std::optional<Time>(inputs.reaction->started) : std::nullopt,
        .reactionGesture = inputs.reaction ? std::optional<PlumiGesture>(inputs.reaction->gesture) : std::nullopt,
        .letGo = letGo ? std::optional<Time>(letGo->at) : std::nullopt,
        .gazes = inputs.gaze.has_value(),
        .day = inputs.day,
        .calm = inputs.calm,
        .clockStart = clock ? std::optional<Time>(clock->start) : std::nullopt,
    };
}

JellyMemory::Look lookTowardPointer(const platform::Rect& viewOnScreen, platform::Point mouse) {
    // Views narrower than 60 points count as 60, so s is at least 150. At that s, a pointer 150
    // points to the right gives x = tanh(1), about 0.76.
    const double s = 2.5 * std::max(viewOnScreen.width, 60.0);
    const double dx = mouse.x - viewOnScreen.midX();
    const double dy = mouse.y - viewOnScreen.midY();
    // Screen y grows upwards: a pointer above the view turns the eyes up,
    // which is a negative lookY.
    return {std::tanh(dx / s), -0.8 * std::tanh(dy / s), 0.6 * std::tanh(dx / (2 * s))};
}

PlumiPose firmPose(const PlumiViewFrame& frame, Time d, const JellyMemory::Look& look, const PlumiJelly& jelly) {
    const PlumiViewInputs& in = frame.inputs;
    // Mood time must come from the fixed clock when there is one, or the pose would depend on when
    // the view first appeared.
    const Time start = frame.clock ? frame.clock->start : frame.moodStart;
    const PlumiPose a = PlumiAnimator::pose(in.mood, in.day, d.sinceReference, d - start, frame.reduceMotion, in.calm,
                                            jelly);
    PlumiPose pose = a;

    // While a new pull is under way, the mood's own pull must stand, so the old release is
    // ignored.
    if (frame.letGo && in.mood != PlumiMood::pulled && !frame.reduceMotion)
        pose.pull = frame.letGo->from * letGoWobble(d - frame.letGo->at);

    if (in.gaze) {
        pose.look = a.look + look.x;
        pose.lookY = look.y;
        pose.lean = look.lean;
        pose.turn = {0.5 * look.x, 0.5 * look.y};
    } else if (frame.followsPointer()) {
        pose.look = a.look + look.x;
        pose.lookY = look.y;
        pose.lean = look.lean;
        // Here the turn includes the mood's own glance, while a fixed gaze turns the body by the
        // given look alone.
        pose.turn = {0.5 * (a.look + look.x), 0.5 * look.y};
    }

    // The latest reaction plays; a poke wins a tie with the creator's.
    const PlumiReaction* chosen = frame.poke ? &*frame.poke : nullptr;
    if (in.reaction && (!chosen || in.reaction->started > chosen->started)) chosen = &*in.reaction;
    // Only the latest reaction is tried: once it ends, an earlier one is not resumed, even if its
    // own course is still running.
    if (chosen) applyReaction(pose, *chosen, d, frame);
    return pose;
}

PlumiPose framePose(const PlumiViewFrame& frame, Time d, const JellyMemory::Look& look, JellyMemory& memory,
                    const PlumiHeadTop& headTop, const JellyMemory* ahead) {
    const PlumiJelly& jelly = frame.reduceMotion ? PlumiJelly::stiff : PlumiJelly::plumi;
    PlumiPose firm = firmPose(frame, d, look, jelly);
    // Without give there is no wobble, so this returns before the memory is touched.
    if (jelly.give <= 0) return firm;

    const double t = d.sinceReference;
    memory.note(look, t);
    memory.keep(frame.doing());

    // Samples sit on whole multiples of the step, not at offsets from `d`, so successive frames
    // ask for the same k and can share cached head tops.
    const std::int64_t now = clampedInt64(std::floor(t / PlumiJelly::step));
    const std::int64_t n = jelly.samples();
    // The look ahead worked out the head tops of the steps it looked at, for
    // what the view was doing then and with the gaze held still.
    if (ahead && !(ahead->doing() == memory.doing())) ahead = nullptr;
    // Reused from frame to frame: frames ask for several poses each.
    thread_local std::vector<PlumiJelly::Vector> tops;
    tops.clear();
    tops.reserve(static_cast<std::size_t>(n));
    // Runs from the newest sample back to now - n + 1, so `tops` is ordered newest first.
    for (std::int64_t i = 0; i < n; ++i) {
        const std::int64_t k = now - i;
        if (auto cached = memory.top(k)) {
            tops.push_back(*cached);
            continue;
        }
        const double at = static_cast<double>(k) * PlumiJelly::step;
        const JellyMemory::Look gaze = memory.pointer(at);
        if (ahead) {
            if (auto seen = ahead->top(k); seen && ahead->pointer(at) == gaze) {
                memory.storeTop(k, *seen);
                tops.push_back(*seen);
                continue;
            }
        }
        // Past samples use the present frame's mood, poke and reaction, which is why cached tops
        // are tied to what `doing` reports. Any new input that moves the head top must be added
        // there too.
        const PlumiPose p = firmPose(frame, Time{at}, gaze, jelly);
        PlumiJelly::Vector v = headTop(p);
        // The lean's shift is added before storing, so cached tops already contain it and must not
        // have it added again.
        v.dx += jelly.lean * p.lean;
        memory.storeTop(k, v);
        tops.push_back(v);
    }
    if (memory.topCount() > plumiHeadTopCacheLimit) memory.forget(now - n);

    const PlumiJelly::Vector j = jelly.jiggle(tops);
    PlumiPose result = firm;
    // Sway is set afresh from the lean and the wobble, whereas sag adds the wobble to the firm
    // pose's own value.
    result.sway = firm.lean * jelly.lean + j.dx;
    result.sag = firm.sag + j.dy;
    return result;
}

}  // namespace plumi
