#include "Tamboro/UI/Design/PageGround.hpp"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Platform/View/Dynamic.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/Stacks.hpp"
#include "Tamboro/UI/Design/Role.hpp"

namespace plumi {

using platform::View;

namespace {

constexpr double dotRadius = 1.2;

void drawDots(platform::Canvas& canvas, double spacing, double width, double height, platform::Color color) {
    platform::Path dots;
    for (double y = spacing / 2; y < height; y += spacing) {
        for (double x = spacing / 2; x < width; x += spacing) {
            dots.addEllipse({x - dotRadius, y - dotRadius, 2 * dotRadius, 2 * dotRadius});
        }
    }
    canvas.fill(dots, color);
}

// A block of the grid's cells (a dot in the middle of each), drawn once per
// spacing, colour and pixel scale: a full screen of dots then costs one
// tiled fill a frame instead of thousands of ellipses. The block is a few
// cells wide, as repeating a small tile costs more per pixel than a wide
// one. Nothing when a cell is no whole number of pixels (it would not
// repeat exactly).
const platform::Image* dotBlock(double spacing, platform::Color color, double scale) {
    const double side = spacing * scale;
    if (!(side >= 1 && side <= 512) || side != std::floor(side)) return nullptr;
    using Key = std::tuple<double, double, double, double, double, double>;
    thread_local std::map<Key, platform::Image> blocks;  // video frames are drawn on several threads
    const Key key{spacing, scale, color.red, color.green, color.blue, color.alpha};
    auto found = blocks.find(key);
    if (found == blocks.end()) {
        if (blocks.size() >= 16) blocks.clear();  // a few spacings, scales and looks at most
        platform::Image cell(static_cast<int>(side), static_cast<int>(side), scale);
        {
            platform::Canvas canvas(cell);
            drawDots(canvas, spacing, spacing, spacing, color);
        }
        // Copies of the one cell, so that every dot has the same pixels.
        const int cells = static_cast<int>(std::ceil(128 / side));
        platform::Image block(cells * static_cast<int>(side), cells * static_cast<int>(side), scale);
        {
            platform::Canvas canvas(block);
            canvas.fillTiled(cell, {0, 0, cells * spacing, cells * spacing});
        }
        found = blocks.emplace(key, std::move(block)).first;
    }
    return &found->second;
}

}  // namespace

View dotGrid(double spacing, platform::ViewColor color) {
    return platform::EnvironmentReader([spacing, color](const platform::Environment& env) {
        platform::Color resolved = color.resolve(platform::appearanceOf(env));
        return View(platform::CanvasView([spacing, resolved](platform::Canvas& canvas, platform::Size size) {
            // A spacing that is not a positive number would never end.
            if (!(spacing > 0) || !std::isfinite(size.width) || !std::isfinite(size.height)) return;
            if (const platform::Image* block = dotBlock(spacing, resolved, canvas.pixelScale())) {
                // Whole cells for every dot whose centre lies inside, as the dots themselves would be drawn.
                const double columns = std::max(0.0, std::ceil(size.width / spacing - 0.5));
                const double rows = std::max(0.0, std::ceil(size.height / spacing - 0.5));
                canvas.fillTiled(*block, {0, 0, columns * spacing, rows * spacing});
                return;
            }
            drawDots(canvas, spacing, size.width, size.height, resolved);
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
