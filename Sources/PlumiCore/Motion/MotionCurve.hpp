#pragma once

namespace plumi::Motion {

// A timed easing curve: the cubic Bézier from (0, 0) to (1, 1) with the inner
// control points (x1, y1) and (x2, y2), run over `duration` seconds.
struct Curve {
    double duration = 0;
    double x1 = 0;
    double y1 = 0;
    double x2 = 0;
    double y2 = 0;

    // The eased progress at `t` seconds from the start: exactly 0 at and
    // before the start (and for a time that is not a number), exactly 1 from
    // `duration` on. A zero duration jumps to 1 for every positive time.
    double value(double t) const;

    friend bool operator==(const Curve&, const Curve&) = default;
};

}  // namespace plumi::Motion
