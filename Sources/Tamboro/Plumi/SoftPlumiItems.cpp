/*
 * Draws what the mascot wears and holds in two layers: a rim stroked along the item's outline
 * pieces, then its coloured shapes on top, which hide the inner half of that rim. The outline
 * makers and the paint switches describe the same shapes in the same local coordinates, so a
 * change to a size or path in one has to be made in the other too. Worn items first get a context
 * derived from the body's, which follows the soft body's shift, undoes its stretch and adds the
 * item's own tilt; keepsakes are drawn in a frame the caller has already placed. Outlines are
 * built on first use and then shared by reference, while the placing is worked out on each call.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "Tamboro/Plumi/PlumiPaths.hpp"
#include "Tamboro/Plumi/SoftPlumiDrawers.hpp"

namespace plumi::SoftPlumi {

using platform::Color;
using platform::Path;
using platform::Point;
using platform::Rect;
using platform::Size;
using platform::Transform;
using Accessory = PlumiTraits::Accessory;
using Keepsake = PlumiTraits::Keepsake;

namespace {

constexpr double pi = std::numbers::pi;

Color hex(std::uint32_t rgb) { return Color::rgb(rgb); }

Transform rotationDegrees(double degrees) { return Transform::rotation(degrees * pi / 180); }

// A filled shape has line width 0, so its rim straddles the edge; a stroked line carries its own
// width, so the rim shows on both sides of it.
OutlinePiece shape(const Path& p) { return {p, 0}; }
OutlinePiece line(const Path& p, double width) { return {p, width}; }

Path ellipse(const Rect& r) { return Path::ellipse(r); }
Path rounded(const Rect& r, double radius) { return Path::roundedRect(r, radius, platform::CornerStyle::continuous); }

// The beret and the party hat are not counted here: they take the side anchor and tilt that the
// bow and the flower use.
bool isHat(Accessory a) {
    return a == Accessory::beanie || a == Accessory::strawHat || a == Accessory::crown || a == Accessory::halo;
}
bool isFaceWorn(Accessory a) {
    return a == Accessory::glasses || a == Accessory::scarf || a == Accessory::sleepMask || a == Accessory::bandage;
}

// The point, in the body's coordinates, at which the soft body's shift and sway are read for an
// item. accessoryFrame repeats these points in its own translations, so the two must stay equal or
// an item would bend about one place and sit at another.
Point accessoryAnchor(Accessory a) {
    if (isHat(a)) return {133, 93};
    switch (a) {
        case Accessory::glasses:
        case Accessory::sleepMask:
        case Accessory::bandage: return {133, 158};
        case Accessory::scarf: return {133, 195};
        case Accessory::headphones: return {133, 150};
        default: return {180, 99};
    }
}

bool isStretched(Size s) { return s.width != 1 || s.height != 1; }

// Scales about the current origin, so the context must already stand at the item's anchor, or the
// item would slide as the body stretches. A body 1.25 wide gives a factor of 0.8, and the two
// multiply back to 1. Neither side of the stretch may be zero.
void unstretch(ArtContext& c, Size s) {
    if (isStretched(s)) c.scale(1 / s.width, 1 / s.height);
}

// For items drawn in the body's coordinates instead of around their own origin: `about` stays
// where it is. With a width of 1.25 about x = 133, a point at 143 goes to 141, and the body's
// stretch brings those 8 units back to 10.
void unstretchAbout(ArtContext& c, Size s, Point about) {
    if (!isStretched(s)) return;
    c.translate(about.x, about.y).scale(1 / s.width, 1 / s.height).translate(-about.x, -about.y);
}

void rim(const ArtContext& c, const std::vector<OutlinePiece>& pieces) {
    strokeOutline(c, pieces, itemRim(), itemRimStyle().width);
}

// The petals as paths already turned, since an outline piece carries no transform of its own. They
// must match the ellipse and the 72 degree steps that paintAccessory uses.
std::vector<OutlinePiece> flowerPetals() {
    std::vector<OutlinePiece> out;
    for (int k = 0; k < 5; ++k) out.push_back(shape(ellipse({-8, -22, 16, 22}).transformed(rotationDegrees(72.0 * k))));
    return out;
}

// Later shapes cover earlier ones, so the order within a case matters. Glasses, scarf and sleep
// mask are painted in the body's coordinates (the two lenses centre on x = 103 and 163, either
// side of 133); the others are painted around the origin that accessoryFrame moved to their
// anchor.
void paintAccessory(const ArtContext& c, Accessory a) {
    switch (a) {
        case Accessory::bow:
            c.fill(artPath(ArtPath::bow), hex(0xC98691));
            c.fillEllipse({-6, -7, 12, 14}, hex(0xE6ADB0));
            break;
        case Accessory::sprout:
            c.stroke(artPath(ArtPath::sproutStem), hex(0x829972), roundCapStroke(3.5));
            c.fill(artPath(ArtPath::sproutLeafA), hex(0xA6B98B));
            c.fill(artPath(ArtPath::sproutLeafB), hex(0x8EA97D));
            break;
        case Accessory::flower:
            for (int k = 0; k < 5; ++k) {
                // A fresh copy for each petal, because turns add up: on one shared context they
                // would come to 0, 72, 216, 432 and 720 degrees, and the last two petals would
                // land on earlier ones.
                ArtContext petal = c;
                petal.rotateDegrees(72.0 * k);
                petal.fillEllipse({-8, -22, 16, 22}, hex(0xE9AE9E));
            }
            c.fillEllipse({-6, -6, 12, 12}, hex(0xFFF0C8));
            break;
        case Accessory::beret:
            c.fill(artPath(ArtPath::beretTop), hex(0x8CA9A3));
            c.stroke(artPath(ArtPath::beretBand), hex(0x73968E), roundCapStroke(7));
            c.stroke(artPath(ArtPath::beretStem), hex(0x73968E), roundCapStroke(5));
            break;
        case Accessory::beanie:
            c.fill(artPath(ArtPath::beanieTop), hex(0xBF8F93));
            c.fillRoundedRect({-35, 0, 72, 12}, 6, hex(0xD7A8A8));
            c.fillEllipse({-9, -41, 18, 18}, hex(0xE1BCB7));
            c.stroke(artPath(ArtPath::beanieRibs), hex(0xD7A8A8), plainStroke(2.5));
            break;
        case Accessory::glasses:
            c.stroke(ellipse({89, 139, 28, 28}), hex(0x94775C), plainStroke(3.5));
            c.stroke(ellipse({149, 139, 28, 28}), hex(0x94775C), plainStroke(3.5));
            c.stroke(artPath(ArtPath::glassesBridge), hex(0x94775C), plainStroke(3.5));
            break;
        case Accessory::scarf:
            c.fill(artPath(ArtPath::scarfBand), hex(0xA17F9D));
            c.fill(artPath(ArtPath::scarfTail), hex(0xBA9BB4));
            break;
        case Accessory::strawHat:
            c.fillEllipse({-45, -5, 90, 18}, hex(0xCEB17C));
            c.fill(artPath(ArtPath::strawCrown), hex(0xE4CD9C));
            c.stroke(artPath(ArtPath::strawBand), hex(0x9FAD89), plainStroke(6));
            break;
        case Accessory::starClip:
            c.fill(artPath(ArtPath::starClip), hex(0xEDCB7E));
            c.stroke(artPath(ArtPath::starPin), hex(0xB69A70), roundCapStroke(4));
            break;
        case Accessory::crown:
            c.fill(artPath(ArtPath::crown), hex(0xE4C17E));
            c.stroke(artPath(ArtPath::crownBase), hex(0xCFAC67), roundCapStroke(5));
            c.fillEllipse({-4, -8, 8, 8}, hex(0xC78F98));
            break;
        case Accessory::partyHat:
            c.fill(artPath(ArtPath::partyHat), hex(0x8FC3B6));
            c.fill(artPath(ArtPath::partyHatStripes), hex(0xFFF4DA));
            c.fillEllipse({-6.5, -55.5, 13, 13}, hex(0xEC9682));
            break;
        case Accessory::halo:
            // The halo strokes its own rim here, as its outline has no pieces: 12 wide under a
            // ring of 6 leaves 3 showing on either side.
            c.stroke(ellipse({-28, -52, 56, 15}), itemRim(), plainStroke(12));
            c.stroke(ellipse({-28, -52, 56, 15}), hex(0xEBC779), plainStroke(6));
            c.stroke(artPath(ArtPath::haloShine), hex(0xF8E5AE), roundCapStroke(2.5));
            break;
        case Accessory::headphones:
            c.stroke(artPath(ArtPath::headphoneBand), hex(0xC98473), roundCapStroke(7));
            c.fillRoundedRect({-92, -19, 18, 38}, 8, hex(0xE09A84));
            c.fillRoundedRect({74, -19, 18, 38}, 8, hex(0xE09A84));
            c.fillRoundedRect({-86, -13, 8, 26}, 3.5, hex(0xF3C9B5));
            c.fillRoundedRect({78, -13, 8, 26}, 3.5, hex(0xF3C9B5));
            break;
        case Accessory::sleepMask:
            c.stroke(artPath(ArtPath::sleepMaskStrap), hex(0x8A7DB3), roundCapStroke(4));
            c.fill(artPath(ArtPath::sleepMask), hex(0xA99BCF));
            c.stroke(artPath(ArtPath::sleepMaskStitches), hex(0xFFF6E4), roundCapStroke(2.8));
            break;
        // Painted by drawBandage, to which drawAccessory turns before it gets here.
        case Accessory::bandage: break;
    }
}

// Works on a copy of the face's context, so the bandage goes where the face goes; the angle,
// stretch and soft body given to drawAccessory are not applied to it. Its outline is empty too, so
// the rim is stroked here, before the strip that covers its inner half.
void drawBandage(const ArtContext& face) {
    ArtContext c = face;
    c.concat(bandageSpot());
    const Path strip = rounded({-18, -6.5, 36, 13}, 6.5);
    c.stroke(strip, itemRim(), itemRimStyle());
    c.fill(strip, hex(0xE2B78A));
    c.fillRoundedRect({-6.5, -5, 13, 10}, 2.5, hex(0xF4DEC0));
    // Corners of dots 2.2 across: adding half of that puts their centres at 12.5 left and right
    // and 2.5 above and below the middle.
    for (const Point p : {Point{-13.6, -3.6}, Point{-13.6, 1.4}, Point{11.4, -3.6}, Point{11.4, 1.4}})
        c.fillEllipse({p.x, p.y, 2.2, 2.2}, hex(0xC69C6E));
}

// Shared by the outline and the painting, so that rim and fill cannot drift apart.
Path pencilBody() { return rounded({-5, -26, 11, 48}, 2); }
Path lanternBody() { return rounded({-15, -16, 30, 37}, 9); }

}  // namespace

void strokeOutline(const ArtContext& c, const std::vector<OutlinePiece>& pieces, const Color& color, double width) {
    for (const OutlinePiece& piece : pieces) c.stroke(piece.path, color, roundStroke(piece.lineWidth + width));
}

namespace {

// Lists what gets a rim, with the widths and rectangles of paintAccessory. Details left out, such
// as the beanie's ribs or the straw hat's band, are painted without one. An empty list means no
// rim from here: the glasses have none, and the halo and the bandage stroke their own.
std::vector<OutlinePiece> makeAccessoryOutline(Accessory a) {
    switch (a) {
        case Accessory::bow: return {shape(artPath(ArtPath::bow)), shape(ellipse({-6, -7, 12, 14}))};
        case Accessory::sprout:
            return {shape(artPath(ArtPath::sproutLeafA)), shape(artPath(ArtPath::sproutLeafB)),
                    line(artPath(ArtPath::sproutStem), 3.5)};
        case Accessory::flower: return flowerPetals();
        case Accessory::beret:
            return {shape(artPath(ArtPath::beretTop)), line(artPath(ArtPath::beretBand), 7),
                    line(artPath(ArtPath::beretStem), 5)};
        case Accessory::beanie:
            return {shape(artPath(ArtPath::beanieTop)), shape(rounded({-35, 0, 72, 12}, 6)),
                    shape(ellipse({-9, -41, 18, 18}))};
        case Accessory::glasses: return {};
        case Accessory::scarf: return {shape(artPath(ArtPath::scarfBand)), shape(artPath(ArtPath::scarfTail))};
        case Accessory::strawHat: return {shape(ellipse({-45, -5, 90, 18})), shape(artPath(ArtPath::strawCrown))};
        case Accessory::starClip: return {shape(artPath(ArtPath::starClip)), line(artPath(ArtPath::starPin), 4)};
        case Accessory::crown: return {shape(artPath(ArtPath::crown)), line(artPath(ArtPath::crownBase), 5)};
        case Accessory::partyHat: return {shape(artPath(ArtPath::partyHat)), shape(ellipse({-6.5, -55.5, 13, 13}))};
        case Accessory::halo: return {};
        case Accessory::headphones:
            return {line(artPath(ArtPath::headphoneBand), 7), shape(rounded({-92, -19, 18, 38}, 8)),
                    shape(rounded({74, -19, 18, 38}, 8))};
        case Accessory::sleepMask: return {shape(artPath(ArtPath::sleepMask))};
        case Accessory::bandage: return {};
    }
    return {};
}

std::vector<OutlinePiece> makeKeepsakeOutline(Keepsake k) {
    switch (k) {
        case Keepsake::book: return {shape(artPath(ArtPath::bookCover))};
        case Keepsake::tea:
            return {shape(artPath(ArtPath::teaCup)), line(artPath(ArtPath::teaHandle), 6),
                    shape(ellipse({-20.5, -18.5, 41, 11}))};
        case Keepsake::heart: return {shape(artPath(ArtPath::heart))};
        case Keepsake::plant:
            return {shape(artPath(ArtPath::plantPot)), shape(rounded({-19, -3, 39, 7}, 3)),
                    shape(artPath(ArtPath::plantLeafA)), shape(artPath(ArtPath::plantLeafB)),
                    line(artPath(ArtPath::plantStem), 3)};
        case Keepsake::crane: return {shape(artPath(ArtPath::craneBody))};
        case Keepsake::pencil: {
            // The same turn drawKeepsake gives its context for the pencil; a different angle would
            // leave the rim askew from the body.
            const Transform turn = rotationDegrees(-28);
            return {shape(pencilBody().transformed(turn)), shape(artPath(ArtPath::pencilTip).transformed(turn))};
        }
        case Keepsake::lantern: return {shape(lanternBody()), line(artPath(ArtPath::lanternHandle), 3)};
        case Keepsake::dango: {
            // The tilt is worked into the paths, where drawKeepsake puts it on the context
            // instead; both take it from dangoTilt().
            std::vector<OutlinePiece> out{line(artPath(ArtPath::dangoStick).transformed(dangoTilt()), 4)};
            for (const DangoBall& ball : dangoBalls())
                out.push_back(shape(ellipse(ball.rect).transformed(dangoTilt())));
            return out;
        }
        case Keepsake::onigiri: return {shape(artPath(ArtPath::onigiri))};
        case Keepsake::daruma: return {shape(artPath(ArtPath::daruma).transformed(darumaSpot()))};
        case Keepsake::balloon: return {shape(artPath(ArtPath::balloon)), shape(artPath(ArtPath::balloonKnot))};
    }
    return {};
}

std::vector<OutlinePiece> makeHeadsetOutline(bool cup) {
    std::vector<OutlinePiece> out;
    if (cup) out.push_back(shape(rounded({-91, -17, 17, 34}, 7)));
    out.push_back(line(artPath(ArtPath::headsetArm), 3));
    out.push_back(shape(rounded({-36, 23.5, 11, 9}, 4.5)));
    return out;
}

// Every value's outline, made once: a living mascot strokes its items'
// outlines each frame.
template <typename E, E last, typename Make>
const std::vector<OutlinePiece>& keptOutline(E value, Make make) {
    // Built on the first call, for all values from 0 to `last` at once. The table belongs to the
    // template's types, not to the function passed in: two makers of the same type for one enum
    // would share the table of whichever came first.
    static const auto all = [&] {
        std::array<std::vector<OutlinePiece>, static_cast<std::size_t>(last) + 1> out;
        for (std::size_t i = 0; i < out.size(); ++i) out[i] = make(static_cast<E>(i));
        return out;
    }();
    const auto i = static_cast<std::size_t>(value);
    static const std::vector<OutlinePiece> none;
    // A value beyond `last` gets an empty outline, and so no rim, instead of a read past the
    // table. The reference stays valid because `none` is static.
    return i < all.size() ? all[i] : none;
}

}  // namespace

const std::vector<OutlinePiece>& accessoryOutline(Accessory a) {
    // The second argument must be the enum's highest value: an accessory added after it would
    // quietly lose its rim until this is changed.
    return keptOutline<Accessory, Accessory::bandage>(a, makeAccessoryOutline);
}

const std::vector<OutlinePiece>& keepsakeOutline(Keepsake k) {
    return keptOutline<Keepsake, Keepsake::balloon>(k, makeKeepsakeOutline);
}

const std::vector<OutlinePiece>& headsetOutline(bool cup) {
    static const std::vector<OutlinePiece> with = makeHeadsetOutline(true), without = makeHeadsetOutline(false);
    return cup ? with : without;
}

// Transforms added later act first on what is drawn, so read the steps from the bottom up: the
// item's tilt and the undone stretch come before the move to its anchor, and the body's sway and
// shift come last.
ArtContext accessoryFrame(const ArtContext& body, Accessory a, double angle, Size stretch, bool showEyes,
                          const Soft& soft) {
    const Point anchor = accessoryAnchor(a);
    ArtContext c = body;
    c.translate(soft.shift(anchor));
    // How strongly the sway acts at the anchor's height: 0 from y = 225 down, 1 from y = 75 up. A
    // hat at 93 gets 132 / 150 = 0.88, a scarf at 195 only 0.2.
    const double k = std::clamp((225 - anchor.y) / 150, 0.0, 1.0);
    // Turns the item by the slope of a sideways bend of sway * k * k, so that it leans with the
    // body there. A sway of 10 at a hat's 0.88 gives atan(0.117), about 6.7 degrees. The turn is
    // about the anchor, which therefore stays put.
    c.translate(anchor.x, anchor.y).rotate(std::atan(2 * soft.sway * k / 150)).translate(-anchor.x, -anchor.y);
    if (isHat(a)) {
        c.translate(133, 93);
        // Undone before the tilt is added, so that it works along the body's own axes; the other
        // way round, a tilted hat would come out skewed.
        unstretch(c, stretch);
        c.rotateDegrees(angle - 6);
    } else if (isFaceWorn(a)) {
        // Turns about a point lower than the glasses' anchor and then moves the origin back,
        // because these items are drawn in the body's coordinates.
        c.translate(133, 174).rotateDegrees(angle).translate(-133, -174);
        unstretchAbout(c, stretch, a == Accessory::scarf ? Point{133, 195} : Point{133, 158});
        // With the eyes showing, the mask is pushed up clear of its usual place, from 158 to 126.
        // Coming after the stretch is undone, the 32 units are the mask's own and follow its tilt.
        if (a == Accessory::sleepMask && showEyes) c.translate(0, -32);
    } else if (a == Accessory::headphones) {
        c.translate(133, 150);
        unstretch(c, stretch);
        c.rotateDegrees(angle);
    } else {
        c.translate(180, 99);
        unstretch(c, stretch);
        c.rotateDegrees(angle + 12);
    }
    return c;
}

void drawAccessory(const ArtContext& body, Accessory a, double angle, Size stretch, const ArtContext& face,
                   bool showEyes, const Soft& soft) {
    // Has to come first: the bandage needs the face's context and none of the frame worked out
    // below.
    if (a == Accessory::bandage) return drawBandage(face);
    const ArtContext c = accessoryFrame(body, a, angle, stretch, showEyes, soft);
    rim(c, accessoryOutline(a));
    paintAccessory(c, a);
}

ArtContext headsetFrame(const ArtContext& body, Size stretch, const Soft& soft) {
    ArtContext c = body;
    // The shift is read at y = 158 although the headset's origin lies at 150. Unlike
    // accessoryFrame, this adds no turn for the sway: the headset moves with the body but stays
    // upright to it.
    c.translate(Point{133, 150} + soft.shift({133, 158}));
    unstretch(c, stretch);
    return c;
}

void drawHeadset(const ArtContext& body, Size stretch, bool cup, const Soft& soft) {
    const ArtContext c = headsetFrame(body, stretch, soft);
    // The headset has a rim width of its own instead of the one rim() takes from itemRimStyle().
    strokeOutline(c, headsetOutline(cup), itemRim(), 3.5);
    c.stroke(artPath(ArtPath::headsetArm), hex(0x6F7882), roundCapStroke(3));
    if (cup) {
        c.fillRoundedRect({-91, -17, 17, 34}, 7, hex(0x7F8892));
        c.fillRoundedRect({-85.5, -11, 8, 22}, 3, hex(0xA9B0B8));
    }
    c.fillRoundedRect({-36, 23.5, 11, 9}, 4.5, hex(0xE5B86A));
}

// The caller's frame must already have its origin at the keepsake's place, as the shapes are given
// around it. Cases that need a further turn make a copy, which leaves that frame as it was for the
// caller.
void drawKeepsake(const ArtContext& frame, Keepsake k) {
    rim(frame, keepsakeOutline(k));
    const ArtContext& c = frame;
    switch (k) {
        case Keepsake::book:
            c.fill(artPath(ArtPath::bookCover), hex(0x8CA9A3));
            c.fill(artPath(ArtPath::bookPages), hex(0xFFF0D5));
            c.stroke(artPath(ArtPath::bookLines), hex(0xC0AD8C), roundCapStroke(1.7));
            break;
        case Keepsake::tea:
            // Painted before the cup, which covers the handle where the two overlap.
            c.stroke(artPath(ArtPath::teaHandle), hex(0x94ACA4), plainStroke(6));
            c.fill(artPath(ArtPath::teaCup), hex(0xB4C7BB));
            c.fillEllipse({-20.5, -18.5, 41, 11}, hex(0xE5D3AE));
            break;
        case Keepsake::heart:
            c.fill(artPath(ArtPath::heart), hex(0xD995A1));
            c.stroke(artPath(ArtPath::heartShine), hex(0xF1BBC3), roundCapStroke(4));
            break;
        case Keepsake::plant:
            c.fill(artPath(ArtPath::plantPot), hex(0xCBA08A));
            c.fillRoundedRect({-19, -3, 39, 7}, 3, hex(0xDDB9A0));
            c.stroke(artPath(ArtPath::plantStem), hex(0x7E9A76), plainStroke(3));
            c.fill(artPath(ArtPath::plantLeafA), hex(0xA6BE91));
            c.fill(artPath(ArtPath::plantLeafB), hex(0x87A57D));
            break;
        case Keepsake::crane:
            c.fill(artPath(ArtPath::craneBody), hex(0xA3BFCC));
            c.fill(artPath(ArtPath::craneLight), hex(0xCBDCE1));
            c.fill(artPath(ArtPath::craneHead), hex(0x86AAB9));
            break;
        case Keepsake::pencil: {
            ArtContext p = c;
            p.rotateDegrees(-28);
            p.fill(pencilBody(), hex(0xE0BE7D));
            p.fill(artPath(ArtPath::pencilTip), hex(0xEACFAC));
            p.fill(artPath(ArtPath::pencilLead), hex(0x73585C));
            p.fillRoundedRect({-5, -26, 11, 8}, 2, hex(0xC9919D));
            break;
        }
        case Keepsake::lantern:
            c.stroke(artPath(ArtPath::lanternHandle), hex(0x8C9B91), plainStroke(3));
            c.fill(lanternBody(), hex(0xB0BEB1));
            c.fillRoundedRect({-10, -11, 20, 27}, 5, hex(0xF3DDA7));
            c.stroke(artPath(ArtPath::lanternBands), hex(0x8C9B91), roundCapStroke(4));
            break;
        case Keepsake::dango: {
            ArtContext d = c;
            d.concat(dangoTilt());
            d.stroke(artPath(ArtPath::dangoStick), hex(0xCDAE82), roundCapStroke(4));
            // The balls are painted in the order dangoBalls() gives, so a later one covers an
            // earlier one and its highlight where they overlap. Highlights are placed from each
            // ball's corner inside the tilted context, so they tilt with it.
            for (const DangoBall& ball : dangoBalls()) {
                d.fillEllipse(ball.rect, hex(ball.color));
                d.fillEllipse({ball.rect.minX() + 5, ball.rect.minY() + 4, 7, 5}, Color::white().withOpacity(0.55));
            }
            break;
        }
        case Keepsake::onigiri:
            c.fill(artPath(ArtPath::onigiri), hex(0xFBF7EF));
            c.fillRoundedRect({-11, 3, 22, 18}, 2, hex(0x3D4A42));
            break;
        case Keepsake::daruma: {
            ArtContext d = c;
            d.concat(darumaSpot());
            d.fill(artPath(ArtPath::daruma), hex(0xCC6A60));
            d.fillEllipse({-14, -15, 28, 19}, hex(0xF8EBDA));
            // A filled eye and an open ring, centred alike at 6.5 left and right of the middle and
            // at y = -6.5; the ring's stroke adds 0.75 outside its 6 unit circle.
            d.fillEllipse({-10, -10, 7, 7}, hex(0x3B2F33));
            d.stroke(ellipse({3.5, -9.5, 6, 6}), hex(0x3B2F33), plainStroke(1.5));
            d.stroke(artPath(ArtPath::darumaBelly), hex(0xEBC779), roundCapStroke(2.5));
            d.stroke(artPath(ArtPath::darumaShine), hex(0xE59A8F), roundCapStroke(3));
            break;
        }
        case Keepsake::balloon:
            // The string is not among the outline pieces, so it has no rim; painted first, it runs
            // beneath the knot and the balloon.
            c.stroke(artPath(ArtPath::balloonString), hex(0x6E6660), roundCapStroke(2));
            c.fill(artPath(ArtPath::balloonKnot), hex(0xD27A68));
            c.fill(artPath(ArtPath::balloon), hex(0xEC9682));
            c.stroke(artPath(ArtPath::balloonShine), hex(0xF8C9BB), roundCapStroke(3.5));
            break;
    }
}

}  // namespace plumi::SoftPlumi
