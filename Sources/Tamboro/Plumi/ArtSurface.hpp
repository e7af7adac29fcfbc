#pragma once

#include <cstdint>

#include "Platform/Canvas.hpp"
#include "Platform/Color.hpp"
#include "Platform/Geometry.hpp"
#include "Platform/Paint.hpp"
#include "Platform/Path.hpp"

namespace plumi::SoftPlumi {

// The steps in which one mascot frame is painted, in painting order.
enum class PaintStep : std::uint8_t {
    groundShadow,
    cutOutline,
    body,
    bodyLayer,
    eyes,
    mouth,
    cheeks,
    headset,
    accessory,
    keepsake,
    keyboard,
    paws,
    pointer,
    props,
};

// What the mascot art paints on: non-zero fills and strokes under a given
// transform (from art units to the surface's own space), and clips that hold
// until they are ended. Drawing goes to a canvas; tests record instead.
class ArtSurface {
public:
    virtual ~ArtSurface() = default;
    virtual void fill(const platform::Transform& t, const platform::Path& path, const platform::Color& color) = 0;
    virtual void stroke(const platform::Transform& t, const platform::Path& path, const platform::Color& color,
                        const platform::StrokeStyle& style) = 0;
    // A stroke whose inner half is painted over right after (the sticker
    // cut around the body that is filled next): a surface may fill the
    // outline grown by half the width instead. By default a plain stroke.
    virtual void strokeAround(const platform::Transform& t, const platform::Path& path, const platform::Color& color,
                              const platform::StrokeStyle& style) {
        stroke(t, path, color, style);
    }
    virtual void beginClip(const platform::Transform& t, const platform::Path& path) = 0;
    virtual void endClip() = 0;
    // Where a painting step begins; only a recording cares.
    virtual void beginStep(PaintStep step) { (void)step; }
    // What is painted until endLayer moves rigidly with `space` (the
    // transform from the layer's own units to the surface) and shows
    // `scale` points per unit: a surface may paint it once as a picture and
    // place that again while the same operations come back in that space.
    // Layers do not nest; by default they change nothing.
    virtual void beginLayer(const platform::Transform& space, double scale) { (void)space, (void)scale; }
    virtual void endLayer() {}
};

// Paints on a canvas, relative to the transform the canvas had when the
// surface was made; puts that transform back when it goes.
class CanvasArtSurface final : public ArtSurface {
public:
    explicit CanvasArtSurface(platform::Canvas& canvas);
    ~CanvasArtSurface() override;
    CanvasArtSurface(const CanvasArtSurface&) = delete;
    CanvasArtSurface& operator=(const CanvasArtSurface&) = delete;

    void fill(const platform::Transform& t, const platform::Path& path, const platform::Color& color) override;
    void stroke(const platform::Transform& t, const platform::Path& path, const platform::Color& color,
                const platform::StrokeStyle& style) override;
    void beginClip(const platform::Transform& t, const platform::Path& path) override;
    void endClip() override;

private:
    platform::Canvas& canvas_;
    platform::Transform base_;
    int clips_ = 0;
};

// A drawing context as a value: a surface and the transform from the
// current user space to the surface. Copies transform independently.
class ArtContext {
public:
    ArtContext(ArtSurface& surface, const platform::Transform& t) : surface_(&surface), transform_(t) {}

    ArtSurface& surface() const { return *surface_; }
    const platform::Transform& transform() const { return transform_; }

    // Each changes the user space for what follows, as a canvas does.
    ArtContext& translate(double dx, double dy);
    ArtContext& translate(platform::Point v) { return translate(v.x, v.y); }
    ArtContext& scale(double sx, double sy);
    ArtContext& rotateDegrees(double degrees);
    ArtContext& rotate(double radians);
    ArtContext& concat(const platform::Transform& t);

    void fill(const platform::Path& path, const platform::Color& color) const;
    void stroke(const platform::Path& path, const platform::Color& color, const platform::StrokeStyle& style) const;
    void strokeAround(const platform::Path& path, const platform::Color& color,
                      const platform::StrokeStyle& style) const {
        surface_->strokeAround(transform_, path, color, style);
    }
    void fillEllipse(const platform::Rect& r, const platform::Color& color) const;
    // Rounded rectangles of the art have continuous corners.
    void fillRoundedRect(const platform::Rect& r, double radius, const platform::Color& color) const;
    void beginClip(const platform::Path& path) const { surface_->beginClip(transform_, path); }
    void endClip() const { surface_->endClip(); }

private:
    ArtSurface* surface_;
    platform::Transform transform_;
};

// Stroke styles the art uses.
platform::StrokeStyle roundStroke(double width);     // round caps, round joins
platform::StrokeStyle roundCapStroke(double width);  // round caps, miter joins
platform::StrokeStyle plainStroke(double width);     // butt caps, miter joins

}  // namespace plumi::SoftPlumi
