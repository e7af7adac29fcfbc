#pragma once

#include <functional>
#include <memory>

#include "Platform/Path.hpp"
#include "Platform/Shape.hpp"

namespace plumi::platform {

// A shape a view fills, strokes, clips to or takes hits in: one of the
// drawing layer's insettable shapes, a circle, or a custom path function.
class ViewShape {
public:
    using PathFunction = std::function<Path(const Rect&)>;

    ViewShape(Shape shape) : shape_(shape) {}  // NOLINT: every drawing shape is a view shape
    static ViewShape rectangle() { return Shape::rectangle(); }
    static ViewShape roundedRectangle(double radius, CornerStyle style = CornerStyle::continuous) {
        return Shape::roundedRectangle(radius, style);
    }
    static ViewShape capsule(CornerStyle style = CornerStyle::circular) { return Shape::capsule(style); }
    static ViewShape ellipse() { return Shape::ellipse(); }
    // The largest circle centred in the rectangle.
    static ViewShape circle();
    static ViewShape custom(PathFunction path);

    // Shrunk by `amount` on every side (grown when negative); insets add up.
    ViewShape inset(double amount) const;

    Path path(const Rect& r) const;
    // The same path written into `out`, reusing its room (but a custom one's).
    void path(const Rect& r, Path& out) const;
    // The drawing layer's shape, for a border inside the edge; a circle or
    // custom shape answers its rectangle (callers draw those by path).
    const Shape& shape() const { return shape_; }
    bool isCircle() const { return circle_; }
    bool isCustom() const { return custom_ != nullptr; }
    // Whether `p` lies inside the shape drawn in `r` (custom shapes: inside
    // the bounds of their path).
    bool contains(const Rect& r, Point p) const;

private:
    ViewShape() = default;
    Shape shape_ = Shape::rectangle();
    bool circle_ = false;
    double extraInset_ = 0;  // for circles and custom shapes
    std::shared_ptr<const PathFunction> custom_;
};

}  // namespace plumi::platform
