#pragma once

#include <array>

#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"

namespace plumi::promo {

// A still, staged computer desktop to put behind the app's real views: a
// tinted ground with two translucent discs, a menu bar and two blank work
// windows. Positions are fixed points from the top-left corner; only the
// menu bar's width and the frame follow `size`. It does not clip: a caller
// that shows it as a screen clips it to the screen's shape.
struct FakeDesktop {
    platform::Size size;

    static constexpr double menuBarHeight = 34;
    // The blank text lines of a work window are this share of its width, less 40.
    static constexpr std::array<double, 6> lineShares{0.8, 0.6, 0.72, 0.5, 0.66, 0.4};
    struct Placed {
        platform::Point offset;
        platform::Size size;
    };
    static constexpr Placed windowA{{120, 150}, {760, 470}};
    static constexpr Placed windowB{{760, 360}, {520, 330}};

    static double lineWidth(double windowWidth, std::size_t line) { return windowWidth * lineShares[line] - 40; }

    platform::View view() const;

private:
    static platform::View workWindow(double width, double height);
};

}  // namespace plumi::promo
