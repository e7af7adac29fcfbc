#pragma once

namespace plumi::Motion {

// A damped spring's step response from 0 to 1.
struct Spring {
    double response = 0;         // seconds: the undamped period
    double dampingFraction = 0;  // the damping ratio; 1 is critical

    // The position at `t` seconds: 0 up to the start (and for a time that is
    // not a number), exactly 1 from the settle time on; in between it may
    // overshoot 1.
    double value(double t) const;
    // Four times the time in which the envelope decays to 1 %, with the
    // damping capped at 1: from here on the spring reads exactly 1.
    double settleTime() const;

    friend bool operator==(const Spring&, const Spring&) = default;
};

}  // namespace plumi::Motion
