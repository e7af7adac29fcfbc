/*
 * Makes colours that can wait for an Appearance, and turns styles into paints once one is given.
 * Changing the opacity of a dynamic colour, or mixing it, wraps its function in a new one, so each
 * resolve runs the whole chain. ShapeStyle::paint ends that chain with plain colours.
 */
#include "Platform/View/ViewColor.hpp"

namespace plumi::platform {

ViewColor ViewColor::dynamic(std::function<Color(const Appearance&)> provider) {
    ViewColor c;
    c.provider_ = std::make_shared<const std::function<Color(const Appearance&)>>(std::move(provider));
    return c;
}

ViewColor ViewColor::opacity(double factor) const {
    if (!provider_) return fixed_.withOpacity(factor);
    // A local copy, since naming the member in the lambda would capture this, which the new colour
    // may outlive.
    auto inner = provider_;
    return dynamic([inner, factor](const Appearance& a) { return (*inner)(a).withOpacity(factor); });
}

ViewColor ViewColor::mixed(const ViewColor& other, double f) const {
    // One dynamic side is enough to make the mix dynamic; the fixed side then resolves to itself.
    if (!provider_ && !other.provider_) return fixed_.mixed(other.fixed_, f);
    ViewColor a = *this, b = other;
    return dynamic([a, b, f](const Appearance& ap) { return a.resolve(ap).mixed(b.resolve(ap), f); });
}

// Kind and pointer are set together: paint follows linear_ unchecked when the kind is linear.
ShapeStyle::ShapeStyle(LinearGradientStyle g)
    : kind_(Kind::linear), linear_(std::make_shared<const LinearGradientStyle>(std::move(g))) {}
ShapeStyle::ShapeStyle(RadialGradientStyle g)
    : kind_(Kind::radial), radial_(std::make_shared<const RadialGradientStyle>(std::move(g))) {}

namespace {
std::vector<GradientStop> resolved(const std::vector<ViewGradientStop>& stops, const Appearance& a) {
    std::vector<GradientStop> out;
    out.reserve(stops.size());
    for (const auto& s : stops) out.push_back({s.color.resolve(a), s.location});
    return out;
}
}  // namespace

Paint ShapeStyle::paint(const Rect& in, const Appearance& appearance, const ViewColor& foreground) const {
    switch (kind_) {
        case Kind::foreground: return foreground.resolve(appearance);
        case Kind::color: return color_.resolve(appearance);
        case Kind::linear:
            return LinearGradient{resolved(linear_->stops, appearance), linear_->start.in(in), linear_->end.in(in)};
        case Kind::radial:
            // Only the centre follows the rectangle; the radii pass through unscaled.
            return RadialGradient{resolved(radial_->stops, appearance), radial_->center.in(in), radial_->startRadius,
                                  radial_->endRadius};
    }
    return Color::clear();
}

}  // namespace plumi::platform
