#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Geometry.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"
#include "Tamboro/Tools/Stage/SceneBeats.hpp"

// What each social scene shows at its local time: pure functions of the
// scene clock, the cues and the canvas, so the views only draw them.
namespace plumi::SocialBeats {

using SceneBeats::cue;
using SceneBeats::Gesture;

struct Hook {
    std::optional<Gesture> reaction;  // stretch at c0, then hop at c1
    bool secondBurst = false;         // from c1 on
    double scale = 1;                 // entrance pop times the growth at c1
};
Hook hook(double t, const std::vector<double>& cues);

struct Grow {
    std::size_t revealed = 0;  // traits shown
    double event = 0;          // the latest reveal or the full time: the burst's start
    std::optional<std::string> label;
    bool full = false;  // "fully grown!"
    std::optional<Gesture> reaction;
    double scale = 1;
};
Grow grow(double t, double duration, const std::vector<double>& cues);

struct Window {
    double arrival = 1.5;
    double cut = 2.65;
    bool windowShot = false;
    double noteX = 0;        // the note's unscaled left edge
    double windowScale = 1;  // the break window's pop
};
Window window(double t, const std::vector<double>& cues, bool portrait, double width);

// Cell i of the flavour grid: pops in 35 ms after the one before from 0.08 s.
double flavorCellScale(std::size_t index, double t);

struct Nudges {
    std::array<double, 3> arrivals{};
    double veil = 0;
};
Nudges nudges(double t, const std::vector<double>& cues);

struct Poke {
    std::array<double, 4> times{};
    std::size_t count = 0;  // pokes at or before t
    platform::Point pointer;
    bool pressed = false;
    platform::Point gaze;  // each part in -1 ... 1
};
Poke poke(double t, const std::vector<double>& cues, double width, bool portrait);
// The answer to poke n (1 ... 4): gesture, sticker text.
PlumiGesture pokeGesture(std::size_t n, const PlumiDay& hero);

// Each present day's gesture: hello 0.1 s apart from 0.15 s, silly waves from
// the first cue (2.5 s).
std::vector<std::optional<Gesture>> weekReactions(double t, const std::vector<double>& cues,
                                                  const std::vector<PlumiDay>& days);
// The collage's sideways offset: 540 right to 540 left over the scene in
// portrait, none in landscape.
double weekPan(double t, double duration, bool portrait);

struct Outro {
    double wordmarkScale = 1;
    double lineOpacity = 0;
};
Outro outro(double t, bool portrait);
double outroCrewScale(std::size_t index, double t);
std::optional<double> outroCrewHop(std::size_t index, double t);

}  // namespace plumi::SocialBeats
