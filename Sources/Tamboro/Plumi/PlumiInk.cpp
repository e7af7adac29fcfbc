#include "Tamboro/Plumi/PlumiInk.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

#include "Tamboro/Plumi/SoftPlumi.hpp"

namespace plumi {
namespace {

using platform::Path;
using platform::Rect;
using platform::StrokeStyle;
using platform::Transform;

// How far past its path a stroke may paint, in the path's units: half the
// width, a square cap's corner, or a miter's tip up to its limit.
double strokeReach(const Path& path, const StrokeStyle& style) {
    const double half = std::abs(style.width) / 2;
    double k = style.cap == platform::LineCap::square ? std::numbers::sqrt2 : 1;
    if (style.join == platform::LineJoin::miter) {
        // A subpath of one straight or curved piece has no join to sharpen.
        int pieces = 0;
        bool joined = false;
        for (const auto& e : path.elements()) {
            if (e.verb == platform::PathVerb::move) pieces = 0;
            else if (e.verb == platform::PathVerb::close || ++pieces > 1) joined = true;
            // A curve bends within itself, which a stroker may join too.
            if (e.verb == platform::PathVerb::quad || e.verb == platform::PathVerb::cubic) joined = true;
        }
        if (joined) k = std::max(k, std::max(1.0, style.miterLimit));
    }
    return half * k;
}

// Gathers the bounds of what a mascot frame paints instead of painting it,
// handing each operation on to `also` when there is one.
class InkSurface final : public SoftPlumi::ArtSurface {
public:
    explicit InkSurface(SoftPlumi::ArtSurface* also = nullptr) : also_(also) {}

    void fill(const Transform& t, const Path& path, const platform::Color& color) override {
        if (color.alpha > 0) add(t, path, 0);
        if (also_) also_->fill(t, path, color);
    }
    void stroke(const Transform& t, const Path& path, const platform::Color& color, const StrokeStyle& style) override {
        if (color.alpha > 0 && style.width != 0) add(t, path, strokeReach(path, style));
        if (also_) also_->stroke(t, path, color, style);
    }
    void strokeAround(const Transform& t, const Path& path, const platform::Color& color,
                      const StrokeStyle& style) override {
        if (color.alpha > 0 && style.width != 0) add(t, path, strokeReach(path, style));
        if (also_) also_->strokeAround(t, path, color, style);
    }
    void beginClip(const Transform& t, const Path& path) override {
        Rect clip = platform::boundsOf(path.controlBounds(), t);
        if (!clips_.empty()) clip = platform::intersection(clips_.back(), clip);
        clips_.push_back(clip);
        if (also_) also_->beginClip(t, path);
    }
    void endClip() override {
        if (!clips_.empty()) clips_.pop_back();
        if (also_) also_->endClip();
    }
    void beginStep(SoftPlumi::PaintStep step) override {
        if (also_) also_->beginStep(step);
    }
    void beginLayer(const Transform& space, double scale) override {
        if (also_) also_->beginLayer(space, scale);
    }
    void endLayer() override {
        if (also_) also_->endLayer();
    }

    std::optional<Rect> ink() const {
        if (unknown_) return std::nullopt;
        return ink_.value_or(Rect{});
    }

private:
    void add(const Transform& t, const Path& path, double reach) {
        if (path.isEmpty()) return;
        // Where a shape of unusable numbers lands is not known.
        if (!t.isFinite() || !path.isFinite() || !std::isfinite(reach)) unknown_ = true;
        Rect r = platform::boundsOf(path.controlBounds().insetBy(-reach, -reach), t);
        if (!clips_.empty()) r = platform::intersection(clips_.back(), r);
        // Nothing shows of a flat fill or of what its clips cut away.
        if (r.isEmpty()) return;
        ink_ = ink_ ? platform::united(*ink_, r) : r;
    }

    SoftPlumi::ArtSurface* also_;
    std::vector<Rect> clips_;
    std::optional<Rect> ink_;
    bool unknown_ = false;
};

}  // namespace

std::optional<platform::Rect> plumiInk(const PlumiDay& day, const PlumiPose& pose, double side, bool sticker) {
    InkSurface surface;
    SoftPlumi::draw(surface, Transform::identity(), {side, side}, day, pose, sticker, SoftPlumi::Tweaks{});
    return surface.ink();
}

std::optional<platform::Rect> plumiInk(const PlumiDay& day, const PlumiPose& pose, double side, bool sticker,
                                       SoftPlumi::ArtSurface& alongside) {
    InkSurface surface(&alongside);
    SoftPlumi::draw(surface, Transform::identity(), {side, side}, day, pose, sticker, SoftPlumi::Tweaks{});
    return surface.ink();
}

std::optional<platform::Rect> plumiPropsInk(const PlumiDay& day, const PlumiPose& pose, double side) {
    InkSurface surface;
    SoftPlumi::drawProps(surface, {side, side}, day, pose);
    return surface.ink();
}

std::optional<platform::Rect> unitedInk(const std::optional<platform::Rect>& a,
                                        const std::optional<platform::Rect>& b) {
    if (!a || !b) return std::nullopt;
    if (a->isEmpty()) return b;
    if (b->isEmpty()) return a;
    return platform::united(*a, *b);
}

}  // namespace plumi
