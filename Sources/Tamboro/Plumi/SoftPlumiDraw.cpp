#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/SoftPlumiDrawers.hpp"
#include "Tamboro/Plumi/SoftPlumiLayerCache.hpp"

namespace plumi::SoftPlumi {

using platform::Color;
using platform::Path;
using platform::Point;
using platform::Size;
using platform::StrokeStyle;
using platform::Transform;
using Accessory = PlumiTraits::Accessory;
using Keepsake = PlumiTraits::Keepsake;
using Parts = Tweaks::Parts;

namespace {

constexpr double pi = std::numbers::pi;

// One piece of the sticker's cut outline. The body and the paws fill the
// inside of their cut right after, so it may be filled as a grown outline.
struct CutPiece {
    ArtContext context;
    const Path* path;
    double lineWidth;
    double scale;
    bool filledInside = false;
};

// What one frame builds its bent paths and lists in: kept per thread from
// frame to frame, so a living mascot's frame allocates nothing for them.
struct FrameRoom {
    Path outline, swoosh, glint;
    std::vector<CutPiece> cut;
    std::vector<ArtContext> paws;
};

// The thread's room, or room of its own for a drawing that begins while
// another is under way on the same thread.
class RoomLease {
public:
    RoomLease() {
        if (busy()) own_.emplace();
        else busy() = true;
        room().cut.clear();
        room().paws.clear();
    }
    ~RoomLease() {
        if (!own_) busy() = false;
    }
    RoomLease(const RoomLease&) = delete;
    RoomLease& operator=(const RoomLease&) = delete;
    FrameRoom& room() { return own_ ? *own_ : kept(); }

private:
    static bool& busy() {
        thread_local bool flag = false;
        return flag;
    }
    static FrameRoom& kept() {
        thread_local FrameRoom room;
        return room;
    }
    std::optional<FrameRoom> own_;
};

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

void scaleAbout(ArtContext& c, Point about, double sx, double sy) {
    c.translate(about.x, about.y).scale(sx, sy).translate(-about.x, -about.y);
}

// The floating props rise with the body: `lift` is how far it is off the ground.
void drawProps(ArtSurface& surface, const ArtContext& art, const PlumiPose& pose, double lift) {
    if (!(pose.zzz || pose.sparkles || pose.heart || pose.hum)) return;
    surface.beginStep(PaintStep::props);
    if (pose.zzz) drawZzz(art, *pose.zzz, lift);
    if (pose.sparkles) drawSparkles(art, *pose.sparkles);
    if (pose.heart) drawFloatingHeart(art, *pose.heart, lift);
    if (pose.hum) drawNotes(art, *pose.hum, lift);
}

}  // namespace

Transform fitTransform(Size size) {
    const double s = std::min(size.width, size.height);
    const double k = s / 270;
    return Transform::scaling(k, k).then(
        Transform::translation((size.width - 270 * k) / 2, (size.height - 270 * k) / 2));
}

void draw(ArtSurface& surface, const Transform& base, Size size, const PlumiDay& day, const PlumiPose& pose,
          bool sticker, const Tweaks& tweaks) {
    // 1. Fit.
    const double side = std::min(size.width, size.height);
    // An empty or unusable size has nothing to show.
    if (!(side > 0) || !std::isfinite(side)) return;
    const double k = side / 270;
    const ArtContext art(surface, fitTransform(size).then(base));
    const Parts parts = tweaks.parts;

    // 2. Frame values.
    const Palette palette = SoftPlumi::palette(day.base);
    const std::int64_t r = day.revealed();
    const PlumiTraits& traits = day.traits;
    Motion M = motion(pose.gesture, pose.progress, traits, r);
    const bool showsKeepsake = day.shows(RevealStep::keepsake);
    const bool hugging = pose.hug && showsKeepsake && !pose.keyboard && traits.keepsake != Keepsake::balloon;
    if (hugging) {
        M.leftIn = M.rightIn = 0.85;
        M.leftAngle = M.rightAngle = 152;
    }
    const bool pointerPaw = pose.pointer && r >= 3;
    if (pointerPaw) M.rightOut = 1;

    // 4. Body placement.
    const Point basePoint{135 + M.bodyX + 3 * pose.lean, 225 + M.bodyY};
    const double theta = M.tilt + 3 * pose.pull + 2.5 * pose.lean;
    const double h = tweaks.bodyHeight ? *tweaks.bodyHeight : (r >= 3 ? 1.0 : 0.82);
    const double W = (1 + 0.3 * std::min(pose.pull, 0.0)) * (1 - 0.1 * pose.tall);
    const double H = (1 - 0.06 * std::max(pose.pull, 0.0) - 0.12 * std::min(pose.pull, 0.0)) * h *
                     (1 + 0.38 * pose.tall);
    const Size stretch{W, H};
    const bool stretched = W != 1 || H != 1;
    const double sx = (1 + 0.025 * pose.breathe) * (1 + 0.1125 * pose.puff) * M.scaleX * W;
    const double sy = (1 - 0.035 * pose.breathe) * (1 + 0.225 * pose.puff) * M.scaleY * H;
    ArtContext body = art;
    body.translate(basePoint).rotateDegrees(theta).scale(sx, sy).translate(-135, -225);

    const double sway = deadZone(pose.sway), sag = deadZone(pose.sag);
    const double thetaRadians = theta * pi / 180;
    const double swayTurned = sway * std::cos(thetaRadians) + sag * std::sin(thetaRadians);
    const double sagTurned = sag * std::cos(thetaRadians) - sway * std::sin(thetaRadians);
    const Soft soft{pose.pull >= 0 ? 72 * pose.pull : 0, swayTurned / sx, sagTurned / sy};
    const auto& table = shapes();
    const auto found = table.find(day.base);
    RoomLease lease;
    FrameRoom& room = lease.room();
    const Path& outline = room.outline;
    soft.bend(found != table.end() ? found->second : artPath(ArtPath::vanillaShape), room.outline);

    std::vector<CutPiece>& cut = room.cut;
    const bool cutting = sticker && parts != Parts::face;
    if (cutting) cut.push_back({body, &outline, 0, 1, true});

    // 5. Paws.
    const bool showsPaws = day.shows(RevealStep::arms);
    std::vector<ArtContext>& paws = room.paws;
    if (showsPaws) {
        const Soft leftSoft{0, soft.sway, soft.sag};
        const Point leftAnchor = leftSoft.move(
            {70 - 18 * M.leftOut + 30 * M.leftIn, 181 - 5 * M.leftOut + 27 * M.leftIn + M.leftDrop});
        const Point rightAnchor = soft.move(
            {198 + 18 * M.rightOut - 30 * M.rightIn, 181 - 5 * M.rightOut + 27 * M.rightIn + M.rightDrop});
        for (int side = 0; side < 2; ++side) {
            ArtContext paw = body;
            paw.translate(side == 0 ? leftAnchor : rightAnchor);
            if (stretched) paw.scale(1 / W, 1 / H);
            if (side == 0) paw.scale(-1, 1);
            paw.rotateDegrees(side == 0 ? M.leftAngle : (pointerPaw ? 0 : M.rightAngle));
            paw.scale(0.85, 0.85);
            paws.push_back(paw);
            if (cutting) cut.push_back({paw, &artPath(ArtPath::bean), 0, 0.85, true});
        }
    }

    // 6. Accessory (its context serves the cut outline only).
    const bool showsAccessory = day.shows(RevealStep::accessory);
    if (cutting && showsAccessory) {
        const ArtContext frame = accessoryFrame(body, traits.accessory, M.accessoryTilt, stretch, pose.showEyes, soft);
        for (const OutlinePiece& piece : accessoryOutline(traits.accessory))
            cut.push_back({frame, &piece.path, piece.lineWidth, 1});
    }

    // 7. Keyboard or keepsake.
    std::optional<ArtContext> keepsakeFrame;
    if (pose.keyboard) {
        if (cutting) cut.push_back({art, &artPath(ArtPath::keyboard), 0, 1});
    } else if (showsKeepsake) {
        Point anchor;
        double turn = 0;
        if (hugging) {
            const Hold hold = heldPlace(traits.keepsake);
            anchor = {133, hold.y};
            turn = hold.degrees;
        } else {
            anchor = standsBeside(traits.keepsake) ? Point{176, 204} : Point{133, 204};
        }
        ArtContext frame = body;
        frame.translate(anchor + soft.shift(anchor));
        if (stretched) frame.scale(1 / W, 1 / H);
        frame.rotateDegrees(turn);
        keepsakeFrame = frame;
        if (cutting)
            for (const OutlinePiece& piece : keepsakeOutline(traits.keepsake))
                cut.push_back({frame, &piece.path, piece.lineWidth, 1});
    }

    // 8. Headset.
    const bool cup = !(showsAccessory && traits.accessory == Accessory::headphones);
    if (cutting && pose.headset) {
        const ArtContext frame = headsetFrame(body, stretch, soft);
        for (const OutlinePiece& piece : headsetOutline(cup)) cut.push_back({frame, &piece.path, piece.lineWidth, 1});
    }

    // Painting step 1: ground shadow.
    if (tweaks.groundShadow && parts != Parts::face) {
        surface.beginStep(PaintStep::groundShadow);
        const double g = std::max(0.5, 1 + M.bodyY / 120);
        art.fillEllipse({134 - 73 * g, 233 - 8 * g, 146 * g, 16 * g}, Color::rgb(0xC9B9A2, 0.2 * g));
    }

    // Parts whose shapes hold still in their own space from frame to frame
    // are painted as layers in that space: a living mascot places them as
    // pictures again. Their pictures get enough pixels for a puffed or
    // stretched part, in steps wide enough that breathing keeps one picture.
    const auto artInverse = art.transform().inverted();
    const auto layer = [&](const ArtContext& space, const auto& paint) {
        double grow = 1;
        if (artInverse) {
            const Transform t = space.transform().then(*artInverse);
            grow = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
        }
        const double steps = grow > 0 && std::isfinite(grow) ? std::round(std::log2(grow) * 8) / 8 : 0;
        surface.beginLayer(space.transform(), k * std::exp2(steps));
        paint();
        surface.endLayer();
    };

    // Painting step 2: the cut outline, all dark strokes first, then all white.
    if (cutting) {
        surface.beginStep(PaintStep::cutOutline);
        const double white = tweaks.stickerWhite ? *tweaks.stickerWhite : std::clamp(0.028 * side, 1.5, 5.0) / k;
        const double ink = tweaks.stickerInk ? *tweaks.stickerInk : (side >= 70 ? 2.0 : 1.5) / k;
        const auto style = [&](const CutPiece& p, double width) { return roundStroke(p.lineWidth + width / p.scale); };
        const auto strokeCut = [&](const Color& color, double width) {
            for (auto p = cut.begin(); p != cut.end();) {
                // The body and the paws are filled over the inner half of
                // their own cut; growing their outlines costs less than
                // placing pictures.
                if (p->filledInside) {
                    p->context.strokeAround(*p->path, color, style(*p, width));
                    ++p;
                    continue;
                }
                // The pieces of one item share one picture: they follow each
                // other in the cut, so the order of the strokes holds.
                const auto end = std::find_if(p, cut.end(), [&](const CutPiece& q) {
                    return q.filledInside || q.context.transform() != p->context.transform();
                });
                layer(p->context, [&] {
                    for (auto q = p; q != end; ++q) q->context.stroke(*q->path, color, style(*q, width));
                });
                p = end;
            }
        };
        strokeCut(artInk(), 2 * (white + ink));
        strokeCut(Color::white(), 2 * white);
    }

    // Painting steps 3 and 4: body, then shading and texture inside it.
    if (parts != Parts::face) {
        surface.beginStep(PaintStep::body);
        body.fill(outline, palette.body);
        surface.beginStep(PaintStep::bodyLayer);
        body.beginClip(outline);
        soft.bend(artPath(ArtPath::swoosh), room.swoosh);
        soft.bend(artPath(ArtPath::glint), room.glint);
        body.fill(room.swoosh, palette.shade.withOpacity(0.34));
        body.stroke(room.glint, palette.light.withOpacity(0.8), roundCapStroke(8));
        ArtContext texture = body;
        texture.translate(soft.shift({135, 140}));
        layer(texture, [&] { drawTexture(texture, day.base, palette); });
        body.endClip();
    }

    // Painting steps 5 to 7: the face.
    ArtContext face = body;
    face.translate(soft.shift({133, 158}) + Point{10 * pose.turn.dx, M.faceDrop + 7 * pose.turn.dy});
    if (stretched) scaleAbout(face, {133, 158}, 1 / W, 1 / H);
    if (tweaks.faceScale != 1) scaleAbout(face, {133, 158}, tweaks.faceScale, tweaks.faceScale);
    const Color faceInk = tweaks.faceInk ? *tweaks.faceInk : palette.ink;

    if (parts != Parts::body && day.shows(RevealStep::eyes)) {
        surface.beginStep(PaintStep::eyes);
        const double x = M.eyeShift + 8 * pose.look;
        ArtContext eyes = face;
        eyes.translate(x, 5 * pose.lookY);
        PlumiPose::Face eyeFace = pose.face;
        if (pose.lids < 0.2) eyeFace = PlumiPose::Face::blink();
        else if (pose.lids < 1) scaleAbout(eyes, {0, 153}, 1, pose.lids);
        const bool peeking = x > 1 && pose.gesture == PlumiGesture::peek;
        drawEyes(eyes, traits, eyeFace, M.eyesClosed, peeking, faceInk, palette.light);
    }
    if (parts != Parts::body && day.shows(RevealStep::expression)) {
        surface.beginStep(PaintStep::mouth);
        drawMouth(face, traits, pose.face, pose.talk, faceInk);
    }
    const bool cheeksOut = (parts == Parts::body && !tweaks.cheeksWithBody) ||
                           (parts == Parts::face && tweaks.cheeksWithBody);
    if (day.shows(RevealStep::cheeks) && !cheeksOut) {
        surface.beginStep(PaintStep::cheeks);
        drawCheeks(face, traits.cheeks == PlumiTraits::Cheeks::freckles, faceInk, tweaks.cheekInset);
    }
    if (parts == Parts::face) return;

    // Painting steps 8 to 14: items, paws, pointer and props.
    if (pose.headset) {
        surface.beginStep(PaintStep::headset);
        layer(headsetFrame(body, stretch, soft), [&] { drawHeadset(body, stretch, cup, soft); });
    }
    if (showsAccessory) {
        surface.beginStep(PaintStep::accessory);
        const ArtContext frame = traits.accessory == Accessory::bandage
                                     ? face
                                     : accessoryFrame(body, traits.accessory, M.accessoryTilt, stretch, pose.showEyes,
                                                      soft);
        layer(frame,
              [&] { drawAccessory(body, traits.accessory, M.accessoryTilt, stretch, face, pose.showEyes, soft); });
    }
    if (keepsakeFrame) {
        surface.beginStep(PaintStep::keepsake);
        layer(*keepsakeFrame, [&] { drawKeepsake(*keepsakeFrame, traits.keepsake); });
    }
    if (pose.keyboard) {
        surface.beginStep(PaintStep::keyboard);
        drawKeyboard(art);
    }
    if (showsPaws) {
        surface.beginStep(PaintStep::paws);
        const Path& bean = artPath(ArtPath::bean);
        for (const ArtContext& paw : paws) {
            paw.fill(bean, palette.body);
            paw.fill(bean, palette.light.withOpacity(0.22));
            paw.fill(artPath(ArtPath::beanShade), palette.shade.withOpacity(0.5));
        }
    }
    if (pose.pointer) {
        surface.beginStep(PaintStep::pointer);
        const Point inBody = Point{228 + soft.reach, 182} + soft.shift({228, 182});
        const Point onSurface = body.transform().apply(inBody);
        const auto back = art.transform().inverted();
        const Point tip = back ? back->apply(onSurface) : inBody;
        drawPointer(art, tip);
    }
    drawProps(surface, art, pose, -M.bodyY);
}

void drawProps(platform::Canvas& canvas, Size size, const PlumiDay& day, const PlumiPose& pose) {
    const double side = std::min(size.width, size.height);
    if (!(side > 0) || !std::isfinite(side)) return;
    CanvasArtSurface surface(canvas);
    const ArtContext art(surface, fitTransform(size));
    drawProps(surface, art, pose, -motion(pose.gesture, pose.progress, day.traits, day.revealed()).bodyY);
}

void draw(platform::Canvas& canvas, Size size, const PlumiDay& day, const PlumiPose& pose, bool sticker,
          const Tweaks& tweaks) {
    const Transform base = canvas.transform();
    {
        CanvasArtSurface surface(canvas);
        draw(surface, Transform::identity(), size, day, pose, sticker, tweaks);
    }
    canvas.setTransform(fitTransform(size).then(base));
}

void drawReusing(platform::Canvas& canvas, LayerCache& cache, Size size, const PlumiDay& day, const PlumiPose& pose,
                 bool sticker, const Tweaks& tweaks) {
    const Transform base = canvas.transform();
    {
        CachingCanvasArtSurface surface(canvas, cache);
        draw(surface, Transform::identity(), size, day, pose, sticker, tweaks);
    }
    canvas.setTransform(fitTransform(size).then(base));
}

}  // namespace plumi::SoftPlumi
