/*
 * Draws the props around the mascot: keyboard, pointer, floating letters, sparkles, heart and
 * notes. Fixed shapes come from artPath, while changing ones are rebuilt on each call in a few
 * paths kept per thread. The looping props depend only on the phase passed in, wrapped to one
 * cycle, and they fade or shrink to nothing at its ends so that the restart does not show.
 */
#include <array>
#include <cmath>
#include <numbers>

#include "Tamboro/Plumi/PlumiPaths.hpp"
#include "Tamboro/Plumi/SoftPlumiDrawers.hpp"

namespace plumi::SoftPlumi {

using platform::Color;
using platform::Path;
using platform::Point;

namespace {

constexpr double pi = std::numbers::pi;

Color hex(std::uint32_t rgb, double alpha = 1) { return Color::rgb(rgb, alpha); }

// Fade in over the first 15 % of a cycle.
double fadeIn(double p) { return p / 0.15; }

// The props' paths change every frame: each is built, emptied, in one of a
// few paths kept per thread, and used before that one is asked for again.
Path& propPath(std::size_t which) {
    // The index must be 0, 1 or 2. Paths needed at the same time must use different ones, since
    // asking again empties the path.
    thread_local std::array<Path, 3> kept;
    Path& path = kept[which];
    path.clear();
    return path;
}

}  // namespace

// Keeps the fraction, so 2.25 gives 0.25. The sign stays as well: -0.25 remains -0.25, so the
// 0...1 cycle of the props needs a phase of 0 or more.
double wrapPhase(double x) { return x - std::trunc(x); }

void drawKeyboard(const ArtContext& c) {
    const Path& board = artPath(ArtPath::keyboard);
    // Stroked before the fill, which covers the inner half of the line and leaves the rim on the
    // outside.
    c.stroke(board, itemRim(), itemRimStyle());
    c.fill(board, hex(0xD8D2C8));
    c.fill(artPath(ArtPath::keyboardFront), hex(0xC2BAAE));
    const Color key = hex(0xFBF8F2);
    // Nine keys share the row with gaps of 14.4 / 9 = 1.6. The three rows span 90 to 180, 87 to
    // 183 and 84 to 186, each reaching 3 further on both sides.
    for (int i = 0; i < 9; ++i) c.fillRoundedRect({90 + i * 91.6 / 9, 209, 77.2 / 9, 4.2}, 1.4, key);
    for (int i = 0; i < 9; ++i) c.fillRoundedRect({87 + i * 97.6 / 9, 216, 83.2 / 9, 4.2}, 1.4, key);
    c.fillRoundedRect({84, 223, 20, 4.4}, 1.4, key);
    c.fillRoundedRect({107, 223, 56, 4.4}, 1.4, key);
    c.fillRoundedRect({166, 223, 20, 4.4}, 1.4, key);
}

void drawPointer(const ArtContext& art, Point tip) {
    ArtContext c = art;
    c.translate(tip).scale(1.9, 1.9);
    const Path& arrow = artPath(ArtPath::arrow);
    c.stroke(arrow, Color::white(), {.width = 2.6, .cap = platform::LineCap::butt, .join = platform::LineJoin::round});
    c.fill(arrow, hex(0x1F1C1D));
}

void drawZzz(const ArtContext& c, double phase, double lift) {
    for (int k = 0; k < 3; ++k) {
        const double p = wrapPhase(phase + k / 3.0);
        const double s = 11 + 9 * p;
        const double x0 = 196 + 26 * p;
        const double y0 = 108 - 42 * p - lift;
        Path& z = propPath(0);
        z.moveTo({x0, y0});
        z.lineTo({x0 + s, y0});
        z.lineTo({x0, y0 + s});
        z.lineTo({x0 + s, y0 + s});
        // Both branches give 1 at p = 0.15, and the opacity is 0 at either end of the cycle.
        const double opacity = p < 0.15 ? fadeIn(p) : (1 - p) / 0.85;
        c.stroke(z, hex(0xA3ADCB, opacity), roundStroke(3.5));
    }
}

void drawSparkles(const ArtContext& c, double phase) {
    struct Star {
        Point centre;
        double offset;
    };
    static constexpr Star stars[] = {
        {{42, 104}, 0}, {{232, 118}, 0.21}, {{30, 178}, 0.42}, {{240, 192}, 0.63}, {{138, 52}, 0.84},
    };
    for (const Star& star : stars) {
        const double p = wrapPhase(phase + star.offset);
        const double r = 12 * std::sin(pi * p);
        // Leaves out stars near the ends of their cycle, and a NaN radius too.
        if (!(r > 1)) continue;
        const Point m = star.centre;
        Path& path = propPath(0);
        path.moveTo({m.x, m.y - r});
        // With the centre as control point, each side curves inwards, which makes a four-pointed
        // star.
        path.quadTo(m, {m.x + r, m.y});
        path.quadTo(m, {m.x, m.y + r});
        path.quadTo(m, {m.x - r, m.y});
        path.quadTo(m, {m.x, m.y - r});
        c.fill(path, hex(0xEBC36B));
    }
}

void drawFloatingHeart(const ArtContext& art, double t, double lift) {
    // At t = 0.85 the heart is 25.5 up and half faded; from t = 1 on it stays at 30, fully
    // transparent.
    const double rise = t < 1 ? 30 * t : 30;
    const double opacity = t < 0.7 ? 1 : std::max(0.0, 1 - (t - 0.7) / 0.3);
    ArtContext c = art;
    c.translate(200, 92 - rise - lift).scale(0.55, 0.55);
    c.fill(heartPath(), hex(0xD995A1, opacity));
}

void drawNotes(const ArtContext& art, double phase, double lift) {
    for (int k = 0; k < 2; ++k) {
        const double p = wrapPhase(phase + k / 2.0);
        const double w = std::sin(3 * pi * p);
        const double x = 232 + 26 * p + 5 * w;
        const double y = 104 - 56 * p - lift;
        const double opacity = p < 0.15 ? fadeIn(p) : p <= 0.7 ? 1 : (1 - p) / 0.3;
        ArtContext c = art;
        c.translate(x, y).rotateDegrees(10 * w).scale(1.15 + 0.3 * p, 1.15 + 0.3 * p);
        const Color colour = hex(0x7DB5AC, opacity);
        Path& ellipse = propPath(0);
        // Centred on the origin, so the rotation below tilts the head in place.
        ellipse.addEllipse({-6.5, -4.5, 13, 9});
        Path& head = propPath(1);
        head.addPath(ellipse, platform::Transform::rotation(-22 * pi / 180));
        c.fill(head, colour);
        if (k == 0) {
            c.stroke(artPath(ArtPath::noteFlag), colour, roundStroke(3));
        } else {
            // Needs a third path, as head is still being read while this one is built.
            Path& second = propPath(2);
            second.addPath(head, platform::Transform::translation(14, -3));
            c.fill(second, colour);
            c.stroke(artPath(ArtPath::noteStems), colour, roundCapStroke(3));
            c.stroke(artPath(ArtPath::noteBeam), colour, roundCapStroke(5));
        }
    }
}

}  // namespace plumi::SoftPlumi
