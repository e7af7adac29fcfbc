#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Platform/Color.hpp"
#include "Platform/Paint.hpp"
#include "Platform/View/LayoutTypes.hpp"

namespace plumi::platform {

enum class ColorScheme { light, dark };

// What a dynamic colour is resolved against.
struct Appearance {
    ColorScheme scheme = ColorScheme::light;
    bool increasedContrast = false;
    friend bool operator==(const Appearance&, const Appearance&) = default;
};

// A view colour: fixed, or worked out from the appearance each time it is
// drawn, so a change of scheme or contrast needs no rebuilt tree.
class ViewColor {
public:
    ViewColor() : fixed_(Color::clear()) {}
    ViewColor(Color fixed) : fixed_(fixed) {}  // NOLINT: a fixed colour is a view colour
    static ViewColor rgb(std::uint32_t rrggbb, double alpha = 1) { return Color::rgb(rrggbb, alpha); }
    static ViewColor dynamic(std::function<Color(const Appearance&)> provider);

    Color resolve(const Appearance& appearance) const { return provider_ ? (*provider_)(appearance) : fixed_; }
    bool isDynamic() const { return provider_ != nullptr; }
    // The same colour with its alpha multiplied.
    ViewColor opacity(double factor) const;
    // Mixed the fraction `f` of the way toward `other`, perceptually, from
    // the values both resolve to.
    ViewColor mixed(const ViewColor& other, double f) const;

private:
    Color fixed_;
    std::shared_ptr<const std::function<Color(const Appearance&)>> provider_;
};

struct ViewGradientStop {
    ViewColor color;
    double location = 0;
};

// Gradients are laid out in the unit space of the rectangle they fill.
struct LinearGradientStyle {
    std::vector<ViewGradientStop> stops;
    UnitPoint start = UnitPoint::top();
    UnitPoint end = UnitPoint::bottom();
};

struct RadialGradientStyle {
    std::vector<ViewGradientStop> stops;
    UnitPoint center = UnitPoint::center();
    double startRadius = 0;
    double endRadius = 0;
};

// What a shape is filled or stroked with; by default the environment's
// foreground colour.
class ShapeStyle {
public:
    enum class Kind { foreground, color, linear, radial };

    ShapeStyle() = default;
    ShapeStyle(ViewColor c) : kind_(Kind::color), color_(std::move(c)) {}  // NOLINT
    ShapeStyle(Color c) : kind_(Kind::color), color_(c) {}                 // NOLINT
    ShapeStyle(LinearGradientStyle g);                                     // NOLINT
    ShapeStyle(RadialGradientStyle g);                                     // NOLINT
    static ShapeStyle foreground() { return {}; }

    Kind kind() const { return kind_; }
    const ViewColor& color() const { return color_; }
    // The paint for a rectangle, with colours resolved; `foreground` stands
    // in for the foreground kind.
    Paint paint(const Rect& in, const Appearance& appearance, const ViewColor& foreground) const;

private:
    Kind kind_ = Kind::foreground;
    ViewColor color_;
    std::shared_ptr<const LinearGradientStyle> linear_;
    std::shared_ptr<const RadialGradientStyle> radial_;
};

}  // namespace plumi::platform
