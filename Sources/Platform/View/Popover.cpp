/*
 * Covers the offered area with a click-catching layer and puts a card next to another view of the
 * same tree. The build step makes two children, the outside control and then the card, and placing
 * addresses them by that order. Placing climbs to the tree's root, searches down for the anchor's
 * identity and hands its frame to popoverFrame, which does the geometry alone. An anchor not yet
 * marked as placed counts as absent, so the card is then centred.
 */
#include "Platform/View/Popover.hpp"

#include <algorithm>

#include "Platform/View/Controls.hpp"
#include "Platform/View/Leaves.hpp"
#include "Platform/View/ViewNode.hpp"

namespace plumi::platform {

namespace {

// Depth first, so the first match in child order wins if an identity repeats. An unplaced node
// hides its whole subtree, because the caller goes on to use the frame.
const LayoutNode* findPlaced(const LayoutNode& node, const std::string& id) {
    if (!node.placed) return nullptr;
    if (node.identity && *node.identity == id) return &node;
    for (const LayoutNode* child : node.children) {
        if (const LayoutNode* found = findPlaced(*child, id)) return found;
    }
    return nullptr;
}

class PopoverNode final : public ViewNode {
public:
    // The trap is built from options_, not from the moved-from parameter, which works only while
    // options_ is declared before trap_.
    PopoverNode(PopoverSpec options, View content)
        : options_(std::move(options)),
          content_(std::move(content)), trap_{options_.id, options_.dismiss, options_.anchor} {}

    void build(LayoutNode& self, LayoutPass& pass) const override {
        auto dismiss = options_.dismiss;
        // A click outside means "close"; the keyboard says it with Escape.
        View outside = Control(options_.id + ".outside",
                               ControlActions{.onTap =
                                                  [dismiss] {
                                                      if (dismiss) dismiss();
                                                  },
                                              .skipsFocus = true},
                               [](const ControlState&) { return View(Fill(ShapeStyle(Color::clear()))); });
        // The whole card takes clicks: one on its padding is not a click outside.
        View card = content_.contentShape(ViewShape::rectangle());
        self.children = {pass.instantiate(outside, self.env, &self), pass.instantiate(card, self.env, &self)};
    }

    // An axis without a proposal counts as zero; the card's size has no part in what the layer
    // asks for.
    Measured measure(LayoutNode&, ProposedSize p, LayoutPass&) const override {
        return Measured::plain({p.width.value_or(0), p.height.value_or(0)});
    }

    void place(LayoutNode& self, const Rect& bounds, ProposedSize p, LayoutPass& pass) const override {
        pass.place(*self.children[0], bounds, p);
        LayoutNode& content = *self.children[1];
        const Size size = pass.sizeThatFits(content, ProposedSize::unspecified());
        const LayoutNode* root = &self;
        while (root->parent) root = root->parent;
        const LayoutNode* anchor = findPlaced(*root, options_.anchor);
        const Rect frame = anchor ? popoverFrame(anchor->frame, size, bounds)
                                  : Rect::of(alignedOrigin(size, bounds, Alignment::center()), size);
        pass.place(content, frame, ProposedSize::of(size));
    }

    const FocusTrap* focusTrap() const override { return &trap_; }

private:
    PopoverSpec options_;
    View content_;
    FocusTrap trap_;
};

}  // namespace

// Example: an anchor from y 100 to 120, bounds from 0 to 200, a height of 90 and a gap of 6. Below
// would end at 216, which is too far; above starts at 4, which fits, so y is 4.
Rect popoverFrame(const Rect& anchor, Size size, const Rect& bounds, double gap) {
    double y = anchor.maxY() + gap;
    const bool fitsBelow = y + size.height <= bounds.maxY();
    const bool fitsAbove = anchor.minY() - gap - size.height >= bounds.minY();
    if (!fitsBelow && fitsAbove) y = anchor.minY() - gap - size.height;
    // Inside the bounds where it can be: the top and leading edges win.
    y = std::max(bounds.minY(), std::min(y, bounds.maxY() - size.height));
    // In bounds from 0 to 200, a card 50 wide for an anchor at x 180 moves back to 150.
    double x = std::max(bounds.minX(), std::min(anchor.minX(), bounds.maxX() - size.width));
    return {x, y, size.width, size.height};
}

Popover::Popover(PopoverSpec details, View content)
    : View(makeShared<PopoverNode>(std::move(details), std::move(content))) {}

}  // namespace plumi::platform
