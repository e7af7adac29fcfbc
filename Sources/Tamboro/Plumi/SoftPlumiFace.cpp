/*
 * Draws the eyes, mouth and cheeks at fixed art box coordinates, mirrored around x = 133. For eyes
 * and mouth a chain of overrides decides the shape: momentary states such as closed eyes or
 * talking win over the pose's face, and the traits decide where neither has a say. The context
 * passed in carries the movement and scaling, so the shapes here need no knowledge of the pose's
 * motion.
 */
#include <cmath>
#include <numbers>

#include "Tamboro/Plumi/PlumiPaths.hpp"
#include "Tamboro/Plumi/SoftPlumiDrawers.hpp"

namespace plumi::SoftPlumi {

using platform::Color;
using platform::Path;
using platform::Rect;
using Eyes = PlumiTraits::Eyes;
using Mouth = PlumiTraits::Mouth;

namespace {

// Used by the bean eyes and the spirals, and eyeCentres by the droopy eyes too. The dots and round
// eyes have the same centres written out in their rectangles, so a change here has to be carried
// over to them.
constexpr double eyeLine = 153;
constexpr double eyeCentres[2] = {103, 163};

// Made once and shared. At 0.55 opacity the body colour shows through and tints the blush.
const Color& blush() {
    static const Color c{221.0 / 255, 159.0 / 255, 152.0 / 255, 0.55};
    return c;
}

const Color& tonguePink() {
    static const Color c{230.0 / 255, 173.0 / 255, 176.0 / 255, 1};
    return c;
}

// Every stroked feature: 3.5 wide, round caps and joins.
const platform::StrokeStyle& featureStroke() {
    static const platform::StrokeStyle style = roundStroke(3.5);
    return style;
}

void strokeFeature(const ArtContext& c, ArtPath id, const Color& ink) { c.stroke(artPath(id), ink, featureStroke()); }

// The rectangles are left, top, width and height: 99 + 8 / 2 = 103 and 147 + 12 / 2 = 153, the
// first eye's centre.
void dotEyes(const ArtContext& c, const Color& ink) {
    c.fillEllipse({99, 147, 8, 12}, ink);
    c.fillEllipse({159, 147, 8, 12}, ink);
}

void roundEyes(const ArtContext& c, const Color& ink, const Color& light) {
    c.fillEllipse({97, 145, 12, 16}, ink);
    c.fillEllipse({157, 145, 12, 16}, ink);
    // The glints come after the ink or they would be covered. Both sit 2 left of and 3 above the
    // eye's centre, so the light seems to come from one side.
    c.fillEllipse({99.2, 148.2, 3.6, 3.6}, light);
    c.fillEllipse({159.2, 148.2, 3.6, 3.6}, light);
}

void closedLids(const ArtContext& c, const Color& ink) {
    strokeFeature(c, ArtPath::sleepyEyes, ink);
    strokeFeature(c, ArtPath::sleepyLashes, ink);
}

// One eye style, both eyes.
void eyesOfStyle(const ArtContext& c, Eyes style, bool peeking, const Color& ink, const Color& light) {
    // A peek needs eyes that look open, so the styles with shut or lowered lids become dots for
    // it. The other styles keep their shape.
    if (peeking && (style == Eyes::sleepy || style == Eyes::smiling || style == Eyes::droopy)) style = Eyes::dots;
    switch (style) {
        case Eyes::dots: dotEyes(c, ink); break;
        case Eyes::round: roundEyes(c, ink, light); break;
        case Eyes::bean:
            for (int i = 0; i < 2; ++i) {
                // A fresh copy for each eye keeps the first eye's move and turn out of the second.
                // The opposite angles make the pair symmetrical.
                ArtContext eye = c;
                eye.translate(eyeCentres[i], eyeLine).rotateDegrees(i == 0 ? -12 : 12);
                eye.fillEllipse({-3.8, -8, 7.6, 16}, ink);
            }
            break;
        case Eyes::almond: c.fill(artPath(ArtPath::almondEyes), ink); break;
        case Eyes::sleepy: closedLids(c, ink); break;
        case Eyes::smiling: strokeFeature(c, ArtPath::smilingEyes, ink); break;
        case Eyes::droopy:
            for (int i = 0; i < 2; ++i) {
                ArtContext eye = c;
                // Both paths are laid out around the origin, so this move places them, on y = 152
                // instead of the common eye line.
                eye.translate(eyeCentres[i], 152).rotateDegrees(i == 0 ? -12 : 12);
                eye.fill(artPath(ArtPath::droopyBowl), ink);
                strokeFeature(eye, ArtPath::droopyLid, ink);
            }
            break;
    }
}

// Two turns in 28 short lines, with the radius growing from 1 to 8. Halfway, at i = 14, the radius
// is 4.5 after one full turn, which puts the point at (cx + 4.5, 153). The starting point cx + 1
// matches the radius at t = 0. Both spirals form one path and take one stroke.
void dizzySpirals(const ArtContext& c, const Color& ink) {
    Path spirals;
    for (double cx : eyeCentres) {
        spirals.moveTo({cx + 1, eyeLine});
        for (int i = 1; i <= 28; ++i) {
            const double t = i / 28.0;
            const double r = 1 + 7 * t;
            const double a = 4 * std::numbers::pi * t;
            spirals.lineTo({cx + r * std::cos(a), eyeLine + r * std::sin(a)});
        }
    }
    c.stroke(spirals, ink, roundStroke(2.6));
}

}  // namespace

void drawEyes(const ArtContext& c, const PlumiTraits& traits, const PlumiPose::Face& face, bool closed, bool peeking,
              const Color& ink, const Color& light) {
    // Resting eyes are shut lids, except during a peek, which would make no sense with closed
    // eyes.
    const auto restingEyes = [&] {
        if (peeking) dotEyes(c, ink);
        else closedLids(c, ink);
    };
    // Comes first, so closed eyes override the kind and the expression of the face, even a dizzy
    // one.
    if (closed) return restingEyes();
    using Kind = PlumiPose::Face::Kind;
    switch (face.kind) {
        case Kind::blink: strokeFeature(c, ArtPath::blinkEyes, ink); return;
        case Kind::resting:
        case Kind::calm: return restingEyes();
        case Kind::dizzy: return dizzySpirals(c, ink);
        case Kind::expression: break;
    }
    // The trait's eye style counts for content, curious and focused; the other expressions bring
    // their own shape. Brows are added on top of the eyes.
    switch (face.expression) {
        case PlumiExpression::content: eyesOfStyle(c, traits.eyes, peeking, ink, light); break;
        case PlumiExpression::happy:
            if (peeking) dotEyes(c, ink);
            else strokeFeature(c, ArtPath::smilingEyes, ink);
            break;
        case PlumiExpression::sleepy:
        case PlumiExpression::bashful: restingEyes(); break;
        case PlumiExpression::curious:
            eyesOfStyle(c, traits.eyes, peeking, ink, light);
            strokeFeature(c, ArtPath::curiousBrows, ink);
            break;
        case PlumiExpression::surprised: roundEyes(c, ink, light); break;
        case PlumiExpression::focused:
            eyesOfStyle(c, traits.eyes, peeking, ink, light);
            strokeFeature(c, ArtPath::focusedBrows, ink);
            break;
        // The first eye stays open as a dot and the other is a stroked line, whatever the trait or
        // a peek asks for.
        case PlumiExpression::wink:
            c.fillEllipse({99, 147, 8, 12}, ink);
            strokeFeature(c, ArtPath::winkEye, ink);
            break;
    }
}

void drawMouth(const ArtContext& c, const PlumiTraits& traits, const PlumiPose::Face& face, double talk,
               const Color& ink) {
    // Speech wins over the expression and the trait. Up to 0.15 the mouth counts as silent and
    // keeps its normal shape.
    if (talk > 0.15) {
        // Centred on x = 133 with a fixed top at 168, so the mouth opens downwards. At talk 1 it
        // is 13 by 13, starting at x = 126.5. The tongue appears above 0.5, when there is room:
        // its top is then at 177 and its lower edge at 180.4, just inside the mouth's end at 181.
        const Rect mouth{133 - (2 * talk + 4.5), 168, 4 * talk + 9, 9 * talk + 4};
        c.fillEllipse(mouth, ink);
        if (talk > 0.5) c.fillEllipse({mouth.midX() - 3, mouth.maxY() - 4, 6, 3.4}, tonguePink());
        return;
    }
    const auto smallO = [&] { c.fillEllipse({129, 168, 8, 10}, ink); };
    using Kind = PlumiPose::Face::Kind;
    if (face.kind == Kind::resting || face.kind == Kind::dizzy || face.is(PlumiExpression::sleepy) ||
        face.is(PlumiExpression::surprised))
        return smallO();
    if (face.is(PlumiExpression::happy)) {
        c.fill(artPath(ArtPath::happyMouth), ink);
        c.stroke(artPath(ArtPath::happyTongue), tonguePink(), plainStroke(3.0));
        return;
    }
    if (face.kind == Kind::calm) return strokeFeature(c, ArtPath::smileMouth, ink);
    // Reached by faces without a mouth of their own, such as a blink or the content expression.
    switch (traits.mouth) {
        case Mouth::smile: strokeFeature(c, ArtPath::smileMouth, ink); break;
        case Mouth::tinyO: smallO(); break;
        case Mouth::cat: strokeFeature(c, ArtPath::catMouth, ink); break;
        case Mouth::flat: strokeFeature(c, ArtPath::flatMouth, ink); break;
        case Mouth::wavy: strokeFeature(c, ArtPath::wavyMouth, ink); break;
    }
}

// A positive inset moves both cheeks towards the middle: with 5, their centres go from 85 and 181
// to 90 and 176. The freckles use the same inset to stay on the blush.
void drawCheeks(const ArtContext& c, bool freckles, const Color& ink, double inset) {
    c.fillEllipse({75 + inset, 162, 20, 10}, blush());
    c.fillEllipse({171 - inset, 162, 20, 10}, blush());
    // Freckles are added to the blush, not drawn in its place.
    if (!freckles) return;
    const Color dot = ink.withOpacity(0.45);
    const platform::Point centres[] = {{80 + inset, 166}, {87 + inset, 168}, {178 - inset, 168}, {185 - inset, 165}};
    for (const auto& p : centres) c.fillEllipse({p.x - 1.2, p.y - 1.2, 2.4, 2.4}, dot);
}

}  // namespace plumi::SoftPlumi
