// The modifiers that change only drawing: opacity, scale and rotation, clip,
// mask, shadow and hiding.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Platform/Canvas.hpp"
#include "Platform/PixelClip.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Platform/View/ViewNode.hpp"

namespace plumi::platform {
namespace {

// Fades the child as one group: draw puts everything below it in a single layer, so overlapping
// children do not show through each other. Layout is the child's own, with bounds and proposal
// passed on unchanged.
class OpacityNode final : public UnaryNode {
public:
    OpacityNode(View child, double opacity) : UnaryNode(std::move(child)), opacity_(opacity) {}
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        pass.place(only(self), b, p);
    }
    void draw(const LayoutNode& self, DrawContext& context) const override {
        // Written as a negated test so that NaN also draws nothing, like zero and below;
        // innerPoint uses the same test, so hits stop exactly where drawing does.
        if (!(opacity_ > 0)) return;
        // Full opacity needs no layer. drawsChildrenInPlace makes the same cut at 1, and the two
        // must stay in step.
        if (opacity_ >= 1) {
            drawChildren(self, context);
            return;
        }
        // The layer covers what the children may draw (with a little room),
        // not the whole clip: a faded control on a full window redraw would
        // otherwise composite a window-sized layer.
        context.canvas.save();
        // Without a known ink area nothing is narrowed, since a guessed clip could cut off what
        // the children draw outside their frames.
        if (self.inkKnown) clipToPixels(context.canvas, self.ink.insetBy(-2, -2));
        context.canvas.layer(opacity_, [&](Canvas& c) {
            // The children must draw on the layer's canvas; with the outer context they would
            // bypass the fade.
            DrawContext inner{c, context.resources};
            drawChildren(self, inner);
        });
        context.canvas.restore();
    }
    std::optional<Point> innerPoint(const LayoutNode&, Point p) const override {
        if (!(opacity_ > 0)) return std::nullopt;  // a transparent view takes no hits
        return p;
    }
    // The value as it was set, not clamped: 1.5 is returned as 1.5 although draw treats it as 1.
    double ownOpacity() const override { return opacity_; }
    bool drawsChildrenInPlace() const override { return opacity_ >= 1; }

private:
    double opacity_;
};

// Scale and rotation about a unit anchor of the view's frame; layout is not
// changed.
class TransformNode final : public UnaryNode {
public:
    TransformNode(View child, double sx, double sy, double degrees, UnitPoint anchor)
        : UnaryNode(std::move(child)), sx_(sx), sy_(sy), degrees_(degrees), anchor_(anchor) {}
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        pass.place(only(self), b, p);
    }
    // Moves the anchor to the origin, scales, rotates, then moves back, so the anchor stays fixed.
    // For a 100 by 50 frame at the origin, anchored at its centre (50, 25) and scaled by 2, the
    // point (100, 25) goes to (50, 0), (100, 0) and then (150, 25). Scaling comes before rotation,
    // so unequal factors stretch along the view's own axes. It returns a value in every case,
    // which draw and innerPoint rely on when they dereference it.
    std::optional<Transform> drawTransform(const LayoutNode& self) const override {
        Point a = anchor_.in(self.frame);
        return Transform::translation(-a.x, -a.y)
            .then(Transform::scaling(sx_, sy_))
            .then(Transform::rotation(degrees_ * std::numbers::pi / 180))
            .then(Transform::translation(a.x, a.y));
    }
    void draw(const LayoutNode& self, DrawContext& context) const override {
        auto saved = context.canvas.saved();
        context.canvas.concat(*drawTransform(self));
        drawChildren(self, context);
    }
    // Takes the point back through the drawing transform, because the children still lie where
    // layout put them: under the scaling by 2 above, a hit at (150, 25) is looked up at (100, 25).
    std::optional<Point> innerPoint(const LayoutNode& self, Point p) const override {
        std::optional<Transform> inverse = drawTransform(self)->inverted();
        // A scale of 0 on either axis flattens the view and has no inverse, so nothing in it can
        // be hit.
        if (!inverse) return std::nullopt;
        return inverse->apply(p);
    }
    // Only the scale factors; the rotation is not part of it.
    Size ownScale() const override { return {sx_, sy_}; }

private:
    double sx_, sy_, degrees_;
    UnitPoint anchor_;
};

// Cuts both drawing and hits to one shape, fitted to this node's frame at the time of use. The
// child's layout is not affected.
class ClipNode final : public UnaryNode {
public:
    ClipNode(View child, ViewShape shape) : UnaryNode(std::move(child)), shape_(std::move(shape)) {}
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        pass.place(only(self), b, p);
    }
    void draw(const LayoutNode& self, DrawContext& context) const override {
        auto saved = context.canvas.saved();
        context.canvas.clip(shape_.path(self.frame));
        drawChildren(self, context);
    }
    // Children reaching past the shape take no hits there, matching what draw leaves visible.
    std::optional<Point> innerPoint(const LayoutNode& self, Point p) const override {
        if (!shape_.contains(self.frame, p)) return std::nullopt;
        return p;
    }

private:
    ViewShape shape_;
};

// Keeps the content only where the mask view draws; the mask is laid out
// like an overlay.
class MaskNode final : public ViewNode {
public:
    bool paintsItself() const override { return false; }
    MaskNode(View content, View mask, Alignment alignment)
        : content_(std::move(content)), mask_(std::move(mask)), alignment_(alignment) {}
    // The order set here, content first and mask second, is what measure, place, draw and hitTest
    // index by. Priority, spacer and empty come from the content alone, so a parent lays out the
    // masked view as it would the bare content.
    void build(LayoutNode& self, LayoutPass& pass) const override {
        LayoutNode* c = pass.instantiate(content_, self.env, &self);
        LayoutNode* m = pass.instantiate(mask_, self.env, &self);
        self.children = {c, m};
        self.priority = c->priority;
        self.spacer = c->spacer;
        self.empty = c->empty;
    }
    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        return pass.measure(*self.children[0], p);
    }
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        pass.place(*self.children[0], b, p);
        // The mask is offered the content's final bounds, not the proposal p, and is then aligned
        // by the size it chooses: a 20 by 20 mask centred on 100 by 40 bounds starts 40 across and
        // 10 down.
        ProposedSize q = ProposedSize::of(b.size());
        Size s = pass.sizeThatFits(*self.children[1], q);
        pass.place(*self.children[1], Rect::of(alignedOrigin(s, b, alignment_), s), q);
    }
    void draw(const LayoutNode& self, DrawContext& context) const override {
        const LayoutNode* content = self.children[0];
        const LayoutNode* mask = self.children[1];
        context.canvas.masked(
            [&](Canvas& c) {
                DrawContext inner{c, context.resources};
                content->view->draw(*content, inner);
            },
            [&](Canvas& c) {
                DrawContext inner{c, context.resources};
                mask->view->draw(*mask, inner);
            });
    }
    // Only the content is asked; the mask's shape plays no part in hits.
    Hit hitTest(const LayoutNode& self, Point p) const override {
        return self.children[0]->view->hitTest(*self.children[0], p);
    }
    bool drawsChildrenInPlace() const override { return false; }

private:
    View content_, mask_;
    Alignment alignment_;
};

// Draws the child through a shadowing canvas and reports by inkReach how far the shadow may spill,
// while layout keeps the child's size.
class ShadowNode final : public UnaryNode {
public:
    ShadowNode(View child, ShadowSpec details) : UnaryNode(std::move(child)), spec_(std::move(details)) {}
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        pass.place(only(self), b, p);
    }
    void draw(const LayoutNode& self, DrawContext& context) const override {
        // The colour is resolved at drawing time from this node's environment, so it follows the
        // colour scheme and contrast in force there.
        Shadow shadow{spec_.color.resolve(appearanceOf(self.env)), spec_.radius, {spec_.x, spec_.y}};
        context.canvas.shadowed(shadow, [&](Canvas& c) {
            DrawContext inner{c, context.resources};
            drawChildren(self, inner);
        });
    }

    // One distance that serves for every side, so the offsets are added as absolute values. Radius
    // 10 with offset (0, 4) gives 15 + 1 + 4 = 20. A negative or non-finite radius counts as 0,
    // and one non-finite offset drops both, which keeps the result from becoming NaN or infinite
    // through them.
    double inkReach(const LayoutNode&) const override {
        // The blur reaches three deviations (half the radius each) past what casts it.
        const double radius = std::isfinite(spec_.radius) ? std::max(0.0, spec_.radius) : 0.0;
        const double offset = std::isfinite(spec_.x) && std::isfinite(spec_.y) ? std::abs(spec_.x) + std::abs(spec_.y)
                                                                               : 0.0;
        return std::ceil(1.5 * radius) + 1 + offset;
    }
    bool drawsChildrenInPlace() const override { return false; }

private:
    ShadowSpec spec_;
};

// Keeps the child's place in the layout while it is neither drawn, hit nor read.
class HiddenNode final : public UnaryNode {
public:
    explicit HiddenNode(View child) : UnaryNode(std::move(child)) {}
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        pass.place(only(self), b, p);
    }
    void draw(const LayoutNode&, DrawContext&) const override {}
    bool drawsChildrenInPlace() const override { return false; }
    std::optional<Point> innerPoint(const LayoutNode&, Point) const override { return std::nullopt; }
    // What is not drawn is not read either (a copy kept only for its size).
    const AccessibleGrouping* accessibleGrouping() const override {
        // Static because the caller gets a pointer: one constant object outlives the call and
        // serves every hidden node.
        static const AccessibleGrouping unread{AccessibleChildren::ignore, {}};
        return &unread;
    }
};

}  // namespace

// Like the modifiers below, wraps this view in a new node, so the last one called is outermost and
// their order matters: a shadow added after opacity is cast by the faded view.
View View::opacity(double value) const { return View(makeShared<OpacityNode>(*this, value)); }
View View::scaleEffect(double scale, UnitPoint anchor) const { return scaleEffect(scale, scale, anchor); }
View View::scaleEffect(double sx, double sy, UnitPoint anchor) const {
    return View(makeShared<TransformNode>(*this, sx, sy, 0, anchor));
}
View View::rotationEffect(double degrees, UnitPoint anchor) const {
    return View(makeShared<TransformNode>(*this, 1, 1, degrees, anchor));
}
View View::clipShape(ViewShape shape) const { return View(makeShared<ClipNode>(*this, std::move(shape))); }
View View::clipped() const { return clipShape(ViewShape::rectangle()); }
View View::mask(View mask, Alignment alignment) const {
    return View(makeShared<MaskNode>(*this, std::move(mask), alignment));
}
View View::shadow(ShadowSpec details) const { return View(makeShared<ShadowNode>(*this, std::move(details))); }
View View::hidden() const { return View(makeShared<HiddenNode>(*this)); }

}  // namespace plumi::platform
