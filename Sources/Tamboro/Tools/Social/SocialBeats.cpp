/*
 * Works out what each social scene shows at a moment from the scene's local time, its cues and the
 * canvas shape. Each function starts from nothing and keeps no state between calls, so frames can
 * be computed in any order. Event times in the results, such as reaction starts and arrivals, stay
 * on the scene's local clock, and a caller that needs another clock must add the scene's origin.
 * Scenes with too few cues fall back on fixed times or times counted from the scene's end.
 */
#include "Tamboro/Tools/Social/SocialBeats.hpp"

#include <algorithm>
#include <cmath>

#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "PlumiCore/Mascot/RevealStep.hpp"
#include "Tamboro/Tools/Stage/SceneRamp.hpp"

namespace plumi::SocialBeats {

using promo::pop;
using promo::ramp;
using promo::sceneRamp;
using promo::smoothstep;
using SceneBeats::Stagger;

Hook hook(double t, const std::vector<double>& cues) {
    const double c0 = cue(cues, 0, 1.4), c1 = cue(cues, 1, 3.0);
    Hook beat;
    // The later cue is tested first, since a time past c1 is normally past c0 as well.
    if (t >= c1) beat.reaction = Gesture{PlumiGesture::hop, c1};
    else if (t >= c0) beat.reaction = Gesture{PlumiGesture::stretch, c0};
    beat.secondBurst = t >= c1;
    // The entrance counts from 0.1 s before the scene, so the first frame is already 0.1 / 0.45,
    // about 22%, of the way in.
    beat.scale = pop((t + 0.1) / 0.45) * (1 + 0.16 * pop((t - c1) / 0.4));
    return beat;
}

Grow grow(double t, double d, const std::vector<double>& cues) {
    std::vector<double> reveals;
    double finish = d - 1.7, full = d - 0.55;
    // With four or more cues, the first three are reveals, the fourth is the spin and a fifth, if
    // present, is the full time. With fewer, every cue is a reveal and the rest is counted from
    // the end: a 6 s scene spins at 4.3 and is full at 5.45.
    if (cues.size() >= 4) {
        reveals.assign(cues.begin(), cues.begin() + 3);
        finish = cues[3];
        full = cue(cues, 4, d - 0.55);
    } else {
        reveals = cues;
    }
    Grow beat;
    if (t >= finish + 0.686) beat.revealed = static_cast<std::size_t>(PlumiDay::revealStepCount);
    else beat.revealed = SceneBeats::passed(reveals, t);
    static const char* const labels[] = {"+ eyes", "+ a face", "+ tiny paws"};
    if (t >= full) {
        beat.event = full;
        beat.full = true;
        beat.label = "fully grown!";
    } else if (beat.revealed > 0) {
        // Without reveal cues the traits all come at the spin: the burst and
        // the pop count from there.
        beat.event = reveals.empty() ? finish : reveals[std::min(beat.revealed, reveals.size()) - 1];
        // Labels stop once the spin starts, before revealed jumps to the full step count; together
        // with the limit of 3 this keeps the index inside the array.
        if (t < finish && beat.revealed <= 3) beat.label = labels[beat.revealed - 1];
    }
    if (t >= finish) beat.reaction = Gesture{PlumiGesture::spin, finish};
    if (t >= full) beat.scale = 1 + 0.1 * pop((t - full) / 0.45);
    else if (beat.revealed > 0) beat.scale = 0.86 + 0.14 * pop((t - beat.event) / 0.4);
    return beat;
}

Window window(double t, const std::vector<double>& cues, bool portrait, double width) {
    Window beat;
    beat.arrival = cue(cues, 0, 1.5);
    // The cut comes 0.35 s ahead of its cue; a cue at 3.0 gives 2.65, the same as the fallback.
    beat.cut = cues.size() >= 2 ? cues[1] - 0.35 : 2.65;
    beat.windowShot = t >= beat.cut;
    const double rest = portrait ? 550 : width - 470;
    // The note slides in from up to 900 to the right of its resting place, setting off 0.25 s
    // before its arrival time.
    beat.noteX = rest + (1 - pop((t - (beat.arrival - 0.25)) / 0.5)) * 900;
    beat.windowScale = 0.94 + 0.06 * pop((t - beat.cut) / 0.4);
    return beat;
}

double flavorCellScale(std::size_t index, double t) {
    return SceneBeats::staggeredPop(index, t, Stagger{.first = 0.08, .step = 0.035}, 0.35);
}

Nudges nudges(double t, const std::vector<double>& cues) {
    Nudges beat{.arrivals = {cue(cues, 0, 0.7), cue(cues, 1, 1.1), cue(cues, 2, 1.6)}};
    beat.veil = smoothstep(ramp(t, beat.arrivals[0] - 0.08, beat.arrivals[0] + 0.15));
    return beat;
}

Poke poke(double t, const std::vector<double>& cues, double width, bool portrait) {
    Poke beat;
    // Four cues time the four pokes one by one. With fewer, just the first counts and the others
    // follow 0.4 s apart: 1.4, 1.8, 2.2 and 2.6 without any cue.
    if (cues.size() >= 4) {
        std::copy(cues.begin(), cues.begin() + 4, beat.times.begin());
    } else {
        const double c0 = cue(cues, 0, 1.4);
        for (std::size_t k = 0; k < 4; ++k) beat.times[k] = c0 + 0.4 * static_cast<double>(k);
    }
    const double c0 = beat.times[0];
    beat.count = SceneBeats::passed(beat.times, t);
    // U and V repeat the mascot's size and centre in socialPokeScene. Change both places together,
    // or the pointer and the gaze miss the mascot.
    const double cx = width / 2, U = portrait ? 720 : 520, V = portrait ? 910 : 510;
    const platform::Point from{cx + 0.9 * U, V + 0.8 * U}, to{cx + 0.3 * U, V + 0.12 * U};
    // A first poke at or before 0.05 s leaves no time to glide: the pointer
    // is simply there.
    const double k = smoothstep(sceneRamp(t, std::max(c0 - 0.7, 0.0), c0 - 0.05));
    beat.pointer = {from.x + (to.x - from.x) * k + (beat.count > 0 ? 5 * std::sin(9 * t) : 0),
                    from.y + (to.y - from.y) * k};
    // The tanh keeps the gaze within -1 and 1 however far the pointer is: 300 away gives about
    // 0.76.
    beat.gaze = {std::tanh((beat.pointer.x - cx) / 300), std::tanh((beat.pointer.y - V) / 300)};
    beat.pressed = SceneBeats::near(beat.times, t, 0.09);
    return beat;
}

PlumiGesture pokeGesture(std::size_t n, const PlumiDay& hero) {
    switch (n) {
        case 1: return PlumiGesture::boop;
        case 2: return greeting(hero.traits.personality);
        case 3: return PlumiGesture::giggle;
        // Poke 4 lands here, but so would 0, so callers must check that a poke has happened.
        default: return PlumiGesture::dizzy;
    }
}

std::vector<std::optional<Gesture>> weekReactions(double t, const std::vector<double>& cues,
                                                  const std::vector<PlumiDay>& days) {
    return SceneBeats::helloThenSilly(t, days, Stagger{.first = 0.15, .step = 0.1},
                                      Stagger{.first = cue(cues, 0, 2.5), .step = 0.1});
}

double weekPan(double t, double duration, bool portrait) {
    if (!portrait) return 0;
    // A scene of 0.1 s or less has no time to pan: it stands at the end.
    return (0.5 - smoothstep(sceneRamp(t, 0.1, duration))) * 1080;
}

Outro outro(double t, bool portrait) {
    // In landscape the wordmark waits until 0.35 s, after the crew has begun popping in at 0.05 s;
    // portrait draws no crew and starts at once.
    return Outro{.wordmarkScale = pop((t - (portrait ? 0.05 : 0.35)) / 0.55),
                 .lineOpacity = smoothstep(ramp(t, 0.7, 1.0))};
}

double outroCrewScale(std::size_t index, double t) {
    return SceneBeats::staggeredPop(index, t, Stagger{.first = 0.05, .step = 0.05}, 0.55);
}

std::optional<double> outroCrewHop(std::size_t index, double t) {
    return SceneBeats::staggeredStart(index, t, Stagger{.first = 0.25, .step = 0.09});
}

}  // namespace plumi::SocialBeats
