/*
 * Paints a frame in two phases that share a Placement and a FrameRoom. First the placing calls
 * work out where the parts sit and fill the room with bent outlines, cut pieces and paw frames;
 * then the paint functions read them back to front, from ground shadow to floating props. The room
 * is leased per drawing, so its buffers can be reused on the same thread. Canvas overloads wrap
 * the canvas in an ArtSurface and run the same pipeline, with or without a layer cache.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/SoftPlumiDrawers.hpp"
#include "Tamboro/Plumi/SoftPlumiLayerCache.hpp"
#include "Tamboro/Plumi/SoftPlumiPlacement.hpp"

namespace plumi::SoftPlumi {

using platform::Color;
using platform::Path;
using platform::Point;
using platform::Size;
using platform::StrokeStyle;
using platform::Transform;
using Accessory = PlumiTraits::Accessory;
using Parts = Tweaks::Parts;

namespace {

// The thread's room, or room of its own for a drawing that begins while
// another is under way on the same thread.
class RoomLease {
public:
    // The first lease on a thread claims the kept room by raising the flag; one made while the
    // flag is up builds its own room in own_. Cut pieces and paws are emptied because they are
    // collected anew for each frame, and leftovers would be painted again.
    RoomLease() {
        if (busy()) own_.emplace();
        else busy() = true;
        room().cut.clear();
        room().paws.clear();
    }
    // Just the lease that raised the flag lowers it. If a nested lease did so too, a later drawing
    // could take the kept room while the outer one is still using it.
    ~RoomLease() {
        if (!own_) busy() = false;
    }
    // A copy would lower the same flag a second time, possibly while the room is in use by another
    // lease.
    RoomLease(const RoomLease&) = delete;
    RoomLease& operator=(const RoomLease&) = delete;
    FrameRoom& room() { return own_ ? *own_ : kept(); }

private:
    // Being thread_local, the flag and the kept room need no lock: threads do not see each
    // other's.
    static bool& busy() {
        thread_local bool flag = false;
        return flag;
    }
    static FrameRoom& kept() {
        thread_local FrameRoom room;
        return room;
    }
    // Empty means that this lease uses the thread's kept room; room() and the destructor both
    // decide by it.
    std::optional<FrameRoom> own_;
};

// Changes `c` in place and leaves the point `about` where it was. The last call acts first on a
// coordinate: with about.x 133 and sx 2, x = 143 becomes 10, then 20, then 153.
void scaleAbout(ArtContext& c, Point about, double sx, double sy) {
    c.translate(about.x, about.y).scale(sx, sy).translate(-about.x, -about.y);
}

// The floating props rise with the body: `lift` is how far it is off the ground.
void drawProps(ArtSurface& surface, const ArtContext& art, const PlumiPose& pose, double lift) {
    // Leaves before beginStep, so a pose without props opens no props step. The tests ask whether
    // a phase is present, so a phase of 0 still draws.
    if (!(pose.zzz || pose.sparkles || pose.heart || pose.hum)) return;
    surface.beginStep(PaintStep::props);
    if (pose.zzz) drawZzz(art, *pose.zzz, lift);
    // Sparkles take no lift, so they keep their place while the other props rise with the body.
    if (pose.sparkles) drawSparkles(art, *pose.sparkles);
    if (pose.heart) drawFloatingHeart(art, *pose.heart, lift);
    if (pose.hum) drawNotes(art, *pose.hum, lift);
}

}  // namespace

// Scales first and then moves, so the offset is in units of `size`. For 540 by 300, k is 300 / 270
// = 1.11 and the art box starts at x = (540 - 300) / 2 = 120, y = 0.
Transform fitTransform(Size size) {
    const double s = std::min(size.width, size.height);
    const double k = s / 270;
    return Transform::scaling(k, k).then(
        Transform::translation((size.width - 270 * k) / 2, (size.height - 270 * k) / 2));
}

namespace {

// Parts whose shapes hold still in their own space from frame to frame are
// painted as layers in that space: a living mascot places them as pictures
// again. Their pictures get enough pixels for a puffed or stretched part, in
// steps wide enough that breathing keeps one picture.
template <typename Paint>
void inLayer(const Placement& p, const ArtContext& space, const Paint& paint) {
    // Stays 1 when there is no inverse to measure with.
    double grow = 1;
    if (p.artInverse) {
        // Going back through the art inverse strips the fit and the surface's base, leaving the
        // part's own scale. The two hypot values are the lengths of the transformed unit axes, and
        // the longer one decides, so a part stretched one way gets enough pixels in that
        // direction.
        const Transform t = space.transform().then(*p.artInverse);
        grow = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
    }
    // Rounds the growth to the nearest eighth of a doubling. A growth of 1.04 gives log2 0.057 and
    // rounds to 0, a factor of 1; 1.06 gives 0.084 and rounds to 0.125, a factor of about 1.09.
    // Zero and non-finite growth would break the logarithm and fall back to 0 steps.
    const double steps = grow > 0 && std::isfinite(grow) ? std::round(std::log2(grow) * 8) / 8 : 0;
    ArtSurface& surface = p.art.surface();
    surface.beginLayer(space.transform(), p.k * std::exp2(steps));
    paint();
    surface.endLayer();
}

}  // namespace

void paintGroundShadow(const Placement& p, const Tweaks& tweaks) {
    if (!tweaks.groundShadow || p.parts == Parts::face) return;
    p.art.surface().beginStep(PaintStep::groundShadow);
    // Upward is negative, so a body 30 units up gives g = 0.75: the ellipse shrinks from 146 to
    // 109.5 wide around the same centre (134, 233) and its opacity drops from 0.2 to 0.15. From 60
    // units up the floor of 0.5 holds.
    const double g = std::max(0.5, 1 + p.motion.bodyY / 120);
    p.art.fillEllipse({134 - 73 * g, 233 - 8 * g, 146 * g, 16 * g}, Color::rgb(0xC9B9A2, 0.2 * g));
}

// All dark strokes first, then all white.
void paintCutOutline(const Placement& p, const FrameRoom& room, const Tweaks& tweaks) {
    if (!p.cutting) return;
    p.art.surface().beginStep(PaintStep::cutOutline);
    // Widths are chosen in surface units and divided by k to become art units, so the rim stays
    // readable at small sizes. With side 100 and k 0.5 the white is 2.8 / 0.5 = 5.6 and the ink 2
    // / 0.5 = 4. Values from the tweaks are taken as art units and skip both the clamp and the
    // division.
    const double white = tweaks.stickerWhite ? *tweaks.stickerWhite : std::clamp(0.028 * p.side, 1.5, 5.0) / p.k;
    const double ink = tweaks.stickerInk ? *tweaks.stickerInk : (p.side >= 70 ? 2.0 : 1.5) / p.k;
    // The piece's context multiplies a stroke by its scale, so the added width is divided by it
    // first; lineWidth is already in the piece's own space. With scale 2, a line of 3 and a width
    // of 10, the stroke is 3 + 5 = 8.
    const auto style = [&](const CutPiece& c, double width) { return roundStroke(c.lineWidth + width / c.scale); };
    const auto strokeCut = [&](const Color& color, double width) {
        const std::vector<CutPiece>& cut = room.cut;
        for (auto c = cut.begin(); c != cut.end();) {
            // The body and the paws are filled over the inner half of their
            // own cut; growing their outlines costs less than placing
            // pictures.
            if (c->filledInside) {
                c->context.strokeAround(*c->path, color, style(*c, width));
                ++c;
                continue;
            }
            // The pieces of one item share one picture: they follow each
            // other in the cut, so the order of the strokes holds.
            const auto end = std::find_if(c, cut.end(), [&](const CutPiece& q) {
                // A layer has one space, so a piece with another transform has to start a new one.
                return q.filledInside || q.context.transform() != c->context.transform();
            });
            inLayer(p, c->context, [&] {
                for (auto q = c; q != end; ++q) q->context.stroke(*q->path, color, style(*q, width));
            });
            c = end;
        }
    };
    // A stroke is centred on its outline, so half of it lies outside, hence the factor 2. With
    // white 5 and ink 2 the strokes are 14 and 10 wide, leaving a dark rim of 2. Finishing the
    // dark pass first lets the white cover dark lines where pieces overlap, so they read as one
    // silhouette.
    strokeCut(artInk(), 2 * (white + ink));
    strokeCut(Color::white(), 2 * white);
}

// The body, then shading and texture inside it.
void paintBody(const Placement& p, FrameRoom& room, const PlumiDay& day) {
    if (p.parts == Parts::face) return;
    ArtSurface& surface = p.art.surface();
    const ArtContext& body = p.body;
    surface.beginStep(PaintStep::body);
    body.fill(room.outline, p.palette.body);
    surface.beginStep(PaintStep::bodyLayer);
    // Keeps the shade, the glint and the texture inside the bent outline. It has to be closed by
    // the endClip below, or later parts would be clipped to the body as well.
    body.beginClip(room.outline);
    // The bent curves are written into paths of the room, so they follow the body's current shape.
    p.soft.bend(artPath(ArtPath::swoosh), room.swoosh);
    p.soft.bend(artPath(ArtPath::glint), room.glint);
    body.fill(room.swoosh, p.palette.shade.withOpacity(0.34));
    body.stroke(room.glint, p.palette.light.withOpacity(0.8), roundCapStroke(8));
    // The texture is moved as a whole by the shift at one point instead of being bent. Its shape
    // therefore holds still in its own space, as inLayer needs.
    ArtContext texture = body;
    texture.translate(p.soft.shift({135, 140}));
    inLayer(p, texture, [&] { drawTexture(texture, day.base, p.palette); });
    body.endClip();
}

ArtContext faceFrame(const Placement& p, const PlumiPose& pose, const Tweaks& tweaks) {
    ArtContext face = p.body;
    // The move comes before the scalings, so their pivot (133, 158) travels with the face as the
    // head turns or sinks.
    face.translate(p.soft.shift({133, 158}) + Point{10 * pose.turn.dx, p.motion.faceDrop + 7 * pose.turn.dy});
    // Cancels the body's stretch for the features: a body 1.1 wide and 0.9 high gets 1/1.1 and
    // 1/0.9 here, so round eyes stay round.
    if (p.stretched) scaleAbout(face, {133, 158}, 1 / p.stretch.width, 1 / p.stretch.height);
    if (tweaks.faceScale != 1) scaleAbout(face, {133, 158}, tweaks.faceScale, tweaks.faceScale);
    return face;
}

// Eyes, mouth and cheeks, as the parts asked for take them.
void paintFace(const Placement& p, const ArtContext& face, const PlumiDay& day, const PlumiPose& pose,
               const Tweaks& tweaks) {
    ArtSurface& surface = p.art.surface();
    const PlumiTraits& traits = day.traits;
    const Color faceInk = tweaks.faceInk ? *tweaks.faceInk : p.palette.ink;
    if (p.parts != Parts::body && day.shows(RevealStep::eyes)) {
        surface.beginStep(PaintStep::eyes);
        const double x = p.motion.eyeShift + 8 * pose.look;
        ArtContext eyes = face;
        eyes.translate(x, 5 * pose.lookY);
        // A copy, because the lids may turn the eyes into a blink while the mouth below still
        // follows pose.face.
        PlumiPose::Face eyeFace = pose.face;
        // Nearly shut lids switch to the blink drawing. From 0.2 up to 1 the eyes are squashed
        // towards the eye line y = 153: at 0.5 an eye 16 high becomes 8 high. The pivot's x of 0
        // has no effect, as the x scale is 1.
        if (pose.lids < 0.2) eyeFace = PlumiPose::Face::blink();
        else if (pose.lids < 1) scaleAbout(eyes, {0, 153}, 1, pose.lids);
        const bool peeking = x > 1 && pose.gesture == PlumiGesture::peek;
        drawEyes(eyes, traits, eyeFace, p.motion.eyesClosed, peeking, faceInk, p.palette.light);
    }
    if (p.parts != Parts::body && day.shows(RevealStep::expression)) {
        surface.beginStep(PaintStep::mouth);
        drawMouth(face, traits, pose.face, pose.talk, faceInk);
    }
    // When face and body are drawn separately, the cheeks go into one of them: with the face by
    // default, with the body under cheeksWithBody. Thus laying both over each other does not paint
    // them twice.
    const bool cheeksOut = (p.parts == Parts::body && !tweaks.cheeksWithBody) ||
                           (p.parts == Parts::face && tweaks.cheeksWithBody);
    if (day.shows(RevealStep::cheeks) && !cheeksOut) {
        surface.beginStep(PaintStep::cheeks);
        drawCheeks(face, traits.cheeks == PlumiTraits::Cheeks::freckles, faceInk, tweaks.cheekInset);
    }
}

// Headset, accessory, keepsake and keyboard.
void paintItems(const Placement& p, const ArtContext& face, const PlumiDay& day, const PlumiPose& pose) {
    ArtSurface& surface = p.art.surface();
    const Accessory accessory = day.traits.accessory;
    if (pose.headset) {
        surface.beginStep(PaintStep::headset);
        // The layer takes the headset's frame while the drawer takes the body context, so both
        // need the same stretch and softness to agree on the space.
        inLayer(p, headsetFrame(p.body, p.stretch, p.soft), [&] { drawHeadset(p.body, p.stretch, p.cup, p.soft); });
    }
    if (p.showsAccessory) {
        surface.beginStep(PaintStep::accessory);
        // A bandage sits on the face and so follows its turn and scale; other accessories get a
        // frame derived from the body.
        const ArtContext frame = accessory == Accessory::bandage
                                     ? face
                                     : accessoryFrame(p.body, accessory, p.motion.accessoryTilt, p.stretch,
                                                      pose.showEyes, p.soft);
        inLayer(p, frame, [&] {
            drawAccessory(p.body, accessory, p.motion.accessoryTilt, p.stretch, face, pose.showEyes, p.soft);
        });
    }
    if (p.keepsakeFrame) {
        surface.beginStep(PaintStep::keepsake);
        inLayer(p, *p.keepsakeFrame, [&] { drawKeepsake(*p.keepsakeFrame, day.traits.keepsake); });
    }
    if (pose.keyboard) {
        surface.beginStep(PaintStep::keyboard);
        // Drawn in the plain art box, so the keyboard stays put while the body moves.
        drawKeyboard(p.art);
    }
}

void paintPaws(const Placement& p, const FrameRoom& room) {
    if (!p.showsPaws) return;
    p.art.surface().beginStep(PaintStep::paws);
    const Path& bean = artPath(ArtPath::bean);
    // The same bean path serves for each paw; the contexts carry the position. A thin light wash
    // over the body colour sets the paws off from the belly behind them.
    for (const ArtContext& paw : room.paws) {
        paw.fill(bean, p.palette.body);
        paw.fill(bean, p.palette.light.withOpacity(0.22));
        paw.fill(artPath(ArtPath::beanShade), p.palette.shade.withOpacity(0.5));
    }
}

// The pointer's tip sits at the reaching paw, carried into the art box.
void paintPointer(const Placement& p, const PlumiPose& pose) {
    if (!pose.pointer) return;
    p.art.surface().beginStep(PaintStep::pointer);
    // The paw's place is found in the body's space, carried to the surface and brought back
    // through the art inverse. The pointer thus lands on the paw but is drawn without the body's
    // tilt or stretch. Without an inverse the body coordinates are used as they are.
    const Point inBody = Point{228 + p.soft.reach, 182} + p.soft.shift({228, 182});
    const Point onSurface = p.body.transform().apply(inBody);
    const Point tip = p.artInverse ? p.artInverse->apply(onSurface) : inBody;
    drawPointer(p.art, tip);
}

void draw(ArtSurface& surface, const Transform& base, Size size, const PlumiDay& day, const PlumiPose& pose,
          bool sticker, const Tweaks& tweaks) {
    std::optional<Placement> placed = fit(surface, base, size, day, pose, tweaks);
    // Without a placement nothing is painted and no room is leased.
    if (!placed) return;
    Placement& p = *placed;
    RoomLease lease;
    FrameRoom& room = lease.room();
    // These calls have to run before painting starts: the cut outline lies beneath the body and
    // needs the pieces of the paws and items that are painted much later.
    placeBody(p, room, day, pose, sticker, tweaks);
    placePaws(p, room, day);
    cutAccessory(p, room, day, pose);
    placeKeepsake(p, room, day, pose);
    cutHeadset(p, room, day, pose);

    paintGroundShadow(p, tweaks);
    paintCutOutline(p, room, tweaks);
    paintBody(p, room, day);
    const ArtContext face = faceFrame(p, pose, tweaks);
    paintFace(p, face, day, pose, tweaks);
    if (p.parts == Parts::face) return;
    paintItems(p, face, day, pose);
    paintPaws(p, room);
    paintPointer(p, pose);
    // y points down, so the negated bodyY is the height above the ground.
    drawProps(surface, p.art, pose, -p.motion.bodyY);
}

void drawProps(ArtSurface& surface, Size size, const PlumiDay& day, const PlumiPose& pose) {
    const double side = std::min(size.width, size.height);
    // Written as a negation so that a side that is not a number is turned away along with zero and
    // negative ones.
    if (!(side > 0) || !std::isfinite(side)) return;
    const ArtContext art(surface, fitTransform(size));
    // Without a full Placement, the lift is taken from the gesture's motion for the same pose and
    // day.
    drawProps(surface, art, pose, -motion(pose.gesture, pose.progress, day.traits, day.revealed()).bodyY);
}

void drawProps(platform::Canvas& canvas, Size size, const PlumiDay& day, const PlumiPose& pose) {
    CanvasArtSurface surface(canvas);
    drawProps(surface, size, day, pose);
}

void draw(platform::Canvas& canvas, Size size, const PlumiDay& day, const PlumiPose& pose, bool sticker,
          const Tweaks& tweaks) {
    // Remembered before painting, so the final transform does not depend on what the surface
    // leaves on the canvas. The inner block ends the surface's life before that transform is set.
    const Transform base = canvas.transform();
    {
        CanvasArtSurface surface(canvas);
        // The canvas already carries its own transform, so the base passed on is the identity;
        // passing `base` would apply it twice.
        draw(surface, Transform::identity(), size, day, pose, sticker, tweaks);
    }
    canvas.setTransform(fitTransform(size).then(base));
}

void drawReusing(platform::Canvas& canvas, LayerCache& cache, Size size, const PlumiDay& day, const PlumiPose& pose,
                 bool sticker, const Tweaks& tweaks) {
    const Transform base = canvas.transform();
    {
        // The surface lives for this call, while the cache belongs to the caller and has to be
        // kept between frames for its pictures to be reused.
        CachingCanvasArtSurface surface(canvas, cache);
        draw(surface, Transform::identity(), size, day, pose, sticker, tweaks);
    }
    canvas.setTransform(fitTransform(size).then(base));
}

}  // namespace plumi::SoftPlumi
