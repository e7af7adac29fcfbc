#include "Tamboro/Plumi/PlumiViewPace.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace plumi {
namespace {

constexpr double jump = std::numeric_limits<double>::infinity();
// How long a creeping pose waits for a whole visible move before half of
// one is drawn.
constexpr double creepWait = 0.1;

// Each part's reach in art units per 1, read from how the drawing uses it,
// rounded up so a move is never underestimated. Breathing squashes the body
// by 3.5 % of its height per 1 about its base point, and nothing it carries
// reaches higher than the art box, 225 units above that point.
namespace reach {
constexpr double breathe = 8;
constexpr double puff = 40, lids = 20, tall = 60;
constexpr double look = 8, lookY = 5, lean = 10, turnX = 10, turnY = 7;
// A gesture sweeps the whole body across its course.
constexpr double progress = 270;
constexpr double talk = 20, pull = 75;
constexpr double hum = 80, zzz = 50, sparkles = 40, heart = 40;
constexpr double sway = 1, sag = 1;
}  // namespace reach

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
    const double moves[] = {
        reach::breathe * std::abs(a.breathe - b.breathe),
        reach::puff * std::abs(a.puff - b.puff),
        reach::lids * std::abs(a.lids - b.lids),
        reach::tall * std::abs(a.tall - b.tall),
        reach::look * std::abs(a.look - b.look),
        reach::lookY * std::abs(a.lookY - b.lookY),
        reach::lean * std::abs(a.lean - b.lean),
        reach::turnX * std::abs(a.turn.dx - b.turn.dx),
        reach::turnY * std::abs(a.turn.dy - b.turn.dy),
        reach::progress * std::abs(a.progress - b.progress),
        reach::talk * std::abs(a.talk - b.talk),
        reach::pull * std::abs(a.pull - b.pull),
        effectMove(a.hum, b.hum, reach::hum),
        effectMove(a.zzz, b.zzz, reach::zzz),
        effectMove(a.sparkles, b.sparkles, reach::sparkles),
        effectMove(a.heart, b.heart, reach::heart),
        reach::sway * std::abs(a.sway - b.sway),
        reach::sag * std::abs(a.sag - b.sag),
    };
    double most = 0;
    for (double m : moves) {
        // A part that is not a number cannot be compared: draw it.
        if (!(m <= most)) most = std::isnan(m) ? jump : m;
    }
    return most;
}

PlumiPose plumiSnappedPose(const PlumiPose& pose, double visible) {
    if (!(visible > 0) || !std::isfinite(visible)) return pose;
    // A grid step of `visible` in art units: rounding moves a part by half
    // of that at most.
    const auto snap = [visible](double& v, double partReach) {
        const double step = visible / partReach;
        const double snapped = std::round(v / step) * step;
        if (std::isfinite(snapped)) v = snapped;
    };
    PlumiPose out = pose;
    snap(out.breathe, reach::breathe);
    snap(out.puff, reach::puff);
    snap(out.lids, reach::lids);
    snap(out.tall, reach::tall);
    snap(out.look, reach::look);
    snap(out.lookY, reach::lookY);
    snap(out.lean, reach::lean);
    snap(out.turn.dx, reach::turnX);
    snap(out.turn.dy, reach::turnY);
    snap(out.progress, reach::progress);
    snap(out.talk, reach::talk);
    snap(out.pull, reach::pull);
    snap(out.sway, reach::sway);
    snap(out.sag, reach::sag);
    return out;
}

double plumiVisibleMove(double side, double scale) {
    // The art box's 270 units span the square's side.
    const double pixelsPerUnit = side * scale / 270;
    return pixelsPerUnit > 0 ? plumiVisiblePixels / pixelsPerUnit : 0;
}

bool PlumiFramePlans::has(std::int64_t step) const {
    return std::find(steps_.begin(), steps_.end(), step) != steps_.end();
}

void PlumiFramePlans::add(std::int64_t step, std::int64_t now, std::int64_t horizon) {
    std::erase_if(steps_, [&](std::int64_t s) { return s < now || s > now + horizon; });
    if (!has(step)) steps_.push_back(step);
}

int plumiStepsUnchanged(const std::function<PlumiPose(Time)>& poseAt, Time from, Time step, double interval, int most,
                        double visible, PlumiFramePlans* plans) {
    // Later steps' times are counted from `from` as the frames' own are, so
    // each pose looked at is the very one a frame there would draw.
    const double index = std::round((step - from) / interval);
    const auto stepTime = [&](int k) { return from + (index + k) * interval; };
    // Plans go by whole step numbers; a grid too far out for them has none.
    const bool planned = plans && std::abs(index) < 1e15;
    const auto number = static_cast<std::int64_t>(planned ? index : 0);
    const PlumiPose shown = poseAt(stepTime(0));
    int steps = std::max(most, 1);
    // The first step another mascot is drawn at, once this one has moved
    // half a visible move by it.
    int shared = 0;
    for (int k = 1; k < most; ++k) {
        const double moved = poseDistance(shown, poseAt(stepTime(k)));
        // A pose that only creeps (a breath at its turn) is drawn once a
        // tenth of a second has passed and it moved half a visible move:
        // waiting for a whole one would hold it a fifth of a second or more
        // at every turn, which reads as a stop.
        const bool creptOn = k * interval >= creepWait - 1e-9 && moved >= visible / 2;
        if (!(moved <= visible) || creptOn) {
            steps = k;
            break;
        }
        if (planned && !shared && moved >= visible / 2 && plans->has(number + k)) shared = k;
    }
    if (!planned) return steps;
    // Drawn earlier with another only when that saves a frame of its own.
    if (shared && !plans->has(number + steps)) steps = shared;
    plans->add(number + steps, number, most);
    return steps;
}

}  // namespace plumi
