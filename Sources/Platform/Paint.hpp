#pragma once

#include <variant>
#include <vector>

#include "Platform/Color.hpp"
#include "Platform/Geometry.hpp"

namespace plumi::platform {

struct GradientStop {
    Color color{};
    double location = 0;  // 0...1 along the gradient

    friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// Colours along the line from `start` to `end`, held flat beyond both ends.
struct LinearGradient {
    std::vector<GradientStop> stops{};
    Point start{};
    Point end{};
};

// Colours from the circle of `startRadius` to the circle of `endRadius`
// about `center`, held flat beyond both.
struct RadialGradient {
    std::vector<GradientStop> stops{};
    Point center{};
    double startRadius = 0;
    double endRadius = 0;
};

// What a fill or a stroke paints with. Gradient points are in the user space
// of the drawing call.
using Paint = std::variant<Color, LinearGradient, RadialGradient>;

enum class FillRule { nonZero, evenOdd };
enum class LineCap { butt, round, square };
enum class LineJoin { miter, round, bevel };

// Dash lengths and phase are absolute lengths in the user space of the
// stroke (not multiples of the line width). A dash list that is empty, holds
// a negative or non-finite length, or only zeros draws a solid line.
struct StrokeStyle {
    double width = 1;
    LineCap cap = LineCap::butt;
    LineJoin join = LineJoin::miter;
    double miterLimit = 10;
    std::vector<double> dashes{};
    double dashPhase = 0;
};

// How new paint combines with what is already there. `clear` erases where
// the shape covers (punches a hole).
enum class BlendMode { normal, clear };

// A blurred copy of what is drawn, tinted with `color` and moved by
// `offset`, placed behind it. `radius` is the blur radius as a view states
// it; the Gaussian's standard deviation is half the radius, so the shadow
// fades out about one and a half radii beyond the shape's edge. A radius of
// 0 (or NaN) gives a sharp copy; one too wide to render gives no shadow.
struct Shadow {
    Color color = Color::black().withOpacity(0.33);
    double radius = 0;
    Point offset{};
};

}  // namespace plumi::platform
