#include "Tamboro/Plumi/PlumiViewPace.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace plumi {
namespace {

constexpr double jump = std::numeric_limits<double>::infinity();

// A floating effect's phase: showing or hiding is a jump; it travels about
// `reach` units over a phase.
double effectMove(const std::optional<double>& a, const std::optional<double>& b, double reach) {
    if (a.has_value() != b.has_value()) return jump;
    return a ? reach * std::abs(*a - *b) : 0;
}

}  // namespace

double poseDistance(const PlumiPose& a, const PlumiPose& b) {
    if (a.face != b.face || a.showEyes != b.showEyes || a.gesture != b.gesture || a.hug != b.hug ||
        a.keyboard != b.keyboard || a.headset != b.headset || a.pointer != b.pointer)
        return jump;
    // Each part's reach in art units per 1, read from how the drawing uses
    // it, rounded up so a move is never underestimated.
    const double moves[] = {
        10 * std::abs(a.breathe - b.breathe),
        40 * std::abs(a.puff - b.puff),
        20 * std::abs(a.lids - b.lids),
        60 * std::abs(a.tall - b.tall),
        8 * std::abs(a.look - b.look),
        5 * std::abs(a.lookY - b.lookY),
        10 * std::abs(a.lean - b.lean),
        10 * std::abs(a.turn.dx - b.turn.dx),
        7 * std::abs(a.turn.dy - b.turn.dy),
        // A gesture sweeps the whole body across its course.
        270 * std::abs(a.progress - b.progress),
        20 * std::abs(a.talk - b.talk),
        75 * std::abs(a.pull - b.pull),
        effectMove(a.hum, b.hum, 80),
        effectMove(a.zzz, b.zzz, 50),
        effectMove(a.sparkles, b.sparkles, 40),
        effectMove(a.heart, b.heart, 40),
        std::abs(a.sway - b.sway),
        std::abs(a.sag - b.sag),
    };
    double most = 0;
    for (double m : moves) {
        // A part that is not a number cannot be compared: draw it.
        if (!(m <= most)) most = std::isnan(m) ? jump : m;
    }
    return most;
}

double plumiVisibleMove(double side, double scale) {
    // The art box's 270 units span the square's side.
    const double pixelsPerUnit = side * scale / 270;
    return pixelsPerUnit > 0 ? plumiVisiblePixels / pixelsPerUnit : 0;
}

int plumiStepsUnchanged(const std::function<PlumiPose(Time)>& poseAt, Time from, Time step, double interval, int most,
                        double visible) {
    // Later steps' times are counted from `from` as the frames' own are, so
    // each pose looked at is the very one a frame there would draw.
    const double index = std::round((step - from) / interval);
    const auto stepTime = [&](int k) { return from + (index + k) * interval; };
    const PlumiPose shown = poseAt(stepTime(0));
    for (int k = 1; k < most; ++k) {
        if (!(poseDistance(shown, poseAt(stepTime(k))) <= visible)) return k;
    }
    return std::max(most, 1);
}

}  // namespace plumi
