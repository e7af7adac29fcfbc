/*
 * Turns a scene's local time and its cue list into plain values: start times, scales, opacities,
 * positions and labels. Each scene takes its main moments from the cues, with a fixed time to fall
 * back on, and hangs the smaller moves on them by offsets, so shifting a cue shifts what depends
 * on it. Nothing is kept between calls, so a frame can be worked out for any time on its own.
 */
#include "Tamboro/Tools/Promo/PromoBeats.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "PlumiCore/Mascot/PlumiTraits.hpp"
#include "PlumiCore/Mascot/RevealStep.hpp"
#include "Tamboro/Tools/Stage/SceneRamp.hpp"

namespace plumi::PromoBeats {

using promo::pop;
using promo::ramp;
using promo::sceneRamp;
using promo::smoothstep;
using SceneBeats::cue;
using SceneBeats::Stagger;

Intro intro(double t, const std::vector<double>& cues) {
    Intro beat;
    beat.cut = cue(cues, 0, 2.0);
    // Starts at 3 h 12 min and gains 1700 seconds each second: at t = 2 it reads 14920 s, or
    // 4:08:40.
    beat.counter = 11520 + 1700 * t;
    // The counter group stays 0.05 s longer than its fade, so it's removed once it can't be seen.
    // The hero group starts at the cut, so the two overlap.
    beat.before = t < beat.cut + 0.4;
    beat.beforeOpacity = 1 - smoothstep(ramp(t, beat.cut, beat.cut + 0.35));
    beat.columnScale = 0.9 + 0.1 * pop((t - 0.05) / 0.4);
    beat.after = t >= beat.cut;
    beat.afterOpacity = smoothstep(ramp(t, beat.cut, beat.cut + 0.3));
    beat.confetti = t >= beat.cut + 0.4;
    beat.heroScale = pop((t - beat.cut) / 0.55);
    beat.wordmarkScale = pop((t - (beat.cut + 0.35)) / 0.55);
    return beat;
}

Flavors flavors(double t, const std::vector<double>& cues) {
    Flavors beat{.cut = cue(cues, 0, 6.5)};
    beat.teaserScale = pop((t - beat.cut) / 0.45);
    return beat;
}

double flavorCellScale(std::size_t index, double t) {
    return SceneBeats::staggeredPop(index, t, Stagger{.first = 0.25, .step = 0.06}, 0.55);
}

HeadsUp headsUp(double t, double duration) {
    HeadsUp beat;
    // A 6 s scene hands off at 3.4. The floor of 1.8 leaves room for the note and the zoom: the
    // zoom in ends at 1.15 and the zoom out then starts at 1.25.
    const double L = std::max(duration - 2.6, 1.8);
    beat.handOff = L;
    const double P = pop((t - 0.4) / 0.55), S = smoothstep(ramp(t, L - 0.3, L));
    // P brings the note in and S takes it out the same way: x is 1569 with both at 0, 869 with P
    // at 1, and 1569 again with both at 1.
    beat.noteX = 869 + 700 * ((1 - P) + S);
    beat.countdown = t >= L;
    beat.countdownScale = 1.6 * pop((t - L) / 0.35);
    // Shows 3 for the first 0.8 s, 2 until 1.6 s and then stays at 1. Before the hand-off it can
    // be above 3, but `countdown` is false then.
    beat.number = static_cast<int>(std::max(3.0 - std::trunc((t - L) / 0.8), 1.0));
    // The first zoom is back at 1 by L - 0.1 and the second starts at L, so the anchor changes
    // while the zoom is 1 and the picture doesn't jump.
    if (t < L - 0.05) {
        beat.zoom = 1 + 0.32 * smoothstep(ramp(t, 0.7, 1.15)) * (1 - smoothstep(ramp(t, L - 0.55, L - 0.1)));
        beat.anchor = {0.76, 0.2};
    } else {
        beat.zoom = 1 + 0.3 * smoothstep(ramp(t, L, L + 0.4));
        beat.anchor = {0.56, 0.64};
    }
    return beat;
}

double breakMascotCue(const std::vector<double>& cues) { return cues.empty() ? 3.3 : cues[0] - 1.2; }

Reveal reveal(double t, const std::vector<double>& cues) {
    Reveal beat;
    // Fallback beats run from 1.2 to 8.7, 1.5 s apart.
    for (std::size_t i = 0; i < beat.beats.size(); ++i)
        beat.beats[i] = cue(cues, i, 1.2 + 1.5 * static_cast<double>(i));
    beat.count = SceneBeats::passed(beat.beats, t);
    // The guard keeps `count - 1` from wrapping round before the first beat.
    beat.last = beat.count > 0 ? beat.beats[beat.count - 1] : 0;
    beat.fullyGrown = beat.count == 6 && t >= beat.last + 0.7;
    beat.fullyGrownScale = 2.2 * pop((t - beat.last - 0.7) / 0.4);
    // Until the first beat the mascot and sticker keep their default scales.
    if (beat.count > 0) {
        beat.mascotScale = 0.88 + 0.12 * pop((t - beat.last) / 0.45);
        beat.stickerScale = 1.6 * pop((t - beat.last - 0.1) / 0.4);
    }
    return beat;
}

// The trait word follows the day's own revealed count, the personality follows `count`, so the two
// must describe the same step.
std::string revealSticker(const PlumiDay& day, std::size_t count) {
    std::string label;
    switch (std::min<std::int64_t>(day.revealed(), 6)) {
        case 1: label = "eyes"; break;
        case 2: label = "expression"; break;
        case 3: label = "paws"; break;
        case 4: label = day.traits.cheeks == PlumiTraits::Cheeks::freckles ? "freckles" : "blush"; break;
        case 5:
            label = std::string(rawValue(day.traits.accessory));
            std::replace(label.begin(), label.end(), '-', ' ');
            break;
        case 6: label = std::string(rawValue(day.traits.keepsake)); break;
        default: break;
    }
    std::string text = "new \u00b7 " + label;
    if (count == static_cast<std::size_t>(RevealStep::arms)) {
        std::string personality(name(day.traits.personality));
        // `tolower` is only defined for unsigned char values and EOF, hence the cast.
        for (char& c : personality) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        text += " \u00b7 " + personality;
    }
    return text;
}

Nudges nudges(double t, const std::vector<double>& cues) {
    // The third fallback hangs on the second cue, so breath still follows posture by 0.45 s when
    // only posture is cued.
    const double c0 = cue(cues, 0, 2.5), c1 = cue(cues, 1, 3.2), c2 = cue(cues, 2, c1 + 0.45);
    // The row starts forming 0.4 s before posture, but no sooner than 0.25 s after the first cue:
    // with 2.5 and 3.2 it moves from 2.8 to 3.3.
    const double b = std::max(c0 + 0.25, c1 - 0.4);
    // A move whose start is not before its end is a jump at its start.
    return Nudges{
        .posture = c1, .breath = c2, .blink = std::max(c0 - 2.22, 0.2), .move = smoothstep(sceneRamp(t, b, c1 + 0.1))};
}

Poke poke(double t, const std::vector<double>& cues) {
    const double c = cue(cues, 0, 1.4);
    Poke beat{.times = {c, c + 0.8, c + 2.0, c + 2.7, c + 3.4}};
    beat.count = SceneBeats::passed(beat.times, t);
    // The pointer glides from (1500, 900) to (1110, 510) and arrives 0.1 s before the first poke;
    // the sway of up to 6 points starts with that poke.
    const double s = smoothstep(ramp(t, c - 0.9, c - 0.1));
    const double sway = beat.count >= 1 ? 6 * std::sin(7 * t) : 0;
    beat.pointer = {1500 - 390 * s + sway, 900 - 390 * s};
    // Measured from (960, 470), where the poke scene puts the mascot; `tanh` keeps both parts
    // between -1 and 1. A pointer at (1110, 510) gives about (0.46, 0.13).
    beat.gaze = {std::tanh((beat.pointer.x - 960) / 300), std::tanh((beat.pointer.y - 470) / 300)};
    beat.pressed = SceneBeats::near(beat.times, t, 0.1);
    return beat;
}

// `n` counts from 1. Every value outside 1 to 4 gets the dizzy label, 0 included, so ask only
// after a poke.
PokeLabel pokeLabel(std::size_t n, const PlumiDay& hero) {
    switch (n) {
        case 1: return {PlumiGesture::boop, "boop!", 0, -4};
        case 2: return {greeting(hero.traits.personality), "hi!!", 1, 4};
        case 3: return {PlumiGesture::giggle, "hehe", 2, -4};
        case 4: return {PlumiGesture::giggle, "hehehe", 2, 4};
        default: return {PlumiGesture::dizzy, "@_@", 3, -4};
    }
}

WeekCues weekCues(const std::vector<double>& cues) { return {cue(cues, 0, 3.4), cue(cues, 1, 5.0)}; }

std::vector<std::optional<Gesture>> weekReactions(double t, const WeekCues& cues, const std::vector<PlumiDay>& days) {
    return SceneBeats::helloThenSilly(t, days, Stagger{.first = cues.hi, .step = 0.16},
                                      Stagger{.first = cues.silly, .step = 0.13});
}

std::optional<ButtonPointer> buttonPointer(double c, double t) {
    if (!(c - 0.9 <= t && t < c + 0.6)) return std::nullopt;
    // Slides from (140, 98) to (20, 8) off the button's corner, arriving 0.1 s before the press.
    const double s = smoothstep(ramp(t, c - 0.9, c - 0.1));
    return ButtonPointer{.pressed = std::abs(t - c) < 0.12, .offset = {20 + 120 * (1 - s), 8 + 90 * (1 - s)}};
}

std::vector<std::optional<Gesture>> monthReactions(double t, const std::vector<double>& cues,
                                                   const std::vector<PlumiDay>& days) {
    const Stagger hellos{.first = cue(cues, 0, 1.4), .step = 0.07};
    // One entry for each day, in the same order; days whose turn hasn't come stay empty.
    std::vector<std::optional<Gesture>> out(days.size());
    for (std::size_t i = 0; i < days.size(); ++i)
        if (const auto at = SceneBeats::staggeredStart(i, t, hellos)) out[i] = Gesture{SceneBeats::hello(days[i]), *at};
    return out;
}

double monthZoom(double t, double duration) { return 1 + 0.04 * smoothstep(ramp(t, 0, duration)); }

Outro outro(double t) {
    return Outro{.wordmarkScale = pop((t - 0.6) / 0.55), .taglineOpacity = smoothstep(ramp(t, 1.1, 1.6))};
}

double outroCrewScale(std::size_t index, double t) {
    return SceneBeats::staggeredPop(index, t, Stagger{.first = 0.1, .step = 0.06}, 0.55);
}

// Crew member `index` pops in from 0.1 + 0.06 * index and hops from 0.4 + 0.12 * index, so the hop
// trails the pop by more along the row.
std::optional<double> outroCrewHop(std::size_t index, double t) {
    return SceneBeats::staggeredStart(index, t, Stagger{.first = 0.4, .step = 0.12});
}

}  // namespace plumi::PromoBeats
