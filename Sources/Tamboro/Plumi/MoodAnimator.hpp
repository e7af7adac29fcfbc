#pragma once

#include "PlumiCore/Jelly/PlumiJelly.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Plumi/PlumiMood.hpp"
#include "Tamboro/Plumi/PlumiPose.hpp"

// Turns a mood into the pose of one instant. Two clocks drive it: t, seconds
// since 2001-01-01 UTC, drives the endless cycles (breathing, the idle blink,
// floating props) so every mascot on screen moves in step; elapsed, seconds
// since the mood began, drives the scripted sequences. Pure: the same inputs
// give the same pose, so frames can be drawn in any order.
namespace plumi::PlumiAnimator {

// The pose of `mood` at t. Under Reduce Motion every mood is a still pose.
// `calm` keeps the idle mood from playing its personality gesture. Of the
// jelly only the breath settle is used. Allocates nothing.
PlumiPose pose(PlumiMood mood, const PlumiDay& day, double t, double elapsed, bool reduceMotion, bool calm,
               const PlumiJelly& jelly);

// How far the pulled mood reaches for the pointer after `elapsed` seconds:
// full reach at 0.7 s, then a slow pulse between 1 and 0.82.
double pullAmount(double elapsed, bool reduceMotion);

// Where in its 12-second cycle a day's idle gesture falls: 0 ... 96 seconds,
// from an FNV-1a hash of the day key, so each day has its own moment.
int idleOffset(const PlumiDay& day);

}  // namespace plumi::PlumiAnimator
