#include "Tamboro/Plumi/SoftPlumiFrameCache.hpp"

#include <algorithm>
#include <cmath>

#include <cairo.h>

#include "Tamboro/Plumi/PlumiInk.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"

namespace plumi::SoftPlumi {

using platform::Canvas;
using platform::Image;
using platform::Rect;
using platform::Transform;

namespace {

// Pose values this close give the same pixels: a frame grid's instants a
// cycle apart differ by rounding only (about 1e-7 on the absolute clock).
constexpr double poseTolerance = 1e-6;
// Places within a pixel this close give the same pixels.
constexpr double placeTolerance = 1e-6;
// A picture side beyond this is drawn directly instead.
constexpr double largestFrameSide = 2048;

bool within(double a, double b, double tolerance = poseTolerance) { return std::abs(a - b) <= tolerance; }

bool within(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || within(*a, *b));
}

// As the drawing reads a sway or sag: one this small reads as none.
double drawnBend(double v) { return std::abs(v) < 0.02 ? 0 : v; }

}  // namespace

bool drawsSame(const PlumiPose& a, const PlumiPose& b) {
    return a.face == b.face && a.showEyes == b.showEyes && a.gesture == b.gesture && a.hug == b.hug &&
           a.keyboard == b.keyboard && a.headset == b.headset && a.pointer == b.pointer &&
           within(a.breathe, b.breathe) && within(drawnBend(a.sway), drawnBend(b.sway)) &&
           within(drawnBend(a.sag), drawnBend(b.sag)) && within(a.puff, b.puff) && within(a.lids, b.lids) &&
           within(a.tall, b.tall) && within(a.look, b.look) && within(a.lookY, b.lookY) && within(a.lean, b.lean) &&
           within(a.turn.dx, b.turn.dx) && within(a.turn.dy, b.turn.dy) && within(a.progress, b.progress) &&
           within(a.talk, b.talk) && within(a.pull, b.pull) && within(a.hum, b.hum) && within(a.zzz, b.zzz) &&
           within(a.sparkles, b.sparkles) && within(a.heart, b.heart);
}

bool FrameCache::Setting::same(const Setting& other) const {
    return side == other.side && sticker == other.sticker && scaleX == other.scaleX && scaleY == other.scaleY &&
           within(fractionX, other.fractionX, placeTolerance) && within(fractionY, other.fractionY, placeTolerance) &&
           day == other.day;
}

FrameCache::FrameCache(std::size_t maxFrames, std::size_t maxBytes) : maxFrames_(maxFrames), maxBytes_(maxBytes) {}

const FrameCache::Frame* FrameCache::find(const PlumiPose& pose) const {
    for (const Frame& f : frames_)
        if (drawsSame(f.pose, pose)) return &f;
    return nullptr;
}

std::optional<Rect> FrameCache::ink(const PlumiDay& day, const PlumiPose& pose, double side, bool sticker) {
    if (setting_ && setting_->side == side && setting_->sticker == sticker && setting_->day == day) {
        if (const Frame* kept = find(pose)) return kept->ink;
    }
    if (lastInk_ && lastInk_->side == side && lastInk_->sticker == sticker && drawsSame(lastInk_->pose, pose) &&
        lastInk_->day == day)
        return lastInk_->ink;
    const auto found = plumiInk(day, pose, side, sticker);
    lastInk_ = LastInk{.day = day, .side = side, .sticker = sticker, .pose = pose, .ink = found};
    return found;
}

bool FrameCache::adopt(const Setting& setting) {
    if (setting_ && setting_->same(setting)) {
        candidate_.reset();
        return true;
    }
    if (setting_ && !(candidate_ && candidate_->same(setting))) {
        candidate_ = setting;
        return false;
    }
    frames_.clear();
    bytes_ = 0;
    setting_ = setting;
    candidate_.reset();
    return true;
}

FrameCache::Place FrameCache::place(const Setting& s, const Rect& ink) {
    // The picture covers the ink on the device's pixel grid, one clear
    // pixel all round for the antialiased edges.
    const double x1 = std::floor(s.fractionX + ink.x * s.scaleX) - 1;
    const double y1 = std::floor(s.fractionY + ink.y * s.scaleY) - 1;
    const double x2 = std::ceil(s.fractionX + (ink.x + ink.width) * s.scaleX) + 1;
    const double y2 = std::ceil(s.fractionY + (ink.y + ink.height) * s.scaleY) + 1;
    if (!(x2 - x1 <= largestFrameSide && y2 - y1 <= largestFrameSide && x2 > x1 && y2 > y1)) return {};
    return {static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2 - x1), static_cast<int>(y2 - y1)};
}

Image FrameCache::paint(LayerCache& layers, const Setting& s, const PlumiPose& pose, const Place& at) {
    Image picture(at.width, at.height);
    Canvas on(picture);
    on.setTransform(Transform::scaling(s.scaleX, s.scaleY)
                        .then(Transform::translation(s.fractionX - at.left, s.fractionY - at.top)));
    drawReusing(on, layers, {s.side, s.side}, s.day, pose, s.sticker, Tweaks{});
    return picture;
}

void FrameCache::draw(Canvas& canvas, LayerCache& layers, double side, const PlumiDay& day, const PlumiPose& pose,
                      bool sticker) {
    if (canvas.drawsNothing()) return;
    const Transform before = canvas.transform();
    const auto direct = [&] {
        drawReusing(canvas, layers, {side, side}, day, pose, sticker, Tweaks{});
        canvas.setTransform(before);
    };
    cairo_t* cr = canvas.cairo();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    cairo_surface_t* target = cairo_get_group_target(cr);
    double deviceX = 1, deviceY = 1, offsetX = 0, offsetY = 0;
    cairo_surface_get_device_scale(target, &deviceX, &deviceY);
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    // Pictures are placed only by whole pixels, unscaled: a turned or
    // mirrored mascot, or a surface that scales or shifts by part of a
    // pixel itself, is drawn directly.
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0) || deviceX != 1 || deviceY != 1 ||
        offsetX != std::floor(offsetX) || offsetY != std::floor(offsetY) || !std::isfinite(m.x0) ||
        !std::isfinite(m.y0) || !(side > 0) || !std::isfinite(side))
        return direct();
    const double wholeX = std::floor(m.x0), wholeY = std::floor(m.y0);
    // Built in place each frame; a day key is short enough to need no heap.
    Setting setting{.day = day,
                    .side = side,
                    .sticker = sticker,
                    .scaleX = m.xx,
                    .scaleY = m.yy,
                    .fractionX = m.x0 - wholeX,
                    .fractionY = m.y0 - wholeY};
    if (!adopt(setting)) return direct();

    const Frame* frame = find(pose);
    if (!frame) {
        const auto ink = this->ink(day, pose, side, sticker);
        if (!ink || ink->isEmpty()) return ink ? void() : direct();
        const Place at = place(setting, *ink);
        const std::size_t size = static_cast<std::size_t>(at.width) * static_cast<std::size_t>(at.height) * 4;
        // Full (see the constructor), or too large for a picture: drawn directly.
        if (at.width == 0 || frames_.size() >= maxFrames_ || bytes_ + size > maxBytes_) return direct();
        if (frames_.capacity() == 0) frames_.reserve(maxFrames_);
        frames_.push_back(Frame{.pose = pose, .ink = ink, .at = at, .picture = paint(layers, setting, pose, at)});
        bytes_ += size;
        ++painted_;
        frame = &frames_.back();
    }
    const Image& picture = frame->picture;
    const Place& at = frame->at;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    const double x = wholeX + at.left, y = wholeY + at.top;
    cairo_set_source_surface(cr, picture.surface(), x, y);
    cairo_rectangle(cr, x, y, picture.width(), picture.height());
    cairo_fill(cr);
    cairo_restore(cr);
}

}  // namespace plumi::SoftPlumi
