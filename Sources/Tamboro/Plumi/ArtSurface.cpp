/*
 * Carries the art's drawing calls to a platform canvas and keeps the running transform they are
 * made under. An ArtContext composes its moves into its own transform and passes that with each
 * shape to its surface; CanvasArtSurface then joins it to the transform the canvas had at the
 * start. As each fill, stroke and clip brings its full transform, none depends on the one set
 * before it. Clips do last over several calls, so each needs its end.
 */
#include "Tamboro/Plumi/ArtSurface.hpp"

#include <cmath>
#include <numbers>

namespace plumi::SoftPlumi {

using platform::Color;
using platform::Path;
using platform::Rect;
using platform::StrokeStyle;
using platform::Transform;

CanvasArtSurface::CanvasArtSurface(platform::Canvas& canvas) : canvas_(canvas), base_(canvas.transform()) {}

// Open clips are ended first, because each restore brings back an older canvas state; the base
// transform is set last so that it is the one that stands.
CanvasArtSurface::~CanvasArtSurface() {
    while (clips_ > 0) endClip();
    canvas_.setTransform(base_);
}

void CanvasArtSurface::fill(const Transform& t, const Path& path, const Color& color) {
    canvas_.setTransform(t.then(base_));
    canvas_.fill(path, color);
}

void CanvasArtSurface::stroke(const Transform& t, const Path& path, const Color& color, const StrokeStyle& style) {
    canvas_.setTransform(t.then(base_));
    canvas_.stroke(path, color, style);
}

void CanvasArtSurface::beginClip(const Transform& t, const Path& path) {
    // Saved before the transform and the clip are set, so the restore in endClip() takes both
    // back.
    canvas_.save();
    ++clips_;
    canvas_.setTransform(t.then(base_));
    canvas_.clip(path);
}

void CanvasArtSurface::endClip() {
    // An end without a begin is ignored: restoring here would undo a save this surface did not
    // make.
    if (clips_ == 0) return;
    --clips_;
    canvas_.restore();
}

ArtContext& ArtContext::translate(double dx, double dy) {
    // The new step goes in front of the existing transform, so it acts in the current user space:
    // after scale(2, 2), translate(10, 0) shifts by 20 of the outer units.
    transform_ = Transform::translation(dx, dy).then(transform_);
    return *this;
}

ArtContext& ArtContext::scale(double sx, double sy) {
    transform_ = Transform::scaling(sx, sy).then(transform_);
    return *this;
}

ArtContext& ArtContext::rotate(double radians) {
    transform_ = Transform::rotation(radians).then(transform_);
    return *this;
}

ArtContext& ArtContext::rotateDegrees(double degrees) { return rotate(degrees * std::numbers::pi / 180); }

ArtContext& ArtContext::concat(const Transform& t) {
    transform_ = t.then(transform_);
    return *this;
}

void ArtContext::fill(const Path& path, const Color& color) const { surface_->fill(transform_, path, color); }

void ArtContext::stroke(const Path& path, const Color& color, const StrokeStyle& style) const {
    surface_->stroke(transform_, path, color, style);
}

namespace {

// The path of one ellipse or rounded rectangle, built in room kept per
// thread: a living mascot fills dozens each frame. A surface copies what it
// keeps, so the room is free again once the fill returns.
Path& shapeRoom() {
    // Every call empties the same path, so a reference from an earlier call on this thread must no
    // longer be in use.
    thread_local Path room;
    room.clear();
    return room;
}

}  // namespace

void ArtContext::fillEllipse(const Rect& r, const Color& color) const {
    Path& path = shapeRoom();
    path.addEllipse(r);
    fill(path, color);
}

void ArtContext::fillRoundedRect(const Rect& r, double radius, const Color& color) const {
    Path& path = shapeRoom();
    path.addRoundedRect(r, radius, platform::CornerStyle::continuous);
    fill(path, color);
}

StrokeStyle roundStroke(double width) {
    return {.width = width, .cap = platform::LineCap::round, .join = platform::LineJoin::round};
}

StrokeStyle roundCapStroke(double width) {
    return {.width = width, .cap = platform::LineCap::round, .join = platform::LineJoin::miter};
}

StrokeStyle plainStroke(double width) { return {.width = width}; }

}  // namespace plumi::SoftPlumi
