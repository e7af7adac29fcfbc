/*
 * Works out where the parts of one mascot frame go, without painting them. fit creates the
 * Placement and placeBody sets the body's frame, stretch and bend; the paws, accessory, keepsake
 * and headset hang on these, so both must run before the other steps. While cutting, the steps
 * also append to room.cut, which has to be empty when a frame begins. It holds pointers to paths,
 * not copies, so those paths must stay alive and unchanged until the outline is painted.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "Tamboro/Plumi/SoftPlumiDrawers.hpp"
#include "Tamboro/Plumi/SoftPlumiPlacement.hpp"

namespace plumi::SoftPlumi {

using platform::Point;
using platform::Size;
using platform::Transform;
using Accessory = PlumiTraits::Accessory;
using Keepsake = PlumiTraits::Keepsake;
using Parts = Tweaks::Parts;

namespace {

// Where a held keepsake sits and how it is turned.
struct Hold {
    double y;
    double degrees;
};

Hold heldPlace(Keepsake k) {
    switch (k) {
        case Keepsake::plant: return {217, 0};
        case Keepsake::crane: return {203, 0};
        case Keepsake::pencil: return {205, -40};
        case Keepsake::lantern: return {213, 0};
        case Keepsake::dango: return {207, 78};
        default: return {203, 0};
    }
}

bool standsBeside(Keepsake k) {
    return k == Keepsake::plant || k == Keepsake::pencil || k == Keepsake::lantern || k == Keepsake::dango ||
           k == Keepsake::balloon;
}

// A sway or sag this small reads as none.
double deadZone(double v) { return std::abs(v) < 0.02 ? 0 : v; }

}  // namespace

std::optional<Placement> fit(ArtSurface& surface, const Transform& base, Size size, const PlumiDay& day,
                             const PlumiPose& pose, const Tweaks& tweaks) {
    const double side = std::min(size.width, size.height);
    // Written as !(side > 0) so that NaN is refused along with zero and negative sizes.
    if (!(side > 0) || !std::isfinite(side)) return std::nullopt;
    const ArtContext art(surface, fitTransform(size).then(base));
    Placement p{
        .art = art,
        .artInverse = art.transform().inverted(),
        .side = side,
        .k = side / 270,
        .parts = tweaks.parts,
        .palette = palette(day.base),
        .motion = motion(pose.gesture, pose.progress, day.traits, day.revealed()),
        .body = art,
    };
    // A hug tucks both paws in; a pointer raises the right one.
    p.hugging = pose.hug && day.shows(RevealStep::keepsake) && !pose.keyboard &&
                day.traits.keepsake != Keepsake::balloon;
    // The hug overrides the gesture's tuck and angles, while its outward and drop values still
    // apply.
    if (p.hugging) {
        p.motion.leftIn = p.motion.rightIn = 0.85;
        p.motion.leftAngle = p.motion.rightAngle = 152;
    }
    p.pointerPaw = pose.pointer && day.revealed() >= 3;
    if (p.pointerPaw) p.motion.rightOut = 1;
    return p;
}

void placeBody(Placement& p, FrameRoom& room, const PlumiDay& day, const PlumiPose& pose, bool sticker,
               const Tweaks& tweaks) {
    const Motion& M = p.motion;
    const Point basePoint{135 + M.bodyX + 3 * pose.lean, 225 + M.bodyY};
    const double theta = M.tilt + 3 * pose.pull + 2.5 * pose.lean;
    const double h = tweaks.bodyHeight ? *tweaks.bodyHeight : (day.revealed() >= 3 ? 1.0 : 0.82);
    // A negative pull narrows and lengthens the body, a positive one flattens it. With tall at 0,
    // pull = -1 gives W = 0.7 and H = 1.12 h, and pull = 1 gives W = 1 and H = 0.94 h.
    const double W = (1 + 0.3 * std::min(pose.pull, 0.0)) * (1 - 0.1 * pose.tall);
    const double H = (1 - 0.06 * std::max(pose.pull, 0.0) - 0.12 * std::min(pose.pull, 0.0)) * h *
                     (1 + 0.38 * pose.tall);
    p.stretch = {W, H};
    p.stretched = W != 1 || H != 1;
    // Breath, puff and the gesture's scales enter sx and sy but not p.stretch. Paws and keepsake
    // undo only the stretch, so they still swell and squash with the body.
    const double sx = (1 + 0.025 * pose.breathe) * (1 + 0.1125 * pose.puff) * M.scaleX * W;
    const double sy = (1 - 0.035 * pose.breathe) * (1 + 0.225 * pose.puff) * M.scaleY * H;
    // Read from the end: the base point (135, 225) goes to the origin, scaling and turning happen
    // there, and basePoint is where it lands. That point therefore holds still while the body
    // changes size or tilts.
    p.body.translate(basePoint).rotateDegrees(theta).scale(sx, sy).translate(-135, -225);

    // Sway and sag act in the body's turned and scaled frame.
    const double sway = deadZone(pose.sway), sag = deadZone(pose.sag);
    const double thetaRadians = theta * std::numbers::pi / 180;
    // Turned back by theta and divided by the scales, so that in the art box the bend keeps the
    // direction and size the pose asked for. At theta = 90 a sway of 10 becomes a sag of -10
    // before the division.
    const double swayTurned = sway * std::cos(thetaRadians) + sag * std::sin(thetaRadians);
    const double sagTurned = sag * std::cos(thetaRadians) - sway * std::sin(thetaRadians);
    // Soft expects a reach of 0 or more, so a negative pull, which narrows the body instead, gives
    // 0.
    p.soft = Soft{pose.pull >= 0 ? 72 * pose.pull : 0, swayTurned / sx, sagTurned / sy};
    const auto& table = shapes();
    const auto found = table.find(day.base);
    p.soft.bend(found != table.end() ? found->second : artPath(ArtPath::vanillaShape), room.outline);

    p.cutting = sticker && p.parts != Parts::face;
    if (p.cutting) room.cut.push_back({p.body, &room.outline, 0, 1, true});
}

void placePaws(Placement& p, FrameRoom& room, const PlumiDay& day) {
    p.showsPaws = day.shows(RevealStep::arms);
    if (!p.showsPaws) return;
    const Motion& M = p.motion;
    // The reach draws out the right side, so the left anchor follows only sway and sag.
    const Soft leftSoft{0, p.soft.sway, p.soft.sag};
    const Point leftAnchor = leftSoft.move(
        {70 - 18 * M.leftOut + 30 * M.leftIn, 181 - 5 * M.leftOut + 27 * M.leftIn + M.leftDrop});
    const Point rightAnchor = p.soft.move(
        {198 + 18 * M.rightOut - 30 * M.rightIn, 181 - 5 * M.rightOut + 27 * M.rightIn + M.rightDrop});
    for (int side = 0; side < 2; ++side) {
        ArtContext paw = p.body;
        // The order matters: the stretch is undone along the body's own axes, before any turning,
        // or the paw would come out skewed. Mirroring before the rotation makes equal angles turn
        // the two paws as mirror images.
        paw.translate(side == 0 ? leftAnchor : rightAnchor);
        if (p.stretched) paw.scale(1 / p.stretch.width, 1 / p.stretch.height);
        if (side == 0) paw.scale(-1, 1);
        paw.rotateDegrees(side == 0 ? M.leftAngle : (p.pointerPaw ? 0 : M.rightAngle));
        paw.scale(0.85, 0.85);
        room.paws.push_back(paw);
        if (p.cutting) room.cut.push_back({paw, &artPath(ArtPath::bean), 0, 0.85, true});
    }
}

// The accessory's frame serves the cut outline only: it is painted in a
// frame of its own.
void cutAccessory(Placement& p, FrameRoom& room, const PlumiDay& day, const PlumiPose& pose) {
    // Set even when nothing is cut, because cutHeadset reads it; this step has to run before that
    // one.
    p.showsAccessory = day.shows(RevealStep::accessory);
    if (!p.cutting || !p.showsAccessory) return;
    const ArtContext frame = accessoryFrame(p.body, day.traits.accessory, p.motion.accessoryTilt, p.stretch,
                                            pose.showEyes, p.soft);
    for (const OutlinePiece& piece : accessoryOutline(day.traits.accessory))
        room.cut.push_back({frame, &piece.path, piece.lineWidth, 1});
}

// The keyboard, or else the keepsake: held in a hug, or standing beside.
void placeKeepsake(Placement& p, FrameRoom& room, const PlumiDay& day, const PlumiPose& pose) {
    if (pose.keyboard) {
        // The keyboard uses the art frame, not the body's, so it stays put while the body moves.
        // keepsakeFrame is left empty in this case.
        if (p.cutting) room.cut.push_back({p.art, &artPath(ArtPath::keyboard), 0, 1});
        return;
    }
    if (!day.shows(RevealStep::keepsake)) return;
    const Keepsake keepsake = day.traits.keepsake;
    Point anchor;
    double turn = 0;
    if (p.hugging) {
        const Hold hold = heldPlace(keepsake);
        anchor = {133, hold.y};
        turn = hold.degrees;
    } else {
        anchor = standsBeside(keepsake) ? Point{176, 204} : Point{133, 204};
    }
    ArtContext frame = p.body;
    // The item is carried along by sway and sag as a rigid piece; shift leaves out the reach, so a
    // pull does not drag it to the right.
    frame.translate(anchor + p.soft.shift(anchor));
    if (p.stretched) frame.scale(1 / p.stretch.width, 1 / p.stretch.height);
    frame.rotateDegrees(turn);
    p.keepsakeFrame = frame;
    if (p.cutting)
        for (const OutlinePiece& piece : keepsakeOutline(keepsake))
            room.cut.push_back({frame, &piece.path, piece.lineWidth, 1});
}

// Headphones worn as the accessory take the headset's cups.
void cutHeadset(Placement& p, FrameRoom& room, const PlumiDay& day, const PlumiPose& pose) {
    p.cup = !(p.showsAccessory && day.traits.accessory == Accessory::headphones);
    if (!p.cutting || !pose.headset) return;
    const ArtContext frame = headsetFrame(p.body, p.stretch, p.soft);
    for (const OutlinePiece& piece : headsetOutline(p.cup))
        room.cut.push_back({frame, &piece.path, piece.lineWidth, 1});
}

}  // namespace plumi::SoftPlumi
