#include "Tamboro/Plumi/SoftPlumiFrameCache.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include <cairo.h>

#include "Tamboro/Plumi/PlumiInk.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/SoftPlumiLayerCache.hpp"
#include "PlumiCore/Foundation/Verify.hpp"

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

std::atomic<std::size_t> allDraws{0};
std::atomic<std::size_t> allPainted{0};

std::size_t bytesOf(const Image& picture) {
    return static_cast<std::size_t>(picture.width()) * static_cast<std::size_t>(picture.height()) * 4;
}

bool within(double a, double b, double tolerance = poseTolerance) { return std::abs(a - b) <= tolerance; }

bool within(const std::optional<double>& a, const std::optional<double>& b) {
    return a.has_value() == b.has_value() && (!a || within(*a, *b));
}

bool hasProps(const PlumiPose& pose) { return pose.zzz || pose.sparkles || pose.heart || pose.hum; }

// The pose without its floating props: they are painted over the rest and
// move on periods of their own (sparkles every 1.6 s over a 3.6 s breath
// make a pose that comes back only every 14.4 s), so pictures are kept of
// the rest and the props are painted over them each frame.
PlumiPose withoutProps(const PlumiPose& pose) {
    PlumiPose rest = pose;
    rest.zzz = rest.sparkles = rest.heart = rest.hum = std::nullopt;
    return rest;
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

FrameCache::Totals FrameCache::totals() {
    return {.draws = allDraws.load(std::memory_order_relaxed), .painted = allPainted.load(std::memory_order_relaxed)};
}

const FrameCache::Frame* FrameCache::find(const PlumiPose& pose) const {
    for (const Frame& f : frames_)
        if (drawsSame(f.pose, pose)) return &f;
    if (spare_ && drawsSame(spare_->pose, pose)) return &*spare_;
    return nullptr;
}

FrameCache::Frame* FrameCache::find(const PlumiPose& pose) {
    return const_cast<Frame*>(static_cast<const FrameCache&>(*this).find(pose));
}

void FrameCache::clear() {
    frames_.clear();
    spare_.reset();
    seen_.clear();
    seenNext_ = 0;
    lastPose_.reset();
    bytes_ = 0;
    missesSinceAging_ = 0;
}

std::uint32_t FrameCache::sighted(const PlumiPose& pose) {
    for (Seen& s : seen_)
        if (s.uses > 0 && drawsSame(s.pose, pose)) return ++s.uses;
    remember(pose, 1);
    return 1;
}

void FrameCache::remember(const PlumiPose& pose, std::uint32_t uses) {
    // Oldest first: a pose that has not come back within as many other
    // poses as the cache holds is forgotten.
    if (maxFrames_ == 0) return;
    PLUMI_VERIFY(seenNext_ < maxFrames_ && seen_.size() <= maxFrames_);
    if (seen_.size() < maxFrames_) seen_.push_back({.pose = pose, .uses = uses});
    else seen_[seenNext_] = {.pose = pose, .uses = uses};
    seenNext_ = (seenNext_ + 1) % maxFrames_;
}

void FrameCache::forgetSeen(const PlumiPose& pose) {
    for (Seen& s : seen_)
        if (s.uses > 0 && drawsSame(s.pose, pose)) s.uses = 0;
}

void FrameCache::age() {
    for (Frame& f : frames_) f.uses /= 2;
    for (Seen& s : seen_) s.uses = s.uses > 1 ? s.uses / 2 : s.uses;
}

FrameCache::Frame* FrameCache::keep(Frame&& frame, std::size_t size) {
    if (size > maxBytes_ || maxFrames_ == 0) return nullptr;
    // Room is made only from frames used less than the new one; a tie keeps
    // what is kept.
    std::vector<std::size_t> out;
    std::size_t freed = 0;
    std::size_t count = frames_.size();
    std::vector<bool> going(frames_.size(), false);
    while (count >= maxFrames_ || bytes_ - freed + size > maxBytes_) {
        std::optional<std::size_t> least;
        for (std::size_t i = 0; i < frames_.size(); ++i) {
            if (going[i]) continue;
            const Frame& f = frames_[i];
            if (!least || f.uses < frames_[*least].uses ||
                (f.uses == frames_[*least].uses && f.lastDrawn < frames_[*least].lastDrawn))
                least = i;
        }
        // Counted without this sighting, which the frames kept have not had
        // yet in this round of a cycle: poses on one cycle longer than the
        // cache would otherwise push each other out in turn.
        if (!least || frames_[*least].uses + 1 >= frame.uses) return nullptr;
        going[*least] = true;
        out.push_back(*least);
        freed += bytesOf(frames_[*least].picture);
        --count;
    }
    // The frames that go are remembered as seen, with their uses, so that
    // they come back once they are worth more again.
    std::sort(out.begin(), out.end(), std::greater<>());
    for (std::size_t i : out) {
        Frame& f = frames_[i];
        forgetSeen(f.pose);
        remember(f.pose, f.uses);
        // The count of bytes kept decides what goes next: one that wrapped
        // below zero would keep every frame from then on.
        PLUMI_VERIFY(bytes_ >= bytesOf(f.picture));
        bytes_ -= bytesOf(f.picture);
        if (i + 1 != frames_.size()) f = std::move(frames_.back());
        frames_.pop_back();
    }
    // A kept pose is no longer only seen.
    forgetSeen(frame.pose);
    if (frames_.capacity() == 0) frames_.reserve(maxFrames_);
    bytes_ += size;
    frames_.push_back(std::move(frame));
    PLUMI_VERIFY(frames_.size() <= maxFrames_ && bytes_ <= maxBytes_);
    return &frames_.back();
}

std::optional<Rect> FrameCache::ink(const PlumiDay& day, const PlumiPose& pose, double side, bool sticker) {
    // Kept frames hold no props: the props, painted over the rest, add
    // their own ink to the rest's.
    if (hasProps(pose)) return unitedInk(ink(day, withoutProps(pose), side, sticker), plumiPropsInk(day, pose, side));
    if (setting_ && setting_->side == side && setting_->sticker == sticker && setting_->day == day) {
        if (const Frame* kept = find(pose)) return kept->ink;
    }
    if (lastInk_ && lastInk_->side == side && lastInk_->sticker == sticker && drawsSame(lastInk_->pose, pose) &&
        lastInk_->day == day)
        return lastInk_->ink;
    // The drawing is recorded as its ink is worked out: the frame drawn
    // next is most likely this pose, and is painted from the recording.
    recording_.clear();
    const auto found = plumiInk(day, pose, side, sticker, recording_);
    lastInk_ = LastInk{.day = day, .side = side, .sticker = sticker, .pose = pose, .ink = found};
    return found;
}

const ArtRecording* FrameCache::recorded(const PlumiDay& day, const PlumiPose& pose, double side, bool sticker) const {
    // Only the very pose recorded: one that merely draws the same may still
    // differ in its last bits.
    if (lastInk_ && lastInk_->side == side && lastInk_->sticker == sticker && lastInk_->pose == pose &&
        lastInk_->day == day)
        return &recording_;
    return nullptr;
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
    clear();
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

Image FrameCache::paint(LayerCache& layers, const Setting& s, const PlumiPose& pose, const Place& at,
                        const ArtRecording* recording) {
    Image picture(at.width, at.height);
    Canvas on(picture);
    on.setTransform(Transform::scaling(s.scaleX, s.scaleY)
                        .then(Transform::translation(s.fractionX - at.left, s.fractionY - at.top)));
    if (recording) {
        // The calls drawReusing would make, as the ink's drawing made them.
        CachingCanvasArtSurface surface(on, layers);
        recording->replay(surface);
    } else {
        drawReusing(on, layers, {s.side, s.side}, s.day, pose, s.sticker, Tweaks{});
    }
    return picture;
}

void FrameCache::draw(Canvas& canvas, LayerCache& layers, double side, const PlumiDay& day, const PlumiPose& pose,
                      bool sticker) {
    if (canvas.drawsNothing()) return;
    allDraws.fetch_add(1, std::memory_order_relaxed);
    const Transform before = canvas.transform();
    const auto direct = [&] {
        ++painted_;
        allPainted.fetch_add(1, std::memory_order_relaxed);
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

    ++draws_;
    const PlumiPose body = withoutProps(pose);
    // The same pose again in the next frame (the window drew for something
    // else) is not the pose coming back.
    const bool again = lastPose_ && drawsSame(*lastPose_, body);
    lastPose_ = body;
    Frame* frame = find(body);
    if (frame && frame == (spare_ ? &*spare_ : nullptr) && !again) {
        // The spare's pose came back: kept once it is worth keeping.
        frame->uses = sighted(body);
        frame->lastDrawn = draws_;
        const std::size_t size = bytesOf(spare_->picture);
        Frame moved = std::move(*spare_);
        spare_.reset();
        if (Frame* kept = keep(std::move(moved), size)) frame = kept;
        else {
            // keep() leaves a frame it refuses as it was.
            spare_ = std::move(moved);  // NOLINT(bugprone-use-after-move): keep() moved nothing
            frame = &*spare_;
        }
    } else if (frame) {
        if (!again) ++frame->uses;
        frame->lastDrawn = draws_;
    } else {
        const auto ink = this->ink(day, body, side, sticker);
        if (!ink) return direct();
        if (ink->isEmpty()) return hasProps(pose) ? drawProps(canvas, {side, side}, day, pose) : void();
        const Place at = place(setting, *ink);
        // Too large for a picture: drawn directly.
        if (at.width == 0) return direct();
        const std::size_t size = static_cast<std::size_t>(at.width) * static_cast<std::size_t>(at.height) * 4;
        Frame fresh{.pose = body,
                    .ink = ink,
                    .at = at,
                    .picture = paint(layers, setting, body, at, recorded(day, body, side, sticker))};
        ++painted_;
        allPainted.fetch_add(1, std::memory_order_relaxed);
        // Uses fade over a few cacheloads of new poses: a pose that stopped
        // coming back (a mood that ended) gives way in time.
        if (++missesSinceAging_ >= 4 * std::max<std::size_t>(maxFrames_, 1)) {
            age();
            missesSinceAging_ = 0;
        }
        fresh.uses = frames_.size() < maxFrames_ && bytes_ + size <= maxBytes_ ? 1 : sighted(body);
        fresh.lastDrawn = draws_;
        if (Frame* kept = keep(std::move(fresh), size)) frame = kept;
        else {
            spare_ = std::move(fresh);  // NOLINT(bugprone-use-after-move): refused, so not moved from
            frame = &*spare_;
        }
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
    if (hasProps(pose)) drawProps(canvas, {side, side}, day, pose);
}

}  // namespace plumi::SoftPlumi
