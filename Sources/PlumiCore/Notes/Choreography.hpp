#pragma once

// The timing of the three nudge cards (blink, posture, breath) and the pure
// functions that turn the seconds since a card appeared into what it draws:
// how far the eyelids are shut, how full the breathing tide is, how far the
// posture card hangs and leans, and when each follow-along step is done.

#include <map>
#include <string>
#include <vector>

namespace plumi::Choreography {

inline constexpr double peekHello = 0.25;

inline constexpr double blinkLead = 1.0;
inline constexpr double blinkEvery = 1.1;
inline constexpr int blinks = 3;
inline constexpr double blinkClose = 0.12;
inline constexpr double blinkShutFor = 0.12;  // "blinkShut" in the published table
inline constexpr double blinkOpen = 0.26;
inline constexpr double blinkCheck = 0.15;

inline constexpr double stepLead = 0.7;
inline constexpr double stepEvery = 1.3;
inline constexpr double sitUpLead = 0.1;
inline constexpr double sitUpRise = 0.5;

inline constexpr double breathLead = 2;
inline constexpr double breathIn = 4;
inline constexpr double breathOut = 6;
inline constexpr double breathEvery = breathIn + breathOut;
inline constexpr int breaths = 3;

inline constexpr double hangFrom = -60;
inline constexpr double hangResponse = 0.6;
inline constexpr double hangDamping = 0.45;
inline constexpr double swingEvery = 1.05;
inline constexpr double swingTilt = 4;

// Drop (points, positive is lower) and tilt (degrees) after the fall and after
// each of the three sit-ups.
const std::vector<double>& hangDrops();
const std::vector<double>& hangTilts();

// The whole follow-alongs, computed as written: 1.0 + 3 x 1.1 is
// 4.300000000000001, and 2 + 3 x 10 is 32.
inline const double blinkLength = blinkLead + blinks * blinkEvery;
inline const double breathLength = breathLead + breaths * breathEvery;

// Eyelid closure, 0 open to 1 shut, `t` seconds after the card appeared.
double blinkShut(double t);
// Tide level, 0 empty to 1 full.
double breathFill(double t);

struct Hang {
    double drop = 0;
    double tilt = 0;
};
// The posture card's vertical offset and rotation.
Hang hang(double t);

// The level reached at `t` by a value that climbs through `levels`, one level
// per posture step, each change a short rise with a little overshoot. An
// empty list gives 0.
double sitUp(const std::vector<double>& levels, double t);

// When posture step `step` (0-based) is done: 2.0, 3.3, 4.6000000000000005.
double stepDone(int step);
// When blink `blink` (0-based) gets its done mark: 1.15, 2.25, 3.35.
double blinkDone(int blink);

// The published tables: 21 named numbers, and the two level lists.
const std::map<std::string, double>& web();
const std::map<std::string, std::vector<double>>& webLevels();

}  // namespace plumi::Choreography
