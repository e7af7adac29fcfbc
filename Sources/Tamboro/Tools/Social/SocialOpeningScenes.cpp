/*
 * Builds the hook scene and the grow scene as stacks of layers, listed from back to front:
 * backdrop, confetti, mascot and, in the grow scene, a sticker. SocialBeats turns the scene second
 * and the cues into a beat, and the scenes only draw what that beat holds. Beats count in seconds
 * from the scene start, while confetti, reactions and clocks take absolute times, so `time.origin`
 * is added wherever one becomes the other.
 */
#include "Platform/View/Views.hpp"
#include "Tamboro/Plumi/PlumiClock.hpp"
#include "Tamboro/UI/BreakScreen/ConfettiBurst.hpp"
#include "Tamboro/Tools/Stage/SceneRamp.hpp"
#include "Tamboro/Tools/Props/Backdrops.hpp"
#include "Tamboro/Tools/Social/SocialBeats.hpp"
#include "Tamboro/Tools/Stage/SceneBeats.hpp"
#include "Tamboro/Tools/Social/SocialScenes.hpp"
#include "Tamboro/Tools/Social/SocialSticker.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {

using namespace platform;
using promo::pop;

namespace {
// Moves a gesture from scene seconds to absolute time: an origin of 100 and a gesture at 1.5 give
// a start of 101.5. Without a gesture there is no reaction.
std::optional<PlumiReaction> reactionAt(const std::optional<SceneBeats::Gesture>& g, Time origin) {
    if (!g) return std::nullopt;
    return PlumiReaction{.gesture = g->gesture, .started = origin + g->at};
}
}  // namespace

View socialHookScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout) {
    const double W = layout.size.width, t = time.t;
    const SocialBeats::Hook beat = SocialBeats::hook(t, time.cues);
    const double s = layout.pick(660, 430), burstY = layout.pick(840, 470);
    std::vector<View> layers{promo::PaperBackdrop{}.view(), ConfettiBurst{.start = time.origin, .big = true}
                                                                .view()
                                                                .frame(FrameSpec{1500.0, 1300.0})
                                                                .position(W / 2, burstY)};
    // Added on top of the first burst, which stays in the stack. The start comes from the cue and
    // not from `t`, so each newly built frame shows the same burst at a later age.
    if (beat.secondBurst)
        layers.push_back(ConfettiBurst{.start = time.origin + SceneBeats::cue(time.cues, 1, 3.0), .big = true}
                             .view()
                             .frame(FrameSpec{1500.0, 1300.0})
                             .position(W / 2, burstY));
    // Scaling about the bottom edge keeps the mascot's base in place while it stretches or
    // shrinks.
    layers.push_back(stagedMascot(cast.hero, PlumiMood::celebrate, reactionAt(beat.reaction, time.origin))
                         .frame(FrameSpec{s, s})
                         .scaleEffect(beat.scale, UnitPoint::bottom())
                         .position(W / 2, layout.pick(880, 550))
                         .id("social.hook.mascot"));
    return ZStack(std::move(layers));
}

View socialGrowScene(const SceneTime& time, const VideoCast& cast, const SocialLayout& layout) {
    const double W = layout.size.width, t = time.t;
    const SocialBeats::Grow beat = SocialBeats::grow(t, time.duration, time.cues);
    const double m = layout.pick(720, 500);
    std::vector<View> layers{promo::ChalkBackdrop{1}.view()};
    // The burst waits for the first reveal. The event second is part of the id, so each new event
    // gets a burst with an identity of its own: an event at 2.5 ends in "2.500000".
    if (beat.revealed > 0)
        layers.push_back(ConfettiBurst{.start = time.origin + beat.event, .big = true}
                             .view()
                             .frame(FrameSpec{1400.0, 1200.0})
                             .position(W / 2, layout.pick(840, 470))
                             .id("social.grow.burst." + std::to_string(beat.event)));
    // Works on a copy, because the cast is const and shared by the scenes. The revealed count
    // replaces the hero's rests, so the mascot is staged as if it had that many.
    PlumiDay day = cast.hero;
    day.rests = static_cast<std::int64_t>(beat.revealed);
    // The clock starts anew at each event: with an event at 2.0 and t = 2.3 it reads 0.3 s.
    layers.push_back(stagedMascot(day, beat.revealed > 0 ? PlumiMood::celebrate : PlumiMood::idle,
                                  reactionAt(beat.reaction, time.origin))
                         .frame(FrameSpec{m, m})
                         .scaleEffect(beat.scale, UnitPoint::bottom())
                         .environment(plumiClockKey, std::optional<PlumiClock>(PlumiClock{
                                                         .now = time.origin + t, .start = time.origin + beat.event}))
                         .position(W / 2, layout.pick(910, 510))
                         .id("social.grow.mascot"));
    if (beat.label) {
        // Makes the tilt change sides with each reveal: -3 degrees at 1, 3 degrees at 2, -3 again
        // at 3.
        const bool odd = beat.revealed % 2 == 1;
        // The pop begins 0.04 s after the event and runs for 0.35 s, so it ends 0.39 s after it.
        // The label in the id separates one sticker from the next.
        layers.push_back(SocialSticker{.text = *beat.label,
                                       .fill = beat.full ? Theme::mango() : Theme::soda(),
                                       .tilt = odd ? -3.0 : 3.0,
                                       .size = beat.full ? layout.pick(76, 62) : layout.pick(60, 50),
                                       .icon = std::nullopt,
                                       .chalk = true}
                             .view()
                             .scaleEffect(pop((t - (beat.event + 0.04)) / 0.35))
                             .position(W / 2, layout.pick(400, 120))
                             .id("social.grow.sticker." + *beat.label));
    }
    return darkRoles(ZStack(std::move(layers)));
}

}  // namespace plumi
