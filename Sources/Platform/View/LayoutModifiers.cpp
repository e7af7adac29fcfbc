// The modifiers that change layout: padding, frames, fixed size, aspect
// ratio, priority, offset, position, background and overlay.

#include <algorithm>

#include "Platform/Canvas.hpp"

#include "Platform/View/ViewNode.hpp"

namespace plumi::platform {
namespace {

// Carries a child's measurement over to a wrapper of the given size whose child starts `dy` below
// the top. Explicit baselines move down with the child: one at 12 under a top padding of 8 is
// reported at 20. Without one, both baselines become the wrapper's bottom edge. The
// `explicitBaseline` flag is copied along with `m`, so wrappers around this one go on in the same
// way.
Measured shifted(Measured m, Size size, double dy) {
    Measured out = m;
    out.size = size;
    if (m.explicitBaseline) {
        out.firstBaseline = m.firstBaseline + dy;
        out.lastBaseline = m.lastBaseline + dy;
    } else {
        out.firstBaseline = out.lastBaseline = size.height;
    }
    return out;
}

// An absent dimension stays absent, so a request for the ideal size reaches the child unchanged. A
// number stops at 0: 10 less 16 gives 0, not -6.
std::optional<double> shrink(std::optional<double> v, double by) {
    if (!v) return v;
    return std::max(0.0, *v - by);
}

// Offers the child the proposal less the insets and adds them back to its answer. With 8 on every
// side, a proposed width of 100 offers 84, and a child answering 50 makes the node 66 wide.
class PaddingNode final : public UnaryNode {
public:
    PaddingNode(View child, EdgeInsets insets) : UnaryNode(std::move(child)), insets_(insets) {}

    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        Measured m = pass.measure(only(self), inner(p));
        Size size{m.size.width + insets_.horizontal(), m.size.height + insets_.vertical()};
        return shifted(m, size, insets_.top);
    }

    // The rectangle stops at zero size when the insets are larger than the bounds. The child's
    // proposal is derived exactly as in `measure`; if the two differed, the child could be laid
    // out for another size than it reported.
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        Rect r{b.x + insets_.leading, b.y + insets_.top, std::max(0.0, b.width - insets_.horizontal()),
               std::max(0.0, b.height - insets_.vertical())};
        pass.place(only(self), r, inner(p));
    }

private:
    ProposedSize inner(ProposedSize p) const {
        return {shrink(p.width, insets_.horizontal()), shrink(p.height, insets_.vertical())};
    }
    EdgeInsets insets_;
};

// A dimension set in the frame replaces the proposal and is also the size reported, whatever the
// child answers. An unset one passes through and takes the child's size: width 100 around a 40 by
// 20 child gives 100 by 20. A larger child is not clipped here and spills over.
class FixedFrameNode final : public UnaryNode {
public:
    FixedFrameNode(View child, FrameSpec details) : UnaryNode(std::move(child)), spec_(details) {}

    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        Measured m = pass.measure(only(self), inner(p));
        Size size{spec_.width.value_or(m.size.width), spec_.height.value_or(m.size.height)};
        // Aligning in a frame that starts at (0, 0) makes `o.y` the child's distance from the
        // frame's top, which is the amount its baselines have to move by.
        Point o = alignedOrigin(m.size, Rect{0, 0, size.width, size.height}, spec_.alignment);
        return shifted(m, size, o.y);
    }

    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        ProposedSize q = inner(p);
        // The child is asked for its size again and aligned in `b`, not stretched to it.
        Size s = pass.sizeThatFits(only(self), q);
        pass.place(only(self), Rect::of(alignedOrigin(s, b, spec_.alignment), s), q);
    }

private:
    ProposedSize inner(ProposedSize p) const {
        return {spec_.width ? spec_.width : p.width, spec_.height ? spec_.height : p.height};
    }
    FrameSpec spec_;
};

// Works in two steps: `inner` fills in the ideal size and applies the bounds to the offer before
// the child sees it, then `fit` works out the node's own size from the child's answer and that
// same bounded offer.
class FlexFrameNode final : public UnaryNode {
public:
    FlexFrameNode(View child, FlexFrameSpec details) : UnaryNode(std::move(child)), spec_(details) {}

    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        ProposedSize q = inner(p);
        Measured m = pass.measure(only(self), q);
        Size size{fit(m.size.width, q.width, spec_.minWidth, spec_.maxWidth),
                  fit(m.size.height, q.height, spec_.minHeight, spec_.maxHeight)};
        Point o = alignedOrigin(m.size, Rect{0, 0, size.width, size.height}, spec_.alignment);
        return shifted(m, size, o.y);
    }

    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        ProposedSize q = inner(p);
        Size s = pass.sizeThatFits(only(self), q);
        pass.place(only(self), Rect::of(alignedOrigin(s, b, spec_.alignment), s), q);
    }

private:
    // An absent dimension stays absent even when bounds are set; they then act later, in `fit`.
    static std::optional<double> limit(std::optional<double> v, std::optional<double> lo, std::optional<double> hi) {
        if (!v) return v;
        return clampDimension(*v, lo, hi);
    }
    ProposedSize inner(ProposedSize p) const {
        // The ideal size stands in just for an absent offer, and goes through `limit` like an
        // offered one.
        std::optional<double> w = p.width ? p.width : spec_.idealWidth;
        std::optional<double> h = p.height ? p.height : spec_.idealHeight;
        return {limit(w, spec_.minWidth, spec_.maxWidth), limit(h, spec_.minHeight, spec_.maxHeight)};
    }
    // Without bounds the node is as large as its child. A maximum lets it grow towards the offer:
    // child 50, offer 200, maximum 120 reaches here as an offer of 120 and gives 120, while an
    // unbounded maximum gives 200. A minimum lets it shrink to the offer: child 300, offer 200,
    // minimum 80 gives 200. With no offer the child's size is merely held within the bounds. The
    // maximum is applied last, so it wins over a larger minimum.
    static double fit(double child, std::optional<double> proposed, std::optional<double> lo,
                      std::optional<double> hi) {
        double r = child;
        if (lo) r = std::max(*lo, proposed ? std::min(r, *proposed) : r);
        if (hi) r = std::min(*hi, proposed ? std::max(r, *proposed) : r);
        return r;
    }
    FlexFrameSpec spec_;
};

// A fixed dimension is proposed as absent, so the child answers with its ideal size there and may
// come out larger than the offer. The child's measurement is passed on as it is, and `place`
// centres the child in whatever bounds the parent gives.
class FixedSizeNode final : public UnaryNode {
public:
    FixedSizeNode(View child, bool h, bool v) : UnaryNode(std::move(child)), h_(h), v_(v) {}

    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        return pass.measure(only(self), inner(p));
    }
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        ProposedSize q = inner(p);
        Size s = pass.sizeThatFits(only(self), q);
        pass.place(only(self), Rect::of(alignedOrigin(s, b, Alignment::center()), s), q);
    }

private:
    ProposedSize inner(ProposedSize p) const { return {h_ ? std::nullopt : p.width, v_ ? std::nullopt : p.height}; }
    bool h_, v_;
};

// Shapes the offer, not the result: the child is proposed a size in the wanted ratio, and the node
// reports whatever the child answers. A child that ignores its proposal therefore keeps its own
// proportions.
class AspectRatioNode final : public UnaryNode {
public:
    AspectRatioNode(View child, std::optional<double> ratio, ContentMode mode)
        : UnaryNode(std::move(child)), ratio_(ratio), mode_(mode) {}

    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        return pass.measure(only(self), inner(self, p, pass));
    }
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        ProposedSize q = inner(self, p, pass);
        Size s = pass.sizeThatFits(only(self), q);
        pass.place(only(self), Rect::of(alignedOrigin(s, b, Alignment::center()), s), q);
    }

private:
    // `r` is width over height. A given ratio counts if it is positive and finite; otherwise the
    // child's ideal size supplies it, and 1 stands in when an ideal side is zero. This keeps zero
    // and negative ratios out of the divisions below.
    ProposedSize inner(LayoutNode& self, ProposedSize p, LayoutPass& pass) const {
        double r = 1;
        if (ratio_ && *ratio_ > 0 && std::isfinite(*ratio_)) {
            r = *ratio_;
        } else {
            Size ideal = pass.sizeThatFits(only(self), {});
            if (ideal.width > 0 && ideal.height > 0) r = ideal.width / ideal.height;
        }
        // For 200 by 100 offered and a ratio of 1, fit takes min(200, 100) and proposes 100 by
        // 100; fill takes max(200, 100) and proposes 200 by 200, which spills over the offered
        // height.
        if (p.width && p.height) {
            double w = mode_ == ContentMode::fit ? std::min(*p.width, *p.height * r)
                                                 : std::max(*p.width, *p.height * r);
            return {w, w / r};
        }
        // With one dimension offered the other follows from the ratio, and the content mode makes
        // no difference.
        if (p.width) return {*p.width, *p.width / r};
        if (p.height) return {*p.height * r, *p.height};
        // With nothing offered the child's ideal size takes the place of the offer: 40 by 20 at a
        // ratio of 1 gives 20 by 20 for fit and 40 by 40 for fill.
        Size ideal = pass.sizeThatFits(only(self), {});
        double w = mode_ == ContentMode::fit ? std::min(ideal.width, ideal.height * r)
                                             : std::max(ideal.width, ideal.height * r);
        return {w, w / r};
    }
    std::optional<double> ratio_;
    ContentMode mode_;
};

class PriorityNode final : public UnaryNode {
public:
    PriorityNode(View child, double priority) : UnaryNode(std::move(child)), priority_(priority) {}
    void build(LayoutNode& self, LayoutPass& pass) const override {
        // The base build has to come first, since the lines after it read the child. Copying
        // `spacer` and `empty` keeps a wrapped spacer or empty view marked as such for the parent,
        // while the priority is set to this node's own.
        UnaryNode::build(self, pass);
        self.spacer = only(self).spacer;
        self.empty = only(self).empty;
        self.priority = priority_;
    }
    bool isUnaryModifier() const override { return false; }

private:
    double priority_;
};

// Drawn (and hit) moved; the layout slot stays where it was.
class OffsetNode final : public UnaryNode {
public:
    OffsetNode(View child, double x, double y) : UnaryNode(std::move(child)), x_(x), y_(y) {}
    // The transform, `draw` and `innerPoint` have to describe the same shift, or clicks would miss
    // what is seen. Drawing adds the offset and hit testing takes it off: with x 10, a pointer at
    // 30 is tested against the child at 20.
    std::optional<Transform> drawTransform(const LayoutNode&) const override { return Transform::translation(x_, y_); }
    void draw(const LayoutNode& self, DrawContext& context) const override {
        // `saved` has to stay in scope until the children are drawn.
        auto saved = context.canvas.saved();
        context.canvas.translate(x_, y_);
        drawChildren(self, context);
    }
    std::optional<Point> innerPoint(const LayoutNode&, Point p) const override { return Point{p.x - x_, p.y - y_}; }

private:
    double x_, y_;
};

// Fills the whole offer, using the child's size for a dimension that is absent, and puts the
// child's centre at the given point, measured from the top left of the bounds. With x 50, a child
// 20 wide starts 40 from the left edge.
class PositionNode final : public UnaryNode {
public:
    PositionNode(View child, double x, double y) : UnaryNode(std::move(child)), x_(x), y_(y) {}
    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        Size child = pass.sizeThatFits(only(self), p);
        return Measured::plain({p.width.value_or(child.width), p.height.value_or(child.height)});
    }
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        Size s = pass.sizeThatFits(only(self), p);
        pass.place(only(self), Rect{b.x + x_ - s.width / 2, b.y + y_ - s.height / 2, s.width, s.height}, p);
    }

private:
    double x_, y_;
};

// Background and overlay: the primary view sets the size; the other one is
// offered exactly that size and aligned in it.
class LayeredNode final : public ViewNode {
public:
    bool paintsItself() const override { return false; }
    LayeredNode(View primary, View secondary, Alignment alignment, bool behind)
        : primary_(std::move(primary)), secondary_(std::move(secondary)), alignment_(alignment), behind_(behind) {}

    void build(LayoutNode& self, LayoutPass& pass) const override {
        LayoutNode* p = pass.instantiate(primary_, self.env, &self);
        LayoutNode* s = pass.instantiate(secondary_, self.env, &self);
        // Children are kept in drawing order.
        if (behind_) self.children = {s, p};
        else self.children = {p, s};
        // Layout traits come from the primary view alone, so adding a decoration does not change
        // how a parent treats the view.
        self.priority = p->priority;
        self.spacer = p->spacer;
        self.empty = p->empty;
    }
    // The secondary view is not asked, so a large background or overlay does not make the node
    // grow, and the baselines stay the primary's.
    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        return pass.measure(primary(self), p);
    }
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        pass.place(primary(self), b, p);
        // The offer is the final bounds, not `p`, which may be absent or differ from the size
        // chosen. A secondary view that answers with more is aligned the same way and spills over.
        ProposedSize q = ProposedSize::of(b.size());
        LayoutNode& s = secondary(self);
        Size size = pass.sizeThatFits(s, q);
        pass.place(s, Rect::of(alignedOrigin(size, b, alignment_), size), q);
    }

private:
    // These indices mirror the order set in `build`: behind, the primary is child 1; in front, it
    // is child 0. Change them together.
    LayoutNode& primary(LayoutNode& self) const { return *self.children[behind_ ? 1 : 0]; }
    LayoutNode& secondary(LayoutNode& self) const { return *self.children[behind_ ? 0 : 1]; }
    View primary_, secondary_;
    Alignment alignment_;
    bool behind_;
};

}  // namespace

// Each modifier wraps a copy of this view in a new node, so the order of calls matters: a
// background added after padding covers the padding too, one added before it does not.
View View::padding(double all) const { return padding(EdgeInsets::all(all)); }

View View::padding(EdgeInsets insets) const { return View(makeShared<PaddingNode>(*this, insets)); }

// `edges` is a mask of `Edge` bits, and an edge left out keeps an inset of 0. `edgeTop |
// edgeLeading` with 8 pads those two sides.
View View::padding(unsigned edges, double amount) const {
    EdgeInsets e;
    if (edges & edgeTop) e.top = amount;
    if (edges & edgeLeading) e.leading = amount;
    if (edges & edgeBottom) e.bottom = amount;
    if (edges & edgeTrailing) e.trailing = amount;
    return padding(e);
}

View View::frame(FrameSpec details) const { return View(makeShared<FixedFrameNode>(*this, details)); }
View View::frame(FlexFrameSpec details) const { return View(makeShared<FlexFrameNode>(*this, details)); }
View View::fixedSize(bool horizontal, bool vertical) const {
    return View(makeShared<FixedSizeNode>(*this, horizontal, vertical));
}
View View::aspectRatio(std::optional<double> ratio, ContentMode mode) const {
    return View(makeShared<AspectRatioNode>(*this, ratio, mode));
}
View View::layoutPriority(double priority) const { return View(makeShared<PriorityNode>(*this, priority)); }
View View::offset(double x, double y) const { return View(makeShared<OffsetNode>(*this, x, y)); }
View View::position(double x, double y) const { return View(makeShared<PositionNode>(*this, x, y)); }
// Background and overlay share one node; the last argument says whether the content is drawn
// before this view or after it.
View View::background(View content, Alignment alignment) const {
    return View(makeShared<LayeredNode>(*this, std::move(content), alignment, true));
}
View View::overlay(View content, Alignment alignment) const {
    return View(makeShared<LayeredNode>(*this, std::move(content), alignment, false));
}

}  // namespace plumi::platform
