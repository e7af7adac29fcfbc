/*
 * Turns the seconds since a card appeared into eyelid, tide and posture values, using only the
 * constants and level lists, so any moment can be evaluated on its own. The repeating cards
 * subtract a lead-in, find the current round and ease within it. The posture card first falls on a
 * spring, then hands over to sitUp, which climbs the level lists at times set by stepDone. The
 * same constants are also offered as tables by name.
 */
#include "PlumiCore/Notes/Choreography.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumi::Choreography {

namespace {

constexpr double pi = std::numbers::pi;

// (1 - cos(pi x)) / 2, with x first limited to at most 1.
double halfCosine(double x) { return (1 - std::cos(pi * std::min(x, 1.0))) / 2; }

// Ease-out with an overshoot of 1.7, x limited to at most 1.
double overshoot(double x) {
    // q runs from -1 to 0, giving 0 at x = 0 and 1 at x = 1, with a peak of about 1.1 near x =
    // 0.58.
    const double q = std::min(x, 1.0) - 1;
    return 1 + 2.7 * q * q * q + 1.7 * q * q;
}

}  // namespace

const std::vector<double>& hangDrops() {
    static const std::vector<double> levels{34, 22, 10, 0};
    return levels;
}

const std::vector<double>& hangTilts() {
    static const std::vector<double> levels{-8, -5, -2, 0};
    return levels;
}

double blinkShut(double t) {
    const double u = t - blinkLead;
    if (!(u >= 0)) return 0;  // also for a time that is not a number
    // Counted in doubles: no integer conversion of a huge time.
    const double k = std::trunc(u / blinkEvery);
    // Rounds count from 0, so after the last one the eyes stay open. At t = 2.2, u is 1.2, k is 1
    // and p is 0.1: the second blink, about 0.93 shut.
    if (k > blinks - 1) return 0;
    const double p = u - k * blinkEvery;
    if (p < blinkClose) return halfCosine(std::max(p / blinkClose, 0.0));
    if (p < blinkClose + blinkShutFor) return 1;
    const double x = (p - blinkClose - blinkShutFor) / blinkOpen;
    return x < 0 ? 1 : 1 - halfCosine(x);
}

double breathFill(double t) {
    if (!(t > 0)) return 0.4;
    const double u = t - breathLead;
    // The lead-in drains the tide from 0.4 to 0, so the first breath in starts empty; at 1 s it
    // stands at 0.2.
    if (u < 0) return 0.4 * (1 - halfCosine(t / breathLead));
    const double k = std::trunc(u / breathEvery);
    if (k > breaths - 1) return 0;
    const double p = u - k * breathEvery;
    if (p < breathIn) return halfCosine(p / breathIn);
    return 1 - halfCosine((p - breathIn) / breathOut);
}

Hang hang(double t) {
    if (!(t > 0)) return {hangFrom, 0};
    // 2.0 - 0.1 = 1.9 s, exactly when sitUp begins its first rise, so the two formulas take over
    // from each other without a gap in time.
    const double fallEnds = stepDone(0) - sitUpLead;
    if (t <= fallEnds) {
        const double w = 2 * pi / hangResponse;
        const double z = hangDamping;
        const double zw = z * w;
        const double wd = w * std::sqrt(1 - z * z);
        const double r = z / std::sqrt(1 - z * z);
        // An underdamped spring from -60 towards the first drop level, 34; the damping must stay
        // below 1 or the square root reaches zero.
        const double drop = hangFrom + (hangDrops()[0] - hangFrom) *
                                           (1 - std::exp(-zw * t) * (std::cos(wd * t) + r * std::sin(wd * t)));
        // Holds the swing back until 0.15 s and lets it in fully by 0.35 s, when the steady lean
        // has also reached its -8 degrees.
        const double ramp = std::clamp((t - 0.15) / 0.2, 0.0, 1.0);
        const double tilt = swingTilt * std::exp(-2.4 * t) * std::sin(2 * pi * t / swingEvery) * ramp +
                            hangTilts()[0] * std::min(t / 0.35, 1.0);
        return {drop, tilt};
    }
    return {sitUp(hangDrops(), t), sitUp(hangTilts(), t)};
}

double sitUp(const std::vector<double>& levels, double t) {
    if (levels.empty()) return 0;
    double value = levels[0];
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        const double x = (t - stepDone(static_cast<int>(i)) + sitUpLead) / sitUpRise;
        // Later steps overwrite earlier ones, each starting from its exact level; that joins
        // smoothly because a rise (0.5 s) ends before the next begins (1.3 s apart). For the drops
        // at t = 2.15, x is 0.5 and the overshoot 1.0875, so 34 - 1.0875 * 12 = 20.95.
        if (x > 0) value = levels[i] + overshoot(x) * (levels[i + 1] - levels[i]);
    }
    return value;
}

double stepDone(int step) { return (step + 1) * stepEvery + stepLead; }

double blinkDone(int blink) { return blink * blinkEvery + blinkLead + blinkCheck; }

const std::map<std::string, double>& web() {
    // Function-local statics are made once, thread-safely.
    static const std::map<std::string, double> table{
        {"peekHello", peekHello},     {"blinkLead", blinkLead},   {"blinkEvery", blinkEvery},
        {"blinks", blinks},           {"blinkClose", blinkClose}, {"blinkShut", blinkShutFor},
        {"blinkOpen", blinkOpen},     {"blinkCheck", blinkCheck}, {"stepLead", stepLead},
        {"stepEvery", stepEvery},     {"sitUpLead", sitUpLead},   {"sitUpRise", sitUpRise},
        {"breathLead", breathLead},   {"breathIn", breathIn},     {"breathOut", breathOut},
        {"breaths", breaths},         {"hangFrom", hangFrom},     {"hangResponse", hangResponse},
        {"hangDamping", hangDamping}, {"swingEvery", swingEvery}, {"swingTilt", swingTilt},
    };
    return table;
}

const std::map<std::string, std::vector<double>>& webLevels() {
    // Calling the accessors here builds both lists before they are copied in.
    static const std::map<std::string, std::vector<double>> table{
        {"hangDrops", hangDrops()},
        {"hangTilts", hangTilts()},
    };
    return table;
}

}  // namespace plumi::Choreography
