#include "Tamboro/UI/Design/StickerBackground.hpp"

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

void StickerBackground::draw(platform::Canvas& canvas, platform::Size size, const platform::Appearance& appearance,
                             bool onPopSticker) const {
    const platform::StrokeStyle base{};
    for (const StickerLayer& layer : layers(size, appearance.scheme, onPopSticker)) {
        platform::Color color = layer.color.resolve(appearance);
        const Rect& rect = layer.rect;
        if (layer.borderWidth > 0) {
            platform::StrokeStyle stroke = base;
            stroke.width = layer.borderWidth;
            canvas.strokeBorder(layer.shape, rect, color, stroke);
        } else {
            canvas.fill(layer.shape.path(rect), color);
        }
    }
}

platform::View StickerBackground::view() const {
    StickerBackground self = *this;
    return platform::EnvironmentReader([self](const platform::Environment& env) {
        platform::Appearance appearance = platform::appearanceOf(env);
        bool onPop = env[onPopStickerKey];
        return platform::View(platform::CanvasView([self, appearance, onPop](platform::Canvas& canvas, platform::Size size) {
            self.draw(canvas, size, appearance, onPop);
        }));
    });
}

}  // namespace plumi
