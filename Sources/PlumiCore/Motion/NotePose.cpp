/*
 * Computes a note's look as a pure function of time. NoteTimes::pose picks the phase from the
 * stored times, turns the moment into seconds since that phase began, and hands over to the
 * arriving or leaving pose, which blend springs and easing curves into the pose fields. Since no
 * state is kept between frames, frames can be skipped or asked for in any order.
 */
#include "PlumiCore/Motion/NotePose.hpp"

#include <algorithm>

#include "PlumiCore/Motion/MotionCurve.hpp"
#include "PlumiCore/Motion/MotionSpring.hpp"

namespace plumi {
namespace {

// The plain fade of Reduce Motion, in and out.
constexpr Motion::Curve fade{0.2, 0.25, 0.1, 0.25, 1.0};
constexpr Motion::Curve eyeEase{0.18, 0.45, 0, 0.55, 1};
constexpr Motion::Curve eyeFlatten{0.16, 0.45, 0, 0.55, 1};
constexpr Motion::Curve leaveDrop{0.3, 0.4, 0, 0.6, 1};

}  // namespace

double arrivalDuration(NoteEntrance entrance) {
    switch (entrance) {
        // 0.07 + 4.6 / (0.48 · 2π / 0.34): the delayed mascot spring's 1 % settling time.
        case NoteEntrance::slap:
        // Shares the slap's time although its own springs differ.
        case NoteEntrance::settle: return 0.5885798562410924;
        // 4.6 / (0.7 · 2π / 0.34): the eye spring's 1 % settling time.
        case NoteEntrance::eye: return 0.3555976157081776;
        case NoteEntrance::hang: return 0.2;
    }
    return 0.2;
}

double leaveDuration(NoteEntrance entrance) {
    // The three phases of the eye's leave in turn: eyelid closing, flattening, fading; 0.39 s in
    // all.
    if (entrance == NoteEntrance::eye) return 0.18 + 0.16 + 0.05;
    return 0.3;
}

NotePose NotePose::arriving(double t, bool covering, NoteEntrance entrance, bool reduceMotion) {
    NotePose pose;
    if (covering) {
        // Nothing fades for a covering note, so under Reduce Motion it is at rest from its first
        // frame.
        if (reduceMotion) return pose;
    } else if (reduceMotion) {
        pose.opacity = fade.value(t);
        return pose;
    } else {
        // A quick fade over 0.05 s: at 0.025 s the opacity is 0.5.
        pose.opacity = std::min(std::max(t / 0.05, 0.0), 1.0);
    }

    switch (entrance) {
        case NoteEntrance::slap: {
            double s = Motion::Spring{0.38, 0.62}.value(t);
            // The mascot trails the note by 0.07 s; the spring reads 0 for negative times, so
            // until then its scale stays at 0.8.
            double m = Motion::Spring{0.34, 0.48}.value(t - 0.07);
            pose.scale = 1 + (1.04 - 1) * (1 - s);
            // When the spring overshoots, 1 - s turns negative and the air dips below 0; the floor
            // limits that dip to -1.5.
            pose.air = std::max(6 * (1 - s), -1.5);
            pose.drop = -12 * (1 - s);
            pose.plumi = 0.8 + 0.2 * m;
            break;
        }
        case NoteEntrance::settle: {
            double s = Motion::Spring{0.3, 0.86}.value(t);
            double m = Motion::Spring{0.3, 0.86}.value(t - 0.07);
            pose.scale = 1 + (1.04 - 1) * (1 - s);
            pose.air = 6 * (1 - s);
            pose.drop = -12 * (1 - s);
            pose.plumi = 0.9 + 0.1 * m;
            break;
        }
        case NoteEntrance::eye: pose.squash = 0.04 + 0.96 * Motion::Spring{0.34, 0.7}.value(t); break;
        case NoteEntrance::hang: break;
    }
    return pose;
}

NotePose NotePose::leaving(double t, NoteEntrance entrance, bool reduceMotion) {
    NotePose pose;
    if (reduceMotion) {
        pose.opacity = 1 - fade.value(t);
        return pose;
    }
    if (entrance == NoteEntrance::eye) {
        pose.shut = eyeEase.value(t);
        // The curve reads 0 before its start, so the height stays full until the eyelid has closed
        // at 0.18 s, then shrinks to 0.04.
        pose.squash = 1 - 0.96 * eyeFlatten.value(t - 0.18);
        double q = (t - 0.18 - 0.16) / 0.05;
        pose.opacity = q < 0 ? 1 : 1 - std::min(q, 1.0);
        return pose;
    }

    double p = t / 0.3;
    double u = p < 0 ? 0 : (p < 1 ? std::min(p / 0.55, 1.0) : 1);
    double e = 1 - (1 - u) * (1 - u) * (1 - u);  // the lift, complete after 0.165 s
    // Runs from -1 to 1 over the leave, so the vanish begins at half time. At 0.225 s, p is 0.75
    // and k is 0.5: opacity 0.75, scale 1 + 0.03 - 0.0325 = 0.9975.
    double f = p < 0 ? -1 : (p < 1 ? 2 * p - 1 : 1);
    double k = f >= 0 ? std::min(f, 1.0) : 0;  // the vanish, in the second half
    pose.scale = 1 + 0.03 * e - 0.13 * (k * k);
    pose.air = 6 * e;
    pose.opacity = 1 - k * k;
    pose.tilt = -1.5 * e;
    pose.drop = -12 * leaveDrop.value(t);
    return pose;
}

NotePose NoteTimes::pose(std::optional<Time> at, bool reduceMotion) const {
    // A settled frame passes no moment: the distant future (year 4001).
    const Time now = at.value_or(Time{63113904000.0});
    // Checked before the arrival, so a note that leaves while still arriving switches to the leave
    // pose, which starts from rest values.
    if (left && !(now < *left)) return NotePose::leaving(now - *left, entrance, reduceMotion);
    const double t = now - arrived;
    if (t < 0) {
        NotePose hidden;
        hidden.opacity = 0;
        return hidden;
    }
    // The springs run on past this time; cutting them here keeps the pose in step with
    // movingUntil.
    if (t >= arrivalDuration(entrance)) return NotePose::rest();
    return NotePose::arriving(t, covering, entrance, reduceMotion);
}

Time NoteTimes::movingUntil() const {
    if (left) return *left + leaveDuration(entrance);
    return arrived + arrivalDuration(entrance);
}

}  // namespace plumi
