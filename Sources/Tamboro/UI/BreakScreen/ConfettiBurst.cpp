/*
 * Draws a burst of confetti whose every frame is computed from the time since its start, with no
 * per-piece state carried between frames. Two tables, 36 pieces for the big burst and 20 for the
 * small, are built on first use and then shared by all bursts. For each piece, place() gives a
 * position, opacity and rotation, or nothing when it should not be seen. Drawing and the covered
 * area both go through place(), so they agree on which pieces are visible and where.
 */
#include "Tamboro/UI/BreakScreen/ConfettiBurst.hpp"

#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "Platform/Path.hpp"
#include "Platform/PixelClip.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

namespace plumi {
namespace {

using platform::Color;
using platform::Path;
using platform::Point;

constexpr double pi = std::numbers::pi;

// Each piece takes six draws in a fixed order, so adding, removing or swapping a draw changes the
// look of the pieces after it too.
std::vector<ConfettiBurst::Piece> makePieces() {
    const auto palette = ConfettiBurst::confetti();
    ConfettiBurst::Generator generator;
    std::vector<ConfettiBurst::Piece> out;
    for (int i = 0; i < 36; ++i) {
        const double r1 = generator.next();
        const double r2 = generator.next();
        const double r3 = generator.next();
        const double r4 = generator.next();
        const double r5 = generator.next();
        const double r6 = generator.next();
        ConfettiBurst::Piece piece;
        // The pieces start 10 degrees apart around the circle, and each is pushed on by up to 0.3
        // radians, about 17 degrees, so the ring looks uneven and neighbours can change places.
        piece.angle = 2 * pi * i / 36 + 0.3 * r1;
        piece.speed = 340 + 360 * r2;
        piece.spin = 9 * (r3 - 0.5);
        piece.turn = pi * r4;
        piece.delay = 0.12 * r5;
        // Sizes run from 5 up to 9. makeSmall() undoes this formula and the one for turn to get
        // their random draws back, so the ranges must change together.
        piece.size = 5 + 4 * r6;
        piece.kind = i % 4;
        piece.color = palette[static_cast<std::size_t>(i % 6)];
        out.push_back(piece);
    }
    return out;
}

std::vector<ConfettiBurst::Piece> makeSmall() {
    const auto palette = ConfettiBurst::confetti();
    const auto big = ConfettiBurst::pieces();
    std::vector<ConfettiBurst::Piece> out;
    for (int i = 0; i < 20; ++i) {
        // 7 and 36 share no factor, so the 20 indices are all different. The copy keeps the big
        // piece's spin, turn, delay and size; the rest is set anew below.
        ConfettiBurst::Piece piece = big[static_cast<std::size_t>((7 * i) % 36)];
        const int p = i / 2;
        const double u = p / 9.0;
        const double q = (piece.size - 5) / 4;
        // Pairs run from p 0 to 9, so u goes from 0 to 1 and theta from about -0.28 to 1.28
        // radians, with up to 0.11 either way from the size's draw q.
        const double theta = 1.56 * u - 0.28 + 0.22 * (q - 0.5);
        const bool odd = i % 2 == 1;
        // With y growing downward, -theta points right and up by theta, while theta + pi is its
        // mirror image to the left. For theta 1 the directions are (0.54, -0.84) and (-0.54,
        // -0.84).
        piece.angle = odd ? theta + pi : -theta;
        // Flatter pieces fly faster: the base falls from 900 at u 0 to 570 at u 1, then is scaled
        // by 0.68 up to 1.32.
        piece.speed = (900 - 330 * u) * (0.68 + 0.64 * piece.turn / pi);
        piece.kind = i % 4;
        piece.color = palette[static_cast<std::size_t>((odd ? p + 3 : p) % 6)];
        out.push_back(piece);
    }
    return out;
}

}  // namespace

// A linear congruential step that relies on unsigned wraparound. The shift drops the low bits,
// which are the least random, and dividing by 2^31 gives a value from 0 up to but not including 1.
double ConfettiBurst::Generator::next() {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(state >> 33) / 2147483648.0;
}

std::span<const Color> ConfettiBurst::confetti() {
    // The tables pick colours with % 6, so that divisor has to match this length.
    static const std::array<Color, 6> palette{Theme::lime(),  Theme::soda(),      Theme::mango(),
                                              Theme::grape(), Theme::tangerine(), Color::white()};
    return palette;
}

std::span<const ConfettiBurst::Piece> ConfettiBurst::pieces() {
    static const std::vector<Piece> table = makePieces();
    return table;
}

std::span<const ConfettiBurst::Piece> ConfettiBurst::small() {
    static const std::vector<Piece> table = makeSmall();
    return table;
}

// Full until 1.3, then a straight fall to 0 at 2.2; at 1.75 it is 0.5.
double ConfettiBurst::fade(double t) { return t <= 1.3 ? 1 : std::max(0.0, 1 - (t - 1.3) / 0.9); }

std::optional<ConfettiBurst::Placement> ConfettiBurst::place(const Piece& piece, double t, platform::Size size,
                                                             bool big) {
    if (!(t < duration)) return std::nullopt;
    const double tau = t - piece.delay;
    // Before its own delay has passed, a piece is not yet launched. Written as a negation, the
    // test also turns away NaN.
    if (!(tau > 0)) return std::nullopt;
    const double x0 = size.width / 2;
    const double y0 = big ? 0.42 * size.height : size.height - 143.6;
    const double g = big ? 160 : 90;
    // Drag slows the flight exponentially, so the distance levels off at speed / 3.2: a piece with
    // speed 640 never gets more than 200 points along its angle.
    const double r = piece.speed * (1 - std::exp(-3.2 * tau)) / 3.2;
    const double x = x0 + std::cos(piece.angle) * r;
    const double y = y0 + std::sin(piece.angle) * r + g * tau * tau;
    // Within 230 points of the centre line, pieces vanish 36 points above the bottom edge instead
    // of at it.
    const double floor = std::abs(x - x0) < 230 ? size.height - 36 : size.height;
    if (y >= floor) return std::nullopt;
    // Fades a piece over its last 48 points above the floor, so it does not pop out: 12 points
    // above gives 0.25, multiplied by the fade over time.
    const double edge = std::min((floor - y) / 48, 1.0);
    return Placement{x, y, edge * fade(t), piece.turn + piece.spin * tau};
}

// Shapes are drawn around the origin; the caller has already moved and turned the canvas to the
// piece.
void ConfettiBurst::draw(platform::Canvas& canvas, const Piece& piece, Color ink) {
    const double s = piece.size;
    const platform::StrokeStyle outline{.width = 1.6};
    switch (piece.kind) {
        case 0: {
            const Path dot = Path::ellipse({-s, -s, 2 * s, 2 * s});
            canvas.fill(dot, piece.color);
            canvas.stroke(dot, ink, outline);
            return;
        }
        case 1: {
            const Path bar = Path::roundedRect({-1.2 * s, -0.6 * s, 2.4 * s, 1.2 * s}, 2);
            canvas.fill(bar, piece.color);
            canvas.stroke(bar, ink, outline);
            return;
        }
        case 2: {
            const double a = 1.6 * s;
            // Control points this close to the centre pull the four sides inward, giving slim
            // points.
            const double c = 0.3 * a;
            Path star;
            star.moveTo({0, -a});
            star.quadTo({c, -c}, {a, 0});
            star.quadTo({c, c}, {0, a});
            star.quadTo({-c, c}, {-a, 0});
            star.quadTo({-c, -c}, {0, -a});
            star.close();
            canvas.fill(star, piece.color);
            canvas.stroke(star, ink, outline);
            return;
        }
        default: {
            Path squiggle;
            squiggle.moveTo({-1.5 * s, 0});
            squiggle.cubicTo({-0.5 * s, -1.4 * s}, {0.5 * s, 1.4 * s}, {1.5 * s, 0});
            // The wide ink stroke must come first: the narrower coloured one on top leaves 1.45
            // points of ink showing on each side.
            canvas.stroke(squiggle, ink, platform::StrokeStyle{.width = 5.5, .cap = platform::LineCap::round});
            canvas.stroke(squiggle, piece.color, platform::StrokeStyle{.width = 2.6, .cap = platform::LineCap::round});
            return;
        }
    }
}

namespace {

// Every piece's shape and outline lies within this many points of its
// centre, before it turns: its own clip.
double pieceReach(const ConfettiBurst::Piece& piece) {
    // Must stay larger than any shape in draw(), or the clip cuts it. The star's arms are the
    // longest at 1.6 times the size; the extra 6 leaves room for strokes.
    constexpr double reach = 2.0, strokeReach = 6.0;
    return reach * piece.size + strokeReach;
}

}  // namespace

platform::Rect ConfettiBurst::covered(platform::Size size, double t) const {
    std::optional<platform::Rect> all;
    for (const Piece& piece : big ? pieces() : small()) {
        const auto at = place(piece, t, size, big);
        if (!at) continue;
        // The piece's clip, turned any way, and the whole pixels it snaps to.
        const double r = pieceReach(piece) * std::numbers::sqrt2 + 1;
        // A square clip turned by 45 degrees reaches sqrt(2) times as far, so a piece of size 5,
        // with a reach of 16, gets about 23.6 points each way.
        const platform::Rect around{at->x - r, at->y - r, 2 * r, 2 * r};
        all = all ? united(*all, around) : around;
    }
    return all.value_or(platform::Rect{0, 0, 0, 0});
}

void ConfettiBurst::drawFrame(platform::Canvas& canvas, platform::Size size, double t, Color ink) const {
    if (!(t < duration)) return;
    for (const Piece& piece : big ? pieces() : small()) {
        const auto at = place(piece, t, size, big);
        if (!at) continue;
        canvas.save();
        canvas.translate(at->x, at->y);
        // Turning after moving spins the piece about its own centre. The clip below is set in
        // these turned coordinates, and restore() drops all three before the next piece.
        canvas.rotate(at->rotation);
        // Each piece's fading layer then covers the piece, not the whole screen.
        const double r = pieceReach(piece);
        platform::clipToPixels(canvas, {-r, -r, 2 * r, 2 * r});
        // Fill and outline fade together as one layer, so the fill does not show through a
        // half-faded outline.
        canvas.layer(at->opacity, [&](platform::Canvas& c) { draw(c, piece, ink); });
        canvas.restore();
    }
}

namespace {

// The burst redrawn on every frame, on a canvas that says where each
// frame's pieces lie when its size is known.
platform::View liveBurst(const ConfettiBurst& burst, std::optional<platform::Size> size) {
    return platform::View(
               platform::TimelineView(
                   platform::TimelineDetails{0, false},
                   [burst, size](Time now) -> platform::View {
                       const double t = now - burst.start;
                       return platform::EnvironmentReader([burst, size, t](const platform::Environment& env) {
                           const Color ink = Role::onPop().resolve(platform::appearanceOf(env));
                           auto draw = [burst, t, ink](platform::Canvas& canvas, platform::Size drawn) {
                               burst.drawFrame(canvas, drawn, t, ink);
                           };
                           // The covered area is worked out for the given size, while drawing uses
                           // the size the canvas really gets. The sized view() fixes its frame to
                           // that same size to keep the two in step.
                           return size ? platform::View(platform::CanvasView(std::move(draw), burst.covered(*size, t)))
                                       : platform::View(platform::CanvasView(std::move(draw)));
                       });
                   }))
        .allowsHitTesting(false);
}

}  // namespace

platform::View ConfettiBurst::view() const { return liveBurst(*this, std::nullopt); }

platform::View ConfettiBurst::view(platform::Size size) const {
    return liveBurst(*this, size).frame(platform::FrameSpec{size.width, size.height});
}

}  // namespace plumi
