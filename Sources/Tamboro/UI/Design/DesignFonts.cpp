/*
 * Makes the app's fonts for a size and weight, from the bundled families where they are installed
 * and from the system font where not. registerBundled has to run before installed is first called,
 * since that call fixes which families display and body use by default. Both then go through
 * variable, which sets the weight axis and the plain font weight together. A caller can pass its
 * own Families to bypass the installed ones.
 */
#include "Tamboro/UI/Design/DesignFonts.hpp"

#include <algorithm>
#include <cmath>

#include "PlumiCore/Foundation/Time.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Typesetter.hpp"

namespace plumi {
namespace {

// What the system font takes for a weight (the CSS scale).
int systemWeight(FontWeight weight) {
    // No default case, so a compiler can warn when a new weight is missing; the return after the
    // switch catches values outside the enum.
    switch (weight) {
        case FontWeight::ultraLight: return 100;
        case FontWeight::thin: return 200;
        case FontWeight::light: return 300;
        case FontWeight::regular: return 400;
        case FontWeight::medium: return 500;
        case FontWeight::semibold: return 600;
        case FontWeight::bold: return 700;
        case FontWeight::heavy: return 800;
        case FontWeight::black: return 900;
    }
    return 400;
}

platform::Font systemFont(double size, FontWeight weight) {
    return platform::Font{.family = "sans-serif", .size = size, .weight = systemWeight(weight)};
}

}  // namespace

namespace Fonts {

Families lookUp(const std::function<bool(std::string_view)>& hasFamily) {
    Families f;
    if (hasFamily(platform::displayFamily)) f.display = platform::displayFamily;
    if (hasFamily(platform::bodyFamily)) f.body = platform::bodyFamily;
    return f;
}

const Families& installed() {
    // C++ runs a local static's initialiser once even when several threads arrive together, and
    // the typesetter lives only for that lookup.
    static const Families families = [] {
        platform::Typesetter typesetter;
        return lookUp([&](std::string_view name) { return typesetter.hasFamily(name); });
    }();
    return families;
}

void registerBundled() { platform::registerFontFolder(platform::resourcesFolder() / "Fonts"); }

int numeric(FontWeight weight) {
    switch (weight) {
        case FontWeight::black: return 900;
        case FontWeight::heavy: return 800;
        case FontWeight::bold: return 700;
        case FontWeight::semibold: return 600;
        case FontWeight::medium: return 500;
        // The three lightest weights share 300 here, while systemWeight keeps them apart at 300,
        // 200 and 100.
        case FontWeight::light:
        case FontWeight::thin:
        case FontWeight::ultraLight: return 300;
        case FontWeight::regular: return 400;
    }
    return 400;
}

platform::Font variable(const std::string& family, double size, std::vector<platform::FontAxis> axes) {
    platform::Font font{.family = family, .size = size};
    // The face is picked by weight before the axes apply: keep them in step.
    for (const auto& axis : axes) {
        // A weight that is not finite leaves the font's default weight in place, as it has no
        // integer to convert to.
        if (axis.tag == "wght" && std::isfinite(axis.value)) {
            font.weight = static_cast<int>(clampedInt64(axis.value, 400));
        }
    }
    font.axes = std::move(axes);
    return font;
}

}  // namespace Fonts

namespace Theme {

platform::Font display(double size, double width, const Fonts::Families& families) {
    if (!families.display) return systemFont(size, FontWeight::heavy);
    // Only the axis is held to the range, not the font's size: 8 gives opsz 12, 24 gives 24 and
    // 120 gives 96.
    std::vector<platform::FontAxis> axes{{"wght", 800}, {"opsz", std::clamp(size, 12.0, 96.0)}};
    // At 100 or more no width axis is sent at all, which leaves the width to the font's own
    // default.
    if (width < 100) axes.push_back({"wdth", width});
    return Fonts::variable(*families.display, size, std::move(axes));
}

platform::Font body(double size, FontWeight weight, const Fonts::Families& families) {
    if (!families.body) return systemFont(size, weight);
    return Fonts::variable(*families.body, size, {{"wght", static_cast<double>(Fonts::numeric(weight))}});
}

}  // namespace Theme

}  // namespace plumi
