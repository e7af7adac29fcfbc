/*
 * Builds the interactive nodes of the view tree and answers which of them a point hits. When a
 * control is built, it takes an identity, looks up its hover, press and focus state in the
 * interaction state from the environment, makes its label from that state and notes whether a
 * focus ring is due; drawing later reads only that note. Hit testing runs from the outer node
 * inward, and a control nested in another one wins. The view modifiers wrap a view in a node that
 * narrows its hits, turns them off or carries a hover action.
 */
#include "Platform/View/Controls.hpp"

#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/Canvas.hpp"
#include "Platform/Path.hpp"
#include "Platform/View/ViewNode.hpp"

namespace plumi::platform {

// An empty id matches nothing, even while `hovered`, `pressed` or `focused` is itself empty.
// Change times without an entry keep their defaults, and `enabled` is left for the control's build
// to fill in.
ControlState InteractionState::state(const std::string& id) const {
    ControlState s;
    s.hovered = !id.empty() && hovered == id;
    s.pressed = !id.empty() && pressed == id;
    s.focused = !id.empty() && focused == id;
    if (auto it = hoverChanged.find(id); it != hoverChanged.end()) s.hoverChanged = it->second;
    if (auto it = pressChanged.find(id); it != pressChanged.end()) s.pressChanged = it->second;
    return s;
}

// skipsFocus overrules the rest. Otherwise a single handler is enough, so a control with only
// onTap takes focus without setting `focusable`.
bool takesFocus(const ControlActions& a) {
    if (a.skipsFocus) return false;
    return a.focusable || a.onTap || a.onDrag || a.onKey || a.onText || a.onPressChanged;
}

namespace {

// The focus ring: 2 pt wide, 2 pt outside the control's frame.
constexpr double ringWidth = 2;
constexpr double ringGap = 2;

class ControlNode final : public ViewNode {
public:
    ControlNode(std::string id, ControlActions actions, ViewFunction<View(const ControlState&)> label)
        : id_(std::move(id)), actions_(std::move(actions)), label_(std::move(label)) {}

    void build(LayoutNode& self, LayoutPass& pass) const override {
        // The identity must be set first, since the state is looked up under it and not under the
        // bare id.
        setIdentity(self, id_);
        ControlState state;
        if (const auto& interaction = self.env[interactionKey]) state = interaction->state(*self.identity);
        // Set after the lookup, which replaces the whole state and would overwrite it.
        state.enabled = self.env[isEnabledKey];
        const auto& interaction = self.env[interactionKey];
        // Only whether scratch is null matters; the bool's value is not read. Both draw and
        // inkReach test it, so the ring and the space claimed for it go together.
        self.scratch = interaction && state.focused && interaction->focusVisible && state.enabled &&
                               takesFocus(actions_)
                           ? std::make_shared<bool>(true)
                           : nullptr;
        // Without a label function a default view stands in, so there is one child for measure and
        // hitTest to use as children[0].
        LayoutNode* child = pass.instantiate(label_ ? label_(state) : View(), self.env, &self);
        self.children.push_back(child);
        self.priority = child->priority;
    }
    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        return pass.measure(*self.children[0], p);
    }
    Hit hitTest(const LayoutNode& self, Point p) const override {
        const LayoutNode& child = *self.children[0];
        Hit inner = child.view->hitTest(child, p);
        if (inner.hit && inner.control) return inner;  // a control inside this one
        // A point counts when the label reports a hit, even outside the frame, or when it lies in
        // the frame. An inner hit that names no control falls to this one.
        if (!inner.hit && !self.frame.contains(p)) return {};
        // A disabled control still reports the hit but names no control to act on it.
        return {true, self.env[isEnabledKey] ? &self : nullptr};
    }
    const ControlActions* controlActions() const override { return &actions_; }
    void draw(const LayoutNode& self, DrawContext& context) const override {
        drawChildren(self, context);
        if (!self.scratch || (context.split && !context.split->drawing())) return;
        // Drawn over the label, outside it: it never hides what it marks.
        const double inset = -(ringGap + ringWidth / 2);
        // The inset is -(2 + 1) = -3, so the line runs 3 pt outside the frame and its 2 pt width
        // covers the band from 2 to 4 pt outside.
        const Rect ring = self.frame.insetBy(inset, inset);
        // The 3 pt offset is added to the corner radius as well. A control 12 pt high gets 6 + 3 =
        // 9, half the ring's height of 18; from 20 pt up the radius stays 13.
        const double radius = std::min(self.frame.height / 2, 10.0) + ringGap + ringWidth / 2;
        const Color color = self.env[focusRingColorKey].resolve(appearanceOf(self.env));
        context.canvas.stroke(Path::roundedRect(ring, radius), color, StrokeStyle{.width = ringWidth});
    }
    // Must cover what draw strokes: the ring ends 4 pt outside the frame, and one more point is
    // added, giving 5.
    double inkReach(const LayoutNode& self) const override { return self.scratch ? ringGap + ringWidth + 1 : 0; }
    bool paintsItself() const override { return false; }

private:
    std::string id_;
    ControlActions actions_;
    ViewFunction<View(const ControlState&)> label_;
};

// Only the shape takes hits, for this view and the control around it.
class ContentShapeNode final : public UnaryNode {
public:
    ContentShapeNode(View child, ViewShape shape) : UnaryNode(std::move(child)), shape_(std::move(shape)) {}
    Hit hitTest(const LayoutNode& self, Point p) const override {
        // Points outside the shape miss before the child is asked, even where the child alone
        // would be hit.
        if (!shape_.contains(self.frame, p)) return {};
        Hit inner = only(self).view->hitTest(only(self), p);
        if (inner.hit) return inner;
        // Inside the shape but off the child, the hit names no control, so a control around this
        // view takes it as its own.
        return {true, nullptr};
    }

private:
    ViewShape shape_;
};

class HitTestingNode final : public UnaryNode {
public:
    HitTestingNode(View child, bool enabled) : UnaryNode(std::move(child)), enabled_(enabled) {}
    // When disabled there is no inner point to hand on; when enabled the point passes through
    // unchanged.
    std::optional<Point> innerPoint(const LayoutNode&, Point p) const override {
        if (!enabled_) return std::nullopt;
        return p;
    }
    bool blocksInput() const override { return !enabled_; }

private:
    bool enabled_;
};

class HoverNode final : public UnaryNode {
public:
    HoverNode(View child, std::string id, std::function<void(bool)> action)
        : UnaryNode(std::move(child)), id_(std::move(id)), action_(std::move(action)) {}
    void build(LayoutNode& self, LayoutPass& pass) const override {
        UnaryNode::build(self, pass);
        setIdentity(self, id_);
    }
    // The pointer leads into this node, so it is valid only as long as the node lives.
    const std::function<void(bool)>* hoverAction() const override { return &action_; }

private:
    std::string id_;
    std::function<void(bool)> action_;
};

}  // namespace

Control::Control(std::string id, ControlActions actions, ViewFunction<View(const ControlState&)> label)
    : View(makeShared<ControlNode>(std::move(id), std::move(actions), std::move(label))) {}

Button::Button(std::string id, std::function<void()> action, std::function<View(const ControlState&)> label)
    : Control(std::move(id), ControlActions{.onTap = std::move(action), .cursor = CursorStyle::arrow},
              std::move(label)) {}

// The label ignores the control state, so this button looks the same hovered or pressed unless the
// label itself reacts.
Button::Button(std::string id, std::function<void()> action, View label)
    : Button(std::move(id), std::move(action), [label = std::move(label)](const ControlState&) { return label; }) {}

View defaultAction(const View& control) { return control.environment(defaultActionKey, true); }

View View::contentShape(ViewShape shape) const { return View(makeShared<ContentShapeNode>(*this, std::move(shape))); }
View View::allowsHitTesting(bool enabled) const { return View(makeShared<HitTestingNode>(*this, enabled)); }
View View::onHover(std::string id, std::function<void(bool)> action) const {
    return View(makeShared<HoverNode>(*this, std::move(id), std::move(action)));
}

}  // namespace plumi::platform
