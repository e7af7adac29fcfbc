#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"

// The timing pieces the staged videos' beats are built from: pure functions
// of a scene's clock and cues. Each video keeps its own beats and numbers.
namespace plumi::SceneBeats {

// The cue at `index`, or the fallback when the list is shorter.
double cue(const std::vector<double>& cues, std::size_t index, double fallback);

// A gesture and the scene-local second it starts at.
struct Gesture {
    PlumiGesture gesture = PlumiGesture::still;
    double at = 0;
    friend bool operator==(const Gesture&, const Gesture&) = default;
};

// A row of moments: item i's comes `step` seconds after the one before,
// the first at `first`.
struct Stagger {
    double first = 0;
    double step = 0;
    double at(std::size_t index) const { return first + step * static_cast<double>(index); }
};

// Item `index` of a staggered row popping in, each over `length` seconds.
double staggeredPop(std::size_t index, double t, Stagger row, double length);
// Item `index`'s moment once `t` has reached it.
std::optional<double> staggeredStart(std::size_t index, double t, Stagger row);

// How many of `times` are at or before `t`.
std::size_t passed(std::span<const double> times, double t);
// Whether `t` lies less than `window` seconds from one of `times`.
bool near(std::span<const double> times, double t, double window);

// How a day's mascot says hello: its personality's greeting once it has
// paws, else a boop.
PlumiGesture hello(const PlumiDay& day);
// Each present day's gesture at `t`: hello on the `hellos` row, then a silly
// one from its deck on the `silly` row, the days shuffled over five slots.
std::vector<std::optional<Gesture>> helloThenSilly(double t, const std::vector<PlumiDay>& days, Stagger hellos,
                                                   Stagger silly);

}  // namespace plumi::SceneBeats
