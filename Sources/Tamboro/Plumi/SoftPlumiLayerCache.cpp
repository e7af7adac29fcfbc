#include "Tamboro/Plumi/SoftPlumiLayerCache.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <list>
#include <mutex>

#include <cairo.h>

#include "Tamboro/Plumi/SoftPlumiGrow.hpp"

namespace plumi::SoftPlumi {

using platform::Canvas;
using platform::Color;
using platform::Image;
using platform::Path;
using platform::Rect;
using platform::StrokeStyle;
using platform::Transform;

namespace {

// A picture side beyond this is drawn directly instead.
constexpr int maxPictureSide = 4096;

bool near(double a, double b) { return std::abs(a - b) <= 1e-9 * (1 + std::abs(a) + std::abs(b)); }

bool near(const Transform& x, const Transform& y) {
    return near(x.a, y.a) && near(x.b, y.b) && near(x.c, y.c) && near(x.d, y.d) && near(x.tx, y.tx) && near(x.ty, y.ty);
}

bool sameStyle(const StrokeStyle& x, const StrokeStyle& y) {
    return x.width == y.width && x.cap == y.cap && x.join == y.join && x.miterLimit == y.miterLimit &&
           x.dashes == y.dashes && x.dashPhase == y.dashPhase;
}

bool sameOp(const LayerOp& x, const LayerOp& y) {
    return x.kind == y.kind && x.color == y.color && sameStyle(x.style, y.style) && near(x.transform, y.transform) &&
           x.path == y.path;
}

// The layer units an operation can touch: its outline's control box, grown
// by a stroke's full width (room for round ends and modest miters).
std::optional<Rect> reach(const LayerOp& op) {
    if (op.kind == LayerOp::Kind::endClip || op.path.isEmpty()) return std::nullopt;
    Rect r = op.path.transformed(op.transform).controlBounds();
    if (op.kind == LayerOp::Kind::stroke) {
        const Transform& t = op.transform;
        const double stretch = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d));
        const double grow = op.style.width * stretch;
        r = r.insetBy(-grow, -grow);
    }
    return r;
}

void replay(ArtSurface& surface, std::span<const LayerOp> ops, const Transform& place) {
    for (const LayerOp& op : ops) {
        const Transform t = op.transform.then(place);
        switch (op.kind) {
            case LayerOp::Kind::fill: surface.fill(t, op.path, op.color); break;
            case LayerOp::Kind::stroke: surface.stroke(t, op.path, op.color, op.style); break;
            case LayerOp::Kind::beginClip: surface.beginClip(t, op.path); break;
            case LayerOp::Kind::endClip: surface.endClip(); break;
        }
    }
}

// Paints the layer into a picture whose pixels lie on the layer's grid of
// `pixelsPerUnit`; nothing when it is empty or too large.
std::optional<LayerPicture> paint(double ppu, std::span<const LayerOp> ops) {
    std::optional<Rect> box;
    for (const LayerOp& op : ops) {
        const auto r = reach(op);
        if (!r) continue;
        if (!box) box = *r;
        else {
            const double x1 = std::min(box->x, r->x), y1 = std::min(box->y, r->y);
            const double x2 = std::max(box->x + box->width, r->x + r->width);
            const double y2 = std::max(box->y + box->height, r->y + r->height);
            box = Rect{x1, y1, x2 - x1, y2 - y1};
        }
    }
    if (!box || !(ppu > 0) || !std::isfinite(ppu)) return std::nullopt;
    // One clear pixel all round so the edges blend out when placed.
    const double left = std::floor(box->x * ppu) - 1, top = std::floor(box->y * ppu) - 1;
    const double right = std::ceil((box->x + box->width) * ppu) + 1;
    const double bottom = std::ceil((box->y + box->height) * ppu) + 1;
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom))
        return std::nullopt;
    if (right - left > maxPictureSide || bottom - top > maxPictureSide) return std::nullopt;
    LayerPicture picture{Image(static_cast<int>(right - left), static_cast<int>(bottom - top)),
                         {left / ppu, top / ppu, (right - left) / ppu, (bottom - top) / ppu}};
    {
        Canvas canvas(picture.image);
        CanvasArtSurface surface(canvas);
        replay(surface, ops, Transform::scaling(ppu, ppu).then(Transform::translation(-left, -top)));
    }
    return picture;
}

std::size_t bytesOf(const LayerPicture& p) {
    return static_cast<std::size_t>(p.image.width()) * static_cast<std::size_t>(p.image.height()) * 4;
}

void mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15u + (h << 6) + (h >> 2); }
void mix(std::size_t& h, double v) { mix(h, std::hash<double>{}(v)); }

// Everything but the transforms, which match only nearly.
std::size_t hashOf(double pixelsPerUnit, std::span<const LayerOp> ops) {
    std::size_t h = 0;
    mix(h, pixelsPerUnit);
    for (const LayerOp& op : ops) {
        mix(h, static_cast<std::size_t>(op.kind));
        mix(h, op.color.red), mix(h, op.color.green), mix(h, op.color.blue), mix(h, op.color.alpha);
        mix(h, op.style.width);
        for (const auto& e : op.path.elements()) {
            mix(h, static_cast<std::size_t>(e.verb));
            for (const auto& point : e.points) mix(h, point.x), mix(h, point.y);
        }
    }
    return h;
}

}  // namespace

bool LayerKey::matches(std::span<const LayerOp> otherOps, double otherPixelsPerUnit) const {
    return pixelsPerUnit == otherPixelsPerUnit && ops.size() == otherOps.size() &&
           std::equal(ops.begin(), ops.end(), otherOps.begin(), sameOp);
}

struct LayerCache::Store {
    struct Entry {
        LayerKey key;
        std::size_t hash;
        std::shared_ptr<const LayerPicture> picture;
        std::size_t bytes;
    };
    mutable std::mutex mutex;
    std::list<Entry> entries;  // most recently used first
    std::size_t bytes = 0;
    std::size_t painted = 0;
};

LayerCache::LayerCache(std::size_t maxPictures, std::size_t maxBytes)
    : store_(std::make_unique<Store>()), maxPictures_(maxPictures), maxBytes_(maxBytes) {}

LayerCache::~LayerCache() = default;

std::shared_ptr<const LayerPicture> LayerCache::picture(double pixelsPerUnit, std::span<const LayerOp> ops) {
    Store& s = *store_;
    const std::size_t hash = hashOf(pixelsPerUnit, ops);
    {
        std::lock_guard lock(s.mutex);
        const auto found = std::find_if(s.entries.begin(), s.entries.end(), [&](const Store::Entry& e) {
            return e.hash == hash && e.key.matches(ops, pixelsPerUnit);
        });
        if (found != s.entries.end()) {
            s.entries.splice(s.entries.begin(), s.entries, found);
            return found->picture;
        }
    }
    // Painted outside the lock: another thread may paint the same layer too,
    // which costs time but gives the same picture.
    auto painted = paint(pixelsPerUnit, ops);
    if (!painted) return nullptr;
    auto picture = std::make_shared<const LayerPicture>(std::move(*painted));
    const std::size_t bytes = bytesOf(*picture);
    std::lock_guard lock(s.mutex);
    ++s.painted;
    if (bytes > maxBytes_ || maxPictures_ == 0) return picture;
    s.entries.push_front(
        {LayerKey{.pixelsPerUnit = pixelsPerUnit, .ops = {ops.begin(), ops.end()}}, hash, picture, bytes});
    s.bytes += bytes;
    while (s.entries.size() > maxPictures_ || s.bytes > maxBytes_) {
        s.bytes -= s.entries.back().bytes;
        s.entries.pop_back();
    }
    return picture;
}

std::size_t LayerCache::count() const {
    std::lock_guard lock(store_->mutex);
    return store_->entries.size();
}

std::size_t LayerCache::bytes() const {
    std::lock_guard lock(store_->mutex);
    return store_->bytes;
}

std::size_t LayerCache::painted() const {
    std::lock_guard lock(store_->mutex);
    return store_->painted;
}

void LayerCache::clear() {
    std::list<Store::Entry> gone;
    {
        std::lock_guard lock(store_->mutex);
        gone.swap(store_->entries);
        store_->bytes = 0;
    }
}

LayerCache& sharedLayerCache() {
    // Room for the layers of a few dozen mascots on screen at once (a
    // mascot has about twenty, most of them small).
    static LayerCache cache(640, 48u << 20);
    return cache;
}

namespace {

// The operations of layers gathered on this thread, their paths' room kept.
struct GatherRoom {
    std::vector<LayerOp> ops;
    bool busy = false;
};

GatherRoom& gatherRoom() {
    thread_local GatherRoom room;
    return room;
}

// The room for a grown outline, kept per thread.
Path& grownRoom() {
    thread_local Path room;
    return room;
}

}  // namespace

CachingCanvasArtSurface::CachingCanvasArtSurface(Canvas& canvas, LayerCache& cache)
    : canvas_(canvas), cache_(cache), base_(canvas.transform()), deviceScale_(canvas.pixelScale()), direct_(canvas),
      ops_(&ownOps_) {
    GatherRoom& room = gatherRoom();
    if (!room.busy) {
        room.busy = true;
        leased_ = true;
        ops_ = &room.ops;
    }
}

CachingCanvasArtSurface::~CachingCanvasArtSurface() {
    if (leased_) gatherRoom().busy = false;
}

void CachingCanvasArtSurface::add(LayerOp::Kind kind, const Transform& t, const Path& path, const Color& color,
                                  const StrokeStyle& style) {
    std::vector<LayerOp>& ops = *ops_;
    if (used_ == ops.size()) ops.emplace_back();
    // Assigned into an operation kept from an earlier layer: its path's room is reused.
    LayerOp& op = ops[used_++];
    op.kind = kind;
    op.transform = t;
    op.path = path;
    op.color = color;
    op.style = style;
}

void CachingCanvasArtSurface::fill(const Transform& t, const Path& path, const Color& color) {
    if (toLayer_) add(LayerOp::Kind::fill, t.then(*toLayer_), path, color, {});
    else direct_.fill(t, path, color);
}

void CachingCanvasArtSurface::stroke(const Transform& t, const Path& path, const Color& color,
                                     const StrokeStyle& style) {
    if (toLayer_) add(LayerOp::Kind::stroke, t.then(*toLayer_), path, color, style);
    else direct_.stroke(t, path, color, style);
}

void CachingCanvasArtSurface::strokeAround(const Transform& t, const Path& path, const Color& color,
                                           const StrokeStyle& style) {
    if (!toLayer_ && style.join == platform::LineJoin::round && style.dashes.empty()) {
        // Flattened as finely as the canvas flattens its curves (a tenth of a pixel).
        const double stretch = std::max(std::hypot(t.a, t.b), std::hypot(t.c, t.d)) * deviceScale_;
        if (stretch > 0 && std::isfinite(stretch)) {
            Path& grown = leased_ ? grownRoom() : grown_;
            if (grownOutline(path, style.width / 2, 0.1 / stretch, grown)) return direct_.fill(t, grown, color);
        }
    }
    stroke(t, path, color, style);
}

void CachingCanvasArtSurface::beginClip(const Transform& t, const Path& path) {
    if (toLayer_) add(LayerOp::Kind::beginClip, t.then(*toLayer_), path, {}, {});
    else direct_.beginClip(t, path);
}

void CachingCanvasArtSurface::endClip() {
    if (toLayer_) add(LayerOp::Kind::endClip, Transform{}, Path(), {}, {});
    else direct_.endClip();
}

void CachingCanvasArtSurface::beginLayer(const Transform& space, double scale) {
    if (toLayer_) return;
    const auto inverse = space.inverted();
    // A flattened space shows nothing; its operations go straight through.
    if (!inverse || !(scale > 0) || !std::isfinite(scale)) return;
    space_ = space;
    toLayer_ = *inverse;
    pixelsPerUnit_ = scale * deviceScale_;
    used_ = 0;
}

void CachingCanvasArtSurface::endLayer() {
    if (!toLayer_) return;
    const Transform space = *space_;
    space_.reset();
    toLayer_.reset();
    const std::span<const LayerOp> ops(ops_->data(), used_);
    used_ = 0;
    if (ops.empty()) return;
    const auto picture = cache_.picture(pixelsPerUnit_, ops);
    if (!picture) {
        // Too large for a picture: paint it as it is.
        replay(direct_, ops, space);
        return;
    }
    canvas_.setTransform(space.then(base_));
    if (canvas_.drawsNothing()) return;
    // Painted straight from the picture with no clip of its own (a turned
    // clip would cost more than the picture saves); outside it nothing shows.
    cairo_t* cr = canvas_.cairo();
    cairo_save(cr);
    const Rect& area = picture->area;
    cairo_translate(cr, area.x, area.y);
    cairo_scale(cr, area.width / picture->image.width(), area.height / picture->image.height());
    cairo_set_source_surface(cr, picture->image.surface(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace plumi::SoftPlumi
