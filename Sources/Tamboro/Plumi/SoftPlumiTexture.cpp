/*
 * Draws the surface pattern that goes with a base, and works out where the top of the posed body
 * ends up. The pattern code takes one branch per base and paints back to front, so later shapes
 * cover earlier ones; scattered marks come from the constant tables or speckles(), larger shapes
 * from artPath(). The position code shares nothing with the painting: it scales, shifts and tilts
 * a point 150 units from the pivot at (135, 225) and returns its offset from that pivot.
 */
#include <array>
#include <cmath>
#include <numbers>

#include "Tamboro/Plumi/PlumiPaths.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/SoftPlumiDrawers.hpp"

namespace plumi::SoftPlumi {

using platform::Color;
using platform::Point;
using platform::StrokeStyle;

namespace {

// The value means a radius in starch and ramuneBubbles, but a turn in degrees in beans and
// sesameSeeds.
struct Mark {
    double x, y, value;
};

constexpr std::array<Mark, 8> starch{{
    {96, 108, 2.4},
    {122, 98, 1.8},
    {158, 102, 2.2},
    {184, 116, 1.8},
    {138, 112, 1.5},
    {110, 124, 1.4},
    {172, 128, 1.6},
    {82, 132, 1.6},
}};
constexpr std::array<Mark, 8> ramuneBubbles{{
    {78, 196, 5},
    {92, 178, 3.2},
    {104, 204, 2.6},
    {176, 200, 4.4},
    {190, 181, 2.8},
    {164, 186, 2.2},
    {200, 160, 3.4},
    {66, 170, 2.4},
}};
constexpr std::array<Mark, 9> beans{{
    {86, 112, -20},
    {124, 104, 15},
    {170, 110, -35},
    {58, 146, 40},
    {202, 130, -30},
    {72, 198, 30},
    {110, 208, -10},
    {156, 210, 25},
    {196, 198, -30},
}};
// Order matters here: drawTexture picks the pale seeds by index, so moving a row changes which
// ones are pale.
constexpr std::array<Mark, 15> sesameSeeds{{
    {92, 112, -30},
    {106, 102, 15},
    {122, 95, -10},
    {138, 93, 35},
    {154, 97, -25},
    {170, 104, 10},
    {184, 115, -40},
    {196, 128, 20},
    {80, 126, 40},
    {114, 113, 50},
    {130, 107, -45},
    {147, 110, 5},
    {163, 117, 60},
    {178, 128, -15},
    {99, 124, -5},
}};

Color hex(std::uint32_t rgb, double alpha = 1) { return Color::rgb(rgb, alpha); }

// Texture strokes: round caps, miter joins.
StrokeStyle markStroke(double width) { return roundCapStroke(width); }

void circle(const ArtContext& c, double x, double y, double r, const Color& colour) {
    c.fillEllipse({x - r, y - r, 2 * r, 2 * r}, colour);
}

// A fresh copy moved to (x, y) and turned.
ArtContext markAt(const ArtContext& c, double x, double y, double degrees) {
    // Work on a copy, since callers reuse the same context for the next mark and the moves would
    // otherwise add up. Translating before rotating turns the mark about its own centre.
    ArtContext m = c;
    m.translate(x, y).rotateDegrees(degrees);
    return m;
}

}  // namespace

void drawTexture(const ArtContext& c, PlumiBase base, const Palette& palette) {
    switch (base) {
        case PlumiBase::plain:
            for (const Mark& m : starch) circle(c, m.x, m.y, m.value, Color::white().withOpacity(0.9));
            break;
        case PlumiBase::sakura:
            c.fill(artPath(ArtPath::sakuraLeaf), hex(0x9DBF7E));
            c.stroke(artPath(ArtPath::sakuraRib), hex(0x7C9F5E), markStroke(2.6));
            c.stroke(artPath(ArtPath::sakuraVeins), hex(0x7C9F5E, 0.7), markStroke(1.8));
            // Five petals, 72 degrees apart, around (150, 106). Each starts 1 unit from that
            // centre, and the disc of radius 2.4 painted next covers the inner ends.
            for (int k = 0; k < 5; ++k) markAt(c, 150, 106, 72.0 * k).fillEllipse({-3.6, -10, 7.2, 9}, hex(0xFFF6F8));
            c.fillEllipse({147.6, 103.6, 4.8, 4.8}, hex(0xE58FA6));
            break;
        // Both bases share these marks and differ only through the palette's shade.
        case PlumiBase::kinako:
        case PlumiBase::yuzu: {
            int i = 0;
            for (const Point& p : speckles())
                markAt(c, p.x, p.y, 31.0 * i++).fillEllipse({-1.2, -1.3, 2.4, 2.6}, palette.shade.withOpacity(0.7));
            break;
        }
        case PlumiBase::isobe:
            c.fillEllipse({90.2, 105, 19.6, 14}, hex(0xC99A62, 0.45));
            c.fillEllipse({151.6, 100, 16.8, 12}, hex(0xC99A62, 0.45));
            c.fillEllipse({125.7, 117.5, 12.6, 9}, hex(0xC99A62, 0.45));
            c.fill(artPath(ArtPath::nori), hex(0x2F3B30));
            c.stroke(artPath(ArtPath::noriSheen), hex(0x5C6E57, 0.8), markStroke(3));
            break;
        case PlumiBase::imo:
            c.fill(artPath(ArtPath::imoSkin), hex(0x9C6E9C));
            c.stroke(artPath(ArtPath::imoEdge), hex(0xBE92BC), markStroke(3));
            break;
        case PlumiBase::yomogi: {
            int i = 0;
            // Same positions as the kinako specks, but these are twice as long as wide, so the
            // 47-degree step (0, 47, 94...) visibly scatters their directions.
            for (const Point& p : speckles())
                markAt(c, p.x, p.y, 47.0 * i++).fillEllipse({-2.6, -1.3, 5.2, 2.6}, hex(0x6C8655, 0.55));
            break;
        }
        case PlumiBase::ramune:
            for (const Mark& m : ramuneBubbles) {
                c.stroke(platform::Path::ellipse({m.x - m.value, m.y - m.value, 2 * m.value, 2 * m.value}),
                         palette.light.withOpacity(0.85), plainStroke(2));
            }
            c.fillEllipse({179, 111, 14, 14}, palette.light.withOpacity(0.55));
            break;
        case PlumiBase::mame:
            for (const Mark& m : beans) {
                const ArtContext bean = markAt(c, m.x, m.y, m.value);
                // The two ovals overlap to give a soft rim: 0.16 opacity outside, about 0.45 where
                // both lie (1 - 0.84 * 0.66).
                bean.fillEllipse({-6.4, -4.6, 12.8, 9.2}, hex(0x4A3A45, 0.16));
                bean.fillEllipse({-5.5, -3.8, 11, 7.6}, hex(0x4A3A45, 0.34));
            }
            break;
        case PlumiBase::kuri:
            c.fill(artPath(ArtPath::kuriNut), hex(0x8A5A3B));
            c.stroke(artPath(ArtPath::kuriBase), hex(0xC9A06E), markStroke(4));
            c.fillEllipse({160, 100, 7, 10}, hex(0xB98563, 0.8));
            break;
        case PlumiBase::mitarashi:
            c.fill(artPath(ArtPath::mitarashiGlaze), hex(0xC98B4E));
            c.stroke(artPath(ArtPath::mitarashiShine), hex(0xF2C994, 0.85), markStroke(6));
            break;
        case PlumiBase::hanami:
            c.fill(artPath(ArtPath::hanamiPink), hex(0xF4C3CD));
            c.fill(artPath(ArtPath::hanamiGreen), hex(0xBCD59C));
            break;
        case PlumiBase::blackSesame:
            // Indexes 1, 4, 7, 10 and 13 are pale, so 5 of the 15 seeds; the rest take the
            // palette's shade.
            for (std::size_t i = 0; i < sesameSeeds.size(); ++i) {
                const Mark& m = sesameSeeds[i];
                markAt(c, m.x, m.y, m.value)
                    .fill(artPath(ArtPath::sesameSeed), i % 3 == 1 ? hex(0xF6F1E8) : palette.shade.withOpacity(0.75));
            }
            break;
        case PlumiBase::pandan:
            c.stroke(artPath(ArtPath::pandanCrease), palette.shade.withOpacity(0.5), markStroke(3));
            break;
        case PlumiBase::cocoa:
            c.stroke(artPath(ArtPath::cocoaSwirl), palette.light.withOpacity(0.65), markStroke(5));
            break;
        case PlumiBase::thaiTea: c.fill(artPath(ArtPath::thaiTeaRibbon), palette.light.withOpacity(0.8)); break;
        // A base without its own case gets no texture, and a newly added one lands here silently.
        default: break;
    }
}

// With neutral motion and pose and full height the result is (0, -150); at height 0.82 it is (0,
// -123).
Point top(const PlumiPose& pose, const PlumiDay& day, const Tweaks& tweaks) {
    const std::int64_t revealed = day.revealed();
    const Motion m = motion(pose.gesture, pose.progress, day.traits, revealed);
    // A set bodyHeight wins, even at 0. Otherwise the step falls between revealed 2 (0.82) and 3
    // (1.0).
    const double h = tweaks.bodyHeight ? *tweaks.bodyHeight : (revealed > 2 ? 1.0 : 0.82);
    // The factors multiply, so effects compound. Pull acts unevenly by sign: 1 shortens the body
    // to 0.94, -1 stretches it to 1.12.
    const double sy = (1 - 0.035 * pose.breathe) * m.scaleY * (1 + 0.225 * pose.puff) *
                      (1 - 0.06 * std::max(pose.pull, 0.0) - 0.12 * std::min(pose.pull, 0.0)) * h *
                      (1 + 0.38 * pose.tall);
    const double ax = 135 + m.bodyX + 3 * pose.lean;
    const double ay = 225 + m.bodyY;
    const double t = (m.tilt + 3 * pose.pull + 2.5 * pose.lean) * std::numbers::pi / 180;
    // Lean both shifts and tilts: lean 1 on an otherwise neutral pose gives x = 3 + 150 * sin(2.5
    // degrees), about 9.5.
    return {ax - 135 + 150 * sy * std::sin(t), ay - 225 - 150 * sy * std::cos(t)};
}

}  // namespace plumi::SoftPlumi
