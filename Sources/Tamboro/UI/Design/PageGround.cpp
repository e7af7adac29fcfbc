#include "Tamboro/UI/Design/PageGround.hpp"

#include <cmath>

#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

using platform::View;

View dotGrid(double spacing, platform::ViewColor color) {
    return platform::EnvironmentReader([spacing, color](const platform::Environment& env) {
        platform::Color resolved = color.resolve(platform::appearanceOf(env));
        return View(platform::CanvasView([spacing, resolved](platform::Canvas& canvas, platform::Size size) {
            // A spacing that is not a positive number would never end.
            if (!(spacing > 0) || !std::isfinite(size.width) || !std::isfinite(size.height)) return;
            platform::Path dots;
            const double r = 1.2;
            for (double y = spacing / 2; y < size.height; y += spacing) {
                for (double x = spacing / 2; x < size.width; x += spacing) {
                    dots.addEllipse({x - r, y - r, 2 * r, 2 * r});
                }
            }
            canvas.fill(dots, resolved);
        }));
    });
}

View pageGround() {
    return platform::EnvironmentReader([](const platform::Environment& env) {
        View ground = platform::Fill(Role::page());
        if (env[platform::colorSchemeKey] != platform::ColorScheme::dark) return ground;
        return platform::View(platform::ZStack({ground, dotGrid(28, Role::grain())}));
    });
}

}  // namespace plumi
