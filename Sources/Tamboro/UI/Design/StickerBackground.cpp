#include "Tamboro/UI/Design/StickerBackground.hpp"

#include <algorithm>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>

#include "Platform/PixelPicture.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerEnvironment.hpp"

namespace plumi {

using platform::ColorScheme;
using platform::Rect;
using Part = StickerLayer::Part;

AnyInsettableShape StickerBackground::inner() const {
    return capsule ? Theme::capsule() : platform::Shape::roundedRectangle(radius, platform::CornerStyle::continuous);
}

AnyInsettableShape StickerBackground::outer() const {
    return capsule ? Theme::capsule()
                   : platform::Shape::roundedRectangle(radius + dieCut, platform::CornerStyle::continuous);
}

std::vector<StickerLayer> StickerBackground::layers(platform::Size size, ColorScheme scheme, bool onPopSticker) const {
    std::vector<StickerLayer> out;
    const Rect frame = Rect::of(size);
    // The rim's rectangle: the outer shape keeps its radius (radius + die
    // cut), so rim and shadow follow the face's corners at a constant distance.
    const Rect grown = frame.insetBy(-dieCut, -dieCut);
    const bool dark = scheme == ColorScheme::dark;

    if (lift > 0) {
        const Rect moved = grown.offsetBy(lift, lift);
        out.push_back({Part::shadow, outer(), moved, shadow, 0});
        if (dark && dieCut > 0) out.push_back({Part::shadowRim, outer(), moved, Role::dieCut(), 1.5});
    }
    if (dieCut > 0) {
        out.push_back({Part::dieCut, outer(), grown, Role::dieCut(), 0});
        out.push_back({Part::dieCutEdge, outer(), grown, Role::line(), 1});
    }
    if (keyline && dark && !onPopSticker) {
        out.push_back({Part::keyline, inner().inset(-1.5), frame, Role::keyline(), 0});
    }
    out.push_back({Part::face, inner(), frame, fill, 0});
    out.push_back({Part::outline, inner(), frame, ink, line});
    return out;
}

namespace {

// A layer as it is drawn: everything that decides its pixels.
struct DrawnLayer {
    AnyInsettableShape shape;
    Rect rect;
    platform::Color color;
    double borderWidth = 0;
    friend bool operator==(const DrawnLayer&, const DrawnLayer&) = default;
};

std::vector<DrawnLayer> drawnLayers(const std::vector<StickerLayer>& layers, const platform::Appearance& appearance) {
    std::vector<DrawnLayer> out;
    out.reserve(layers.size());
    for (const StickerLayer& layer : layers)
        out.push_back({layer.shape, layer.rect, layer.color.resolve(appearance), layer.borderWidth});
    return out;
}

void drawLayers(platform::Canvas& canvas, const std::vector<DrawnLayer>& layers) {
    for (const DrawnLayer& layer : layers) {
        if (layer.borderWidth > 0) {
            platform::StrokeStyle stroke{};
            stroke.width = layer.borderWidth;
            canvas.strokeBorder(layer.shape, layer.rect, layer.color, stroke);
        } else {
            canvas.fill(layer.shape.path(layer.rect), layer.color);
        }
    }
}

// What the layers cover (at least one): each lies inside its own edge.
Rect coverOf(const std::vector<DrawnLayer>& layers) {
    const auto edge = [](const DrawnLayer& layer) {
        return layer.rect.insetBy(layer.shape.insetAmount, layer.shape.insetAmount);
    };
    Rect cover = edge(layers.front());
    for (const DrawnLayer& layer : layers) cover = platform::united(cover, edge(layer));
    return cover;
}

struct KeptPicture {
    std::vector<DrawnLayer> layers;
    platform::PixelPlacement placement;
    platform::PixelPicture picture;
};

// A few stickers are on screen at once (a card, its buttons' plates); the
// most recently placed are kept, within a bound on memory. Per thread, as
// off-screen frames may be drawn away from the main thread.
constexpr std::size_t mostPictures = 8;
constexpr std::size_t mostBytes = 48u << 20;
thread_local std::list<KeptPicture> kept;
thread_local int drawings = 0;

// Places a kept picture of the layers where the canvas allows it, or draws them.
void placeLayers(platform::Canvas& canvas, const std::vector<DrawnLayer>& drawn, const Rect& bounds,
                 const std::optional<platform::PixelPlacement>& placement) {
    if (!placement) {
        drawLayers(canvas, drawn);
        return;
    }
    auto found = std::find_if(kept.begin(), kept.end(),
                              [&](const KeptPicture& k) { return k.placement == *placement && k.layers == drawn; });
    if (found != kept.end()) {
        kept.splice(kept.begin(), kept, found);
    } else {
        platform::PixelPicture picture(*placement, bounds,
                                       [&](platform::Canvas& pictureCanvas) { drawLayers(pictureCanvas, drawn); });
        ++drawings;
        kept.push_front({drawn, *placement, std::move(picture)});
        std::size_t bytes = 0;
        for (auto it = kept.begin(); it != kept.end();) {
            bytes += it->picture.bytes();
            // The newest stays whatever its size; older ones go past either bound.
            const bool over = it != kept.begin() &&
                              (bytes > mostBytes ||
                               std::distance(kept.begin(), it) >= static_cast<std::ptrdiff_t>(mostPictures));
            it = over ? kept.erase(it) : std::next(it);
        }
    }
    kept.front().picture.place(canvas);
}

// The layers as drawn at one size, kept by a sticker's view between frames:
// a card under the mascot is drawn many times a second at the same size.
struct Drawing {
    std::mutex mutex;  // off-screen frames may be drawn on other threads
    std::optional<platform::Size> size;
    std::vector<DrawnLayer> layers;
    Rect bounds;
    // Where the sticker was last drawn turned: a turn is kept as a picture
    // once a frame finds it where the one before did, so a sticker that
    // turns from frame to frame is traced, not kept anew every frame.
    std::optional<platform::PixelPlacement> lastTurn;
};

}  // namespace

void StickerBackground::drawDirectly(platform::Canvas& canvas, platform::Size size,
                                     const platform::Appearance& appearance, bool onPopSticker) const {
    drawLayers(canvas, drawnLayers(layers(size, appearance.scheme, onPopSticker), appearance));
}

void StickerBackground::draw(platform::Canvas& canvas, platform::Size size, const platform::Appearance& appearance,
                             bool onPopSticker) const {
    std::vector<DrawnLayer> drawn = drawnLayers(layers(size, appearance.scheme, onPopSticker), appearance);
    if (drawn.empty() || canvas.drawsNothing()) return;
    const Rect bounds = coverOf(drawn);
    placeLayers(canvas, drawn, bounds, platform::PixelPicture::placementOf(canvas, bounds));
}

int StickerBackground::pictureDrawings() { return drawings; }

void StickerBackground::forgetPictures() { kept.clear(); }

platform::View StickerBackground::view() const {
    StickerBackground self = *this;
    return platform::EnvironmentReader([self](const platform::Environment& env) {
        platform::Appearance appearance = platform::appearanceOf(env);
        bool onPop = env[onPopStickerKey];
        // A window's frames may keep a turned sticker as a picture too;
        // stills draw it layer on layer as ever.
        const bool live = !env[platform::fixedClockKey];
        auto drawing = std::make_shared<Drawing>();
        return platform::View(platform::CanvasView(
            [self, appearance, onPop, live, drawing](platform::Canvas& canvas, platform::Size size) {
                if (canvas.drawsNothing()) return;
                std::lock_guard lock(drawing->mutex);
                if (drawing->size != size) {
                    drawing->layers = drawnLayers(self.layers(size, appearance.scheme, onPop), appearance);
                    drawing->bounds = drawing->layers.empty() ? Rect{} : coverOf(drawing->layers);
                    drawing->size = size;
                }
                if (drawing->layers.empty()) return;
                const Rect& bounds = drawing->bounds;
                std::optional<platform::PixelPlacement> placement =
                    live ? platform::PixelPicture::turnedPlacementOf(canvas, bounds)
                         : platform::PixelPicture::placementOf(canvas, bounds);
                if (placement && (placement->xy != 0 || placement->yx != 0)) {
                    const bool settled = drawing->lastTurn == placement;
                    drawing->lastTurn = placement;
                    if (!settled) placement.reset();
                }
                placeLayers(canvas, drawing->layers, bounds, placement);
            }));
    });
}

}  // namespace plumi
