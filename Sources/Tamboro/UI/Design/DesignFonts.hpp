#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/TextStyle.hpp"

namespace plumi {

enum class FontWeight { ultraLight, thin, light, regular, medium, semibold, bold, heavy, black };

namespace Fonts {

// The two families the app ships, each present only when a family of
// exactly that name (case counts) is installed.
struct Families {
    std::optional<std::string> display;  // "Bricolage Grotesque"
    std::optional<std::string> body;     // "Figtree"
};

// Looks the two names up with `hasFamily`.
Families lookUp(const std::function<bool(std::string_view)>& hasFamily);
// The families as installed, looked up once on first use: register the
// bundled fonts before the first type token is asked for.
const Families& installed();

// Makes the bundled font files (ttf, then otf) available to this process.
// The process entry calls it first thing. Silent when there are none.
void registerBundled();

// A weight's `wght` value; thin and ultra-light count as light (300).
int numeric(FontWeight weight);

// A font of `family` at `size` with these variation values.
platform::Font variable(const std::string& family, double size, std::vector<platform::FontAxis> axes);

}  // namespace Fonts

namespace Theme {

// The display family at wght 800, its optical size the point size held to
// 12 ... 96, condensed only for a width below 100; without the family, the
// heavy system font (any width).
platform::Font display(double size, double width, const Fonts::Families& families = Fonts::installed());
// The body family at the weight's `wght`; without it, the system font.
platform::Font body(double size, FontWeight weight, const Fonts::Families& families = Fonts::installed());

}  // namespace Theme

}  // namespace plumi
