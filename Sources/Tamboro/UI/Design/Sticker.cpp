/*
 * Wraps content in a sticker: text colour, background drawing and the room its shadow and rim
 * need. StickerSurface derives all of it from a surface, radius and lift, and apply() reads the
 * sticker air from the environment where the view lands.
 */
#include "Tamboro/UI/Design/Sticker.hpp"

#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StickerEnvironment.hpp"

namespace plumi {

using platform::Environment;
using platform::View;

platform::ViewColor StickerSurface::contentColor() const {
    switch (kind(surface)) {
        case SurfaceKind::neutral: return Role::text();
        case SurfaceKind::selected: return Role::onSelected();
        case SurfaceKind::pop: return Role::onPop();
    }
    return Role::text();
}

// Pop surfaces take the onPop ink, which is the same in light and dark, and ask for the keyline;
// the others use the line role.
StickerBackground StickerSurface::background(double air) const {
    const bool pop = isPop(surface);
    return StickerBackground{
        .fill = fill(surface),
        .radius = rawValue(radius),
        .lift = rawValue(lift) + air,
        .line = 2,
        .ink = pop ? Role::onPop() : Role::line(),
        .shadow = shadow,
        .dieCut = floating ? 3.0 : 0.0,
        .capsule = capsule,
        .keyline = pop,
    };
}

View StickerSurface::apply(const View& content) const {
    StickerSurface self = *this;
    return platform::EnvironmentReader([self, content](const Environment& env) {
        // A sticker that does not float ignores the air.
        const double air = self.floating ? env[stickerAirKey] : 0;
        const double pad = self.floating ? 3 : 0;
        View inner = content;
        // Set on the content alone, so this sticker's own background still reads the flag from
        // outside. Other surfaces do not reset it.
        if (isPop(self.surface)) inner = inner.environment(onPopStickerKey, true);
        // The air moves the face up and left and lengthens the shadow by the same amount, so the
        // shadow stays in place. The padding leaves the air out, so rising does not change the
        // room kept.
        return inner.foregroundColor(self.contentColor())
            .background(self.background(air).view())
            .offset(-air, -air)
            .padding(platform::EdgeInsets{pad, pad, pad + rawValue(self.lift), pad + rawValue(self.lift)});
    });
}

View sticker(const View& content, Surface surface, Radius radius, Lift lift, bool floating, bool onDark) {
    StickerSurface s{surface, radius, lift, floating, Role::shadow(), false};
    if (onDark) s.shadow = fill(surface).mixed(platform::Color::black(), 0.4);
    return s.apply(content);
}

View keyline(const View& content, const AnyInsettableShape& shape, bool active) {
    if (!active) return content;
    View line = platform::EnvironmentReader([shape](const Environment& env) {
        if (env[platform::colorSchemeKey] != platform::ColorScheme::dark || env[onPopStickerKey]) return View();
        return View(platform::ShapeView(platform::ViewShape(shape.inset(-1.5)), Role::keyline()));
    });
    return content.background(line);
}

}  // namespace plumi
