#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Platform/View/TextSettings.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewFunction.hpp"
#include "Platform/View/ViewColor.hpp"
#include "Platform/View/ViewShape.hpp"

namespace plumi::platform {

// Text set with the environment's text settings and foreground colour. Its
// ideal size is one line per paragraph; offered a width it wraps, within
// its line limit, and shrinks down to the minimum scale factor before it is
// cut with an ellipsis. Lines that do not fit an offered height are cut.
class Text : public View {
public:
    explicit Text(std::string text);
    explicit Text(std::vector<TextSpan> spans);
};

// A shape filling the whole proposal (10 by 10 when none is given).
class ShapeView : public View {
public:
    explicit ShapeView(ViewShape shape, ShapeStyle style = ShapeStyle::foreground());
};

// A shape's outline: centred on the edge, or (`inside`) drawn within it.
class StrokeView : public View {
public:
    StrokeView(ViewShape shape, ShapeStyle style, StrokeStyle stroke, bool inside = false);
};

// The whole proposal filled, like a colour used as a view.
class Fill : public View {
public:
    explicit Fill(ShapeStyle style);
};

// Says that a canvas paints only within its own bounds.
struct InkWithinBounds {};

// Draws with a callback in its own coordinates (origin at its top left); it
// takes the whole proposal.
class CanvasView : public View {
public:
    explicit CanvasView(ViewFunction<void(Canvas&, Size)> draw);
    // One that paints only within `ink` (its own coordinates), which may
    // be smaller or larger than its bounds: redrawing what moves covers that
    // and no more. Without it a canvas is taken to spill a quarter of its
    // size past its bounds.
    CanvasView(ViewFunction<void(Canvas&, Size)> draw, Rect ink);
    // One that paints only within its bounds, whatever size it is given (a
    // dial): redrawing what moves covers them and no more.
    CanvasView(ViewFunction<void(Canvas&, Size)> draw, InkWithinBounds);
};

// A picture at its own size in points, or stretched to the proposal when
// resizable.
class ImageView : public View {
public:
    explicit ImageView(std::shared_ptr<const Image> image, bool resizable = false);
};

// A symbol by name in the foreground colour, `pointSize` square.
class SymbolView : public View {
public:
    SymbolView(std::string name, double pointSize);
};

}  // namespace plumi::platform
