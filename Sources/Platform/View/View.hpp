#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/Time.hpp"
#include "Platform/View/Environment.hpp"
#include "Platform/View/LayoutTypes.hpp"
#include "Platform/View/TextSettings.hpp"
#include "Platform/View/ViewColor.hpp"
#include "Platform/View/ViewShape.hpp"

namespace plumi::platform {

class ViewNode;

// One change a view makes to the environment of what it holds.
class EnvironmentSetting {
public:
    virtual ~EnvironmentSetting() = default;
    virtual Environment applied(const Environment& env) const = 0;
};

// Fixed frame: each given dimension is the frame's size; an absent one takes
// the child's size along that axis.
struct FrameSpec {
    std::optional<double> width;
    std::optional<double> height;
    Alignment alignment = Alignment::center();
};

// Flexible frame: the proposal, with absent dimensions replaced by the ideal
// ones, is clamped to the minimum and maximum before it reaches the child; the
// frame then takes the child's size, grown to the proposal up to the maximum
// and never below the minimum.
struct FlexFrameSpec {
    std::optional<double> minWidth;
    std::optional<double> idealWidth;
    std::optional<double> maxWidth;
    std::optional<double> minHeight;
    std::optional<double> idealHeight;
    std::optional<double> maxHeight;
    Alignment alignment = Alignment::center();
};

// A drop shadow of the drawn content (blurred by `radius`).
struct ShadowSpec {
    ViewColor color = Color::black().withOpacity(0.33);
    double radius = 0;
    double x = 0;
    double y = 0;
};

enum class ContentMode { fit, fill };

// A value description of what to show. Cheap to copy: it shares an immutable
// node. A default-made view is empty: stacks skip it.
class View {
public:
    View() = default;
    explicit View(std::shared_ptr<const ViewNode> node) : node_(std::move(node)) {}

    const std::shared_ptr<const ViewNode>& node() const { return node_; }
    bool isEmpty() const { return node_ == nullptr; }

    // Layout
    View padding(double all) const;
    View padding(EdgeInsets insets) const;
    View padding(unsigned edges, double amount) const;
    View frame(FrameSpec details) const;
    View frame(FlexFrameSpec details) const;
    View fixedSize(bool horizontal = true, bool vertical = true) const;
    View aspectRatio(std::optional<double> ratio, ContentMode mode = ContentMode::fit) const;
    View layoutPriority(double priority) const;
    // Moves the view and what it draws without changing its layout slot.
    View offset(double x, double y) const;
    // Takes the whole proposal and centres the view at (x, y) of it.
    View position(double x, double y) const;
    View background(View content, Alignment alignment = Alignment::center()) const;
    View overlay(View content, Alignment alignment = Alignment::center()) const;

    // Drawing
    View opacity(double value) const;  // group opacity: the subtree is one layer
    View scaleEffect(double scale, UnitPoint anchor = UnitPoint::center()) const;
    View scaleEffect(double sx, double sy, UnitPoint anchor = UnitPoint::center()) const;
    View rotationEffect(double degrees, UnitPoint anchor = UnitPoint::center()) const;
    View clipShape(ViewShape shape) const;
    View clipped() const;
    View mask(View mask, Alignment alignment = Alignment::center()) const;
    View shadow(ShadowSpec details) const;
    View hidden() const;  // keeps its layout slot, draws nothing and takes no hits

    // Environment
    template <class T>
    View environment(const EnvironmentKey<T>& key, T value) const;
    View transformEnvironment(std::function<Environment(const Environment&)> change) const;
    View settingEnvironment(std::shared_ptr<const EnvironmentSetting> setting) const;
    View foregroundColor(ViewColor color) const;
    View colorScheme(ColorScheme scheme) const;

    // How the text inside is set.
    // At most `lines` lines, the last cut with an ellipsis; none: as many as fit.
    View lineLimit(std::optional<int> lines) const;
    // Text may shrink to this fraction of its size before it is cut.
    View minimumScaleFactor(double factor) const;
    // How the lines of a text that wraps line up with each other.
    View multilineTextAlignment(TextAlignment alignment) const;
    View textCase(TextCase textCase) const;
    // Extra space between lines, in points.
    View lineSpacing(double points) const;

    // Identity, input and frames
    // Gives the view an identity: inspection finds it, and the host keeps
    // per-view state under it.
    View id(std::string identity) const;
    // Ids inside (of controls, hover regions, identities and animations)
    // are built from this container's: "name.id", nested scopes joined the
    // same way.
    View idScope(std::string name) const;
    View allowsHitTesting(bool enabled) const;
    // The area that takes hits for the nearest control and for hover regions.
    View contentShape(ViewShape shape) const;
    // Reports the pointer entering (true) and leaving (false) the view. Never
    // takes a click: clicks reach what lies under it.
    View onHover(std::string id, std::function<void(bool)> action) const;
    // The host keeps drawing frames until `until`: for views that animate
    // from a stored change time.
    View animatingUntil(Time until) const;

private:
    std::shared_ptr<const ViewNode> node_;
};

namespace detail {
// A value set for a key: held in the node's own room, which frames that
// make the view again take from what the frames before let go of.
template <class T>
class EnvironmentValue final : public EnvironmentSetting {
public:
    EnvironmentValue(const EnvironmentKey<T>& key, T value) : key_(&key), value_(std::move(value)) {}
    Environment applied(const Environment& env) const override { return env.with(*key_, value_); }

private:
    const EnvironmentKey<T>* key_;
    T value_;
};
}  // namespace detail

template <class T>
View View::environment(const EnvironmentKey<T>& key, T value) const {
    return settingEnvironment(makeShared<detail::EnvironmentValue<T>>(key, std::move(value)));
}

}  // namespace plumi::platform
