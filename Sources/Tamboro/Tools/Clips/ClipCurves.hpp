#pragma once

#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"

// The easing curves the review clips share.
namespace plumi::clipcurves {

// The standard ease curve over one second: 0 at or before 0, 1 from 1 on.
inline double ease(double x) { return Motion::Curve{1, 0.25, 0.1, 0.25, 1.0}.value(x); }

// A fade in over `d` seconds from `t0`, and a fade out.
inline double fadeIn(double t, double t0, double d) { return ease((t - t0) / d); }
inline double fadeOut(double t, double t0, double d) { return 1 - ease((t - t0) / d); }

inline double spring(double response, double damping, double t) { return Motion::Spring{response, damping}.value(t); }

}  // namespace plumi::clipcurves
