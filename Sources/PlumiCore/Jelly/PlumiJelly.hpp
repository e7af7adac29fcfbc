#pragma once

#include <cstdint>
#include <vector>

namespace plumi {

// The soft body of the mascot as a damped spring: the body lags behind the
// motion of its head top and wobbles, and it settles with a small bounce
// after each breath. Lengths are art units (the 270-unit art box).
struct PlumiJelly {
    // A head-top position or an offset: x sideways, y downward.
    struct Vector {
        double dx = 0;
        double dy = 0;

        friend bool operator==(const Vector&, const Vector&) = default;
    };

    // Natural frequency in hertz.
    double frequency = 0;
    // Damping ratio; above 0.95 it acts as 0.95 in the wobble and the settle.
    double damping = 0;
    // How strongly the body follows the spring; 0 turns the jelly off.
    double give = 0;
    // Size of the bounce after each breath.
    double settle = 0;
    // Sideways shift per unit of a pose's lean.
    double lean = 0;
    // Soft limit of the vertical wobble.
    double squash = 33;

    friend bool operator==(const PlumiJelly&, const PlumiJelly&) = default;

    // The soft body of the live mascot.
    static const PlumiJelly plumi;
    // No jelly and no settle: Reduce Motion and still renderings.
    static const PlumiJelly stiff;
    // Height of the body at rest.
    static constexpr double height = 150;
    // Spacing of the head-top samples, in seconds.
    static constexpr double step = 1.0 / 60;

    // Seconds after which the spring's response has died down to about 4 %
    // (e^-3.2), at most 1.6; 0 without give.
    double memory() const;
    // Head-top samples the wobble reads; 0 without give.
    std::int64_t samples() const;

    // The body's offset for head tops given newest first, one per `step`.
    Vector jiggle(const std::vector<Vector>& tops) const;
    // The bounce a quarter of a period into each breath of `period` seconds,
    // at `t` seconds on the absolute clock.
    double breathSettle(double t, double period) const;
};

inline constexpr PlumiJelly PlumiJelly::plumi{
    .frequency = 1.6, .damping = 0.7, .give = 1.3, .settle = 8, .lean = 12, .squash = 12};
inline constexpr PlumiJelly PlumiJelly::stiff{
    .frequency = 3.0, .damping = 1.0, .give = 0, .settle = 0, .lean = 0, .squash = 33};

}  // namespace plumi
