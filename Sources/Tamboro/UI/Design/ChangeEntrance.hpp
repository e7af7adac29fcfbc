#pragma once

#include <optional>
#include <string>

#include "Platform/View/Environment.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"

namespace plumi {

// How content enters when what a place shows changes: it fades in and, unless
// plain, grows from `fromScale` at its anchor. A spring drives it, or with
// Reduce Motion a short curve and a plain fade.
struct ChangeEntrance {
    Motion::Spring spring{0.3, 0.86};
    Motion::Curve reduced{0.2, 0.25, 0.1, 0.25, 1.0};
    double fromScale = 0.9;
    platform::UnitPoint anchor = platform::UnitPoint::leading();
    bool plainFade = false;    // a fade alone, with or without Reduce Motion
    bool curveAlways = false;  // the curve drives it with full motion too

    // Progress 0 ... 1 at `elapsed` seconds after the change.
    double progress(double elapsed, bool reduceMotion) const;
    double opacity(double elapsed, bool reduceMotion) const;
    double scale(double elapsed, bool reduceMotion) const;
    double duration(bool reduceMotion) const;

    // `content` as it stands `elapsed` seconds into its entrance; at rest
    // without one.
    platform::View apply(platform::View content, std::optional<double> elapsed, const platform::Environment& env) const;

    // Seconds since the value a place shows (`shown`, kept under `key` in
    // the window's view state) last changed; none before any change, so a
    // first drawing shows its content at rest.
    static std::optional<double> sinceChange(const platform::Environment& env, const std::string& key, int shown);
};

}  // namespace plumi
