/*
 * Turns a scene's clock and cue list into moments, counts and gestures. Everything is worked out
 * afresh from the arguments, so frames can be asked for in any order. helloThenSilly() builds on
 * staggeredStart() and hello() to give each day the gesture in force at t.
 */
#include "Tamboro/Tools/Stage/SceneBeats.hpp"

#include <algorithm>
#include <cmath>

#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "PlumiCore/Mascot/RevealStep.hpp"
#include "Tamboro/Tools/Props/PromoCurves.hpp"

namespace plumi::SceneBeats {

double cue(const std::vector<double>& cues, std::size_t index, double fallback) {
    return index < cues.size() ? cues[index] : fallback;
}

double staggeredPop(std::size_t index, double t, Stagger row, double length) {
    // The length divides, so it must not be zero.
    return promo::pop((t - row.at(index)) / length);
}

std::optional<double> staggeredStart(std::size_t index, double t, Stagger row) {
    const double at = row.at(index);
    if (at <= t) return at;
    return std::nullopt;
}

std::size_t passed(std::span<const double> times, double t) {
    return static_cast<std::size_t>(std::count_if(times.begin(), times.end(), [t](double p) { return p <= t; }));
}

bool near(std::span<const double> times, double t, double window) {
    return std::any_of(times.begin(), times.end(), [t, window](double p) { return std::abs(t - p) < window; });
}

PlumiGesture hello(const PlumiDay& day) {
    return day.shows(RevealStep::arms) ? greeting(day.traits.personality) : PlumiGesture::boop;
}

std::vector<std::optional<Gesture>> helloThenSilly(double t, const std::vector<PlumiDay>& days, Stagger hellos,
                                                   Stagger silly) {
    std::vector<std::optional<Gesture>> out(days.size());
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (const auto at = staggeredStart(i, t, hellos)) out[i] = Gesture{hello(days[i]), *at};
        // Written after the hello, so it replaces it once both have started. For i = 0 to 4 the
        // slots are 0, 2, 4, 1, 3; from the sixth day on they repeat.
        if (const auto at = staggeredStart((7 * i) % 5, t, silly)) {
            const std::vector<PlumiGesture>& deck = days[i].shows(RevealStep::arms) ? sillyGestures()
                                                                                    : sillyGesturesWithoutPaws();
            // With a deck of 7 the first three days take entries 3, 1 and 6.
            out[i] = Gesture{deck[(3 + 5 * i) % deck.size()], *at};
        }
    }
    return out;
}

}  // namespace plumi::SceneBeats
