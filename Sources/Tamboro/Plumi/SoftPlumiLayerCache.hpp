#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Tamboro/Plumi/ArtSurface.hpp"

// A living mascot repaints 30 times a second, yet most of its parts (the
// sticker cut of paws and items, the body texture, the items) keep their
// shape in their own space while breathing, leaning and jelly move and bend
// the body. Those layers are painted once into a picture in their own units
// and placed again each frame; the body itself, which bends, is drawn anew.
namespace plumi::SoftPlumi {

// One operation of a layer, its transform taken from the layer's units.
struct LayerOp {
    enum class Kind : std::uint8_t { fill, stroke, beginClip, endClip };
    Kind kind = Kind::fill;
    platform::Transform transform;
    platform::Path path;
    platform::Color color;
    platform::StrokeStyle style;
};

// A layer painted at a resolution: what the cache is keyed by. Transforms
// that differ only by rounding (1e-9) count as the same.
struct LayerKey {
    double pixelsPerUnit = 1;
    std::vector<LayerOp> ops;

    bool matches(std::span<const LayerOp> otherOps, double otherPixelsPerUnit) const;
};

// A painted layer: the picture and the area of layer units it covers.
struct LayerPicture {
    platform::Image image;
    platform::Rect area;
};

// The pictures of recent layers, least recently used dropped first, bounded
// in count and in bytes. Safe to use from several threads.
class LayerCache {
public:
    LayerCache(std::size_t maxPictures, std::size_t maxBytes);
    ~LayerCache();
    LayerCache(const LayerCache&) = delete;
    LayerCache& operator=(const LayerCache&) = delete;

    // The picture of the layer of `ops` at `pixelsPerUnit`, painted now
    // when it is not kept; nothing when the layer is empty or too large for
    // a picture.
    std::shared_ptr<const LayerPicture> picture(double pixelsPerUnit, std::span<const LayerOp> ops);

    std::size_t count() const;
    std::size_t bytes() const;
    // How many pictures were painted since the cache was made.
    std::size_t painted() const;
    // Lets go of every picture kept (those in use stay with their users).
    void clear();

private:
    struct Store;
    std::unique_ptr<Store> store_;
    std::size_t maxPictures_;
    std::size_t maxBytes_;
};

// The cache every living mascot shares.
LayerCache& sharedLayerCache();

// Paints on a canvas like CanvasArtSurface, but places layers as cached
// pictures. A layer's operations are gathered in room kept per thread from
// frame to frame.
class CachingCanvasArtSurface final : public ArtSurface {
public:
    CachingCanvasArtSurface(platform::Canvas& canvas, LayerCache& cache);
    ~CachingCanvasArtSurface() override;
    CachingCanvasArtSurface(const CachingCanvasArtSurface&) = delete;
    CachingCanvasArtSurface& operator=(const CachingCanvasArtSurface&) = delete;

    void fill(const platform::Transform& t, const platform::Path& path, const platform::Color& color) override;
    void stroke(const platform::Transform& t, const platform::Path& path, const platform::Color& color,
                const platform::StrokeStyle& style) override;
    void strokeAround(const platform::Transform& t, const platform::Path& path, const platform::Color& color,
                      const platform::StrokeStyle& style) override;
    void beginClip(const platform::Transform& t, const platform::Path& path) override;
    void endClip() override;
    void beginLayer(const platform::Transform& space, double scale) override;
    void endLayer() override;

private:
    // Adds an operation to the layer; `t` maps from the layer's units.
    void add(LayerOp::Kind kind, const platform::Transform& t, const platform::Path& path, const platform::Color& color,
             const platform::StrokeStyle& style);

    platform::Canvas& canvas_;
    LayerCache& cache_;
    platform::Transform base_;
    double deviceScale_;
    CanvasArtSurface direct_;
    // Set while a layer is being gathered.
    std::optional<platform::Transform> space_;
    std::optional<platform::Transform> toLayer_;
    double pixelsPerUnit_ = 1;
    // The thread's room for a layer's operations (or this surface's own
    // while another surface holds it), the first `used_` of them this layer's.
    std::vector<LayerOp> ownOps_;
    std::vector<LayerOp>* ops_;
    std::size_t used_ = 0;
    bool leased_ = false;
    // Room for the grown outlines.
    platform::Path grown_;
};

}  // namespace plumi::SoftPlumi
