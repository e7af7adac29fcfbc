// View-that-fits, grids and custom layouts.

#include "Platform/View/Containers.hpp"

#include <algorithm>
#include <cmath>

#include "Platform/View/ViewNode.hpp"

namespace plumi::platform {
namespace {

// Empty views get no layout node, so an index into self.children counts only the views that were
// built and can differ from the index in `children`. In a grid, an empty view therefore takes up
// no cell.
void buildAll(LayoutNode& self, LayoutPass& pass, const std::vector<View>& children) {
    self.children.reserve(children.size());
    for (const View& v : children) {
        if (v.isEmpty()) continue;
        self.children.push_back(pass.instantiate(v, self.env, &self));
    }
}

// All non-empty children are built although at most one is shown, because the choice needs their
// sizes and can differ from one proposal to the next.
class FitsNode final : public ViewNode {
public:
    bool paintsItself() const override { return false; }
    FitsNode(std::vector<View> children, unsigned axes) : children_(std::move(children)), axes_(axes) {}
    void build(LayoutNode& self, LayoutPass& pass) const override { buildAll(self, pass, children_); }

    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        LayoutNode* c = choose(self, p, pass);
        return c ? pass.measure(*c, p) : Measured::plain({0, 0});
    }
    // The choice is made again from the proposal, not from the bounds, so the child placed is the
    // one measured as long as both calls get the same proposal.
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        LayoutNode* c = choose(self, p, pass);
        // The marks are cleared before the chosen child is placed, so that a child chosen earlier
        // for another proposal does not stay marked as placed.
        for (LayoutNode* child : self.children) child->placed = false;
        if (c) pass.place(*c, b, p);
    }

private:
    // A tested axis is left open in the proposal, so each child answers its ideal length there;
    // the other axis keeps the proposed length. Testing the width against 100 with children
    // ideally 140 and 90 wide, the first fails and the second is returned. If both were too wide,
    // the last would be returned all the same.
    LayoutNode* choose(LayoutNode& self, ProposedSize p, LayoutPass& pass) const {
        if (self.children.empty()) return nullptr;
        bool h = axes_ & ViewThatFits::horizontal, v = axes_ & ViewThatFits::vertical;
        ProposedSize ideal{h ? std::nullopt : p.width, v ? std::nullopt : p.height};
        for (LayoutNode* c : self.children) {
            Size s = pass.sizeThatFits(*c, ideal);
            // An axis that is not tested, or has no proposed length, counts as fitting, so with
            // nothing proposed the first child wins. The 1e-9 lets a child pass that is over only
            // by rounding.
            bool fitsW = !h || !p.width || s.width <= *p.width + 1e-9;
            bool fitsH = !v || !p.height || s.height <= *p.height + 1e-9;
            if (fitsW && fitsH) return c;
        }
        return self.children.back();
    }
    std::vector<View> children_;
    unsigned axes_;
};

// Measuring and placing both work the grid out anew from the proposal and keep nothing on the node
// in between. Placing with another proposal than the measured one can give other columns and row
// heights.
class GridNode final : public ViewNode {
public:
    bool paintsItself() const override { return false; }
    GridNode(std::vector<GridItem> columns, std::vector<View> children, double spacing,
             std::optional<double> rowSpacing)
        : columns_(std::move(columns)), children_(std::move(children)), spacing_(spacing),
          rowSpacing_(rowSpacing.value_or(spacing)) {}
    void build(LayoutNode& self, LayoutPass& pass) const override { buildAll(self, pass, children_); }

    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        Plan plan = layout(self, p, pass);
        return Measured::plain(plan.size);
    }
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        Plan plan = layout(self, p, pass);
        for (std::size_t i = 0; i < self.children.size(); ++i) {
            const Cell& cell = plan.cells[i];
            // Cell areas count from the grid's own top left corner, so the bounds' origin is added
            // here.
            Rect area{b.x + cell.area.x, b.y + cell.area.y, cell.area.width, cell.area.height};
            // The child gets the proposal its row height was measured with and keeps the size it
            // answers; the column's alignment then sets where it sits in the cell, which may be
            // taller.
            Size s = pass.sizeThatFits(*self.children[i], cell.proposal);
            pass.place(*self.children[i], Rect::of(alignedOrigin(s, area, cell.alignment), s), cell.proposal);
        }
    }

private:
    struct Column {
        double width;
        // Zero for the last column, so summing widths and spacings leaves no gap at the right
        // edge.
        double spacingAfter;
        Alignment alignment;
    };
    struct Cell {
        Rect area;
        ProposedSize proposal;
        Alignment alignment;
    };
    struct Plan {
        Size size;
        std::vector<Cell> cells;
    };

    std::vector<Column> resolveColumns(LayoutNode& self, std::optional<double> width, LayoutPass& pass) const {
        std::vector<Column> out;
        if (!width) {
            // Ideal: fixed columns at their width, the others at the widest
            // ideal child (kept in bounds), adaptive ones at their minimum.
            double widest = 0;
            // The empty proposal leaves both lengths open, so this is the widest ideal width over
            // all children, whichever column they fall in.
            for (LayoutNode* c : self.children) widest = std::max(widest, pass.sizeThatFits(*c, {}).width);
            for (const GridItem& g : columns_) {
                double w = g.kind == GridItem::Kind::fixed ? g.minimum
                           : g.kind == GridItem::Kind::adaptive
                               ? g.minimum
                               : std::clamp(widest, g.minimum, std::max(g.minimum, g.maximum));
                out.push_back({w, g.spacing.value_or(spacing_), g.alignment});
            }
            if (!out.empty()) out.back().spacingAfter = 0;
            return out;
        }
        // Adaptive columns become as many columns as fit.
        std::vector<GridItem> expanded;
        // Fixed columns are summed before any adaptive one is expanded, so those that come after
        // an adaptive column reduce its room too.
        double fixedTotal = 0;
        for (const GridItem& g : columns_) {
            if (g.kind == GridItem::Kind::fixed) fixedTotal += g.minimum + g.spacing.value_or(spacing_);
        }
        for (const GridItem& g : columns_) {
            if (g.kind != GridItem::Kind::adaptive) {
                expanded.push_back(g);
                continue;
            }
            double s = g.spacing.value_or(spacing_);
            // A run of n columns has only n - 1 gaps inside it, so one spacing is added back
            // before dividing by minimum plus spacing. For a width of 200, a minimum of 60 and a
            // spacing of 10, room is 210 and 210 / 70 gives 3 columns: 3 * 60 + 2 * 10 = 200.
            double room = *width - fixedTotal + s;
            // At least one column is made even when the room is smaller than the minimum or
            // negative.
            auto count = std::max<std::int64_t>(1, clampedInt64(std::floor(room / (g.minimum + s)), 1));
            // The cap bounds the list when minimum and spacing are tiny compared with the width.
            count = std::min<std::int64_t>(count, 10000);
            for (std::int64_t k = 0; k < count; ++k) expanded.push_back(GridItem::flexible(g.minimum, g.maximum));
        }
        double remaining = *width;
        // Gaps come off before the width is shared. Comparing i + 1 with the size also holds for
        // an empty list, where size() - 1 would wrap around.
        for (std::size_t i = 0; i + 1 < expanded.size(); ++i) remaining -= expanded[i].spacing.value_or(spacing_);
        std::size_t flexible = 0;
        for (const GridItem& g : expanded) {
            if (g.kind == GridItem::Kind::fixed) remaining -= g.minimum;
            else ++flexible;
        }
        // Each non-fixed column takes an equal share of what is left, kept in its bounds, and what
        // it took is subtracted before the next one. With 300 left for three columns and a maximum
        // of 50 on the first, it takes 50 and the others 250 / 2 = 125 each. Bounds thus affect
        // only the columns after them.
        for (std::size_t i = 0; i < expanded.size(); ++i) {
            const GridItem& g = expanded[i];
            double w = g.minimum;
            if (g.kind != GridItem::Kind::fixed) {
                // `flexible` still counts this column, so the divisor is at least 1. When gaps and
                // fixed columns use up the width, the share is 0 and the column gets its minimum,
                // which can make the grid wider than proposed. The inner max keeps the upper bound
                // from falling below the lower one, which std::clamp does not allow.
                w = std::clamp(std::max(0.0, remaining) / static_cast<double>(flexible), g.minimum,
                               std::max(g.minimum, g.maximum));
                remaining -= w;
                --flexible;
            }
            out.push_back({w, i + 1 < expanded.size() ? g.spacing.value_or(spacing_) : 0, g.alignment});
        }
        return out;
    }

    Plan layout(LayoutNode& self, ProposedSize p, LayoutPass& pass) const {
        Plan plan;
        std::vector<Column> cols = resolveColumns(self, p.width, pass);
        if (cols.empty()) return plan;
        double totalWidth = 0;
        for (const Column& c : cols) totalWidth += c.width + c.spacingAfter;
        plan.cells.resize(self.children.size());
        double y = 0;
        std::size_t n = self.children.size();
        // Each row takes two passes: the cells' areas need the full row height, which is known
        // only once all its children are measured. A last row with fewer children uses the leading
        // columns.
        for (std::size_t rowStart = 0; rowStart < n; rowStart += cols.size()) {
            double rowHeight = 0;
            std::size_t rowEnd = std::min(n, rowStart + cols.size());
            for (std::size_t i = rowStart; i < rowEnd; ++i) {
                ProposedSize q{cols[i - rowStart].width, std::nullopt};
                rowHeight = std::max(rowHeight, pass.sizeThatFits(*self.children[i], q).height);
            }
            double x = 0;
            for (std::size_t i = rowStart; i < rowEnd; ++i) {
                const Column& c = cols[i - rowStart];
                plan.cells[i] = {Rect{x, y, c.width, rowHeight}, ProposedSize{c.width, std::nullopt}, c.alignment};
                x += c.width + c.spacingAfter;
            }
            y += rowHeight;
            // Spacing is added only between rows: rows of 20 and 30 with a spacing of 8 start at 0
            // and 28, and the grid is 58 tall.
            if (rowEnd < n) y += rowSpacing_;
        }
        plan.size = {totalWidth, y};
        return plan;
    }

    std::vector<GridItem> columns_;
    std::vector<View> children_;
    double spacing_;
    double rowSpacing_;
};

class CustomLayoutNode final : public ViewNode {
public:
    bool paintsItself() const override { return false; }
    CustomLayoutNode(std::shared_ptr<const CustomLayout> layout, std::vector<View> children)
        : layout_(std::move(layout)), children_(std::move(children)) {}
    void build(LayoutNode& self, LayoutPass& pass) const override { buildAll(self, pass, children_); }
    Measured measure(LayoutNode& self, ProposedSize p, LayoutPass& pass) const override {
        auto subs = subviews(self, pass);
        return Measured::plain(layout_->sizeThatFits(p, subs));
    }
    void place(LayoutNode& self, const Rect& b, ProposedSize p, LayoutPass& pass) const override {
        auto subs = subviews(self, pass);
        layout_->placeSubviews(b, p, subs);
    }

private:
    // The handles point to the child nodes and the pass without owning them and are made afresh
    // for each call, so a layout must not keep them after it returns.
    static std::vector<LayoutSubview> subviews(LayoutNode& self, LayoutPass& pass) {
        std::vector<LayoutSubview> out;
        out.reserve(self.children.size());
        for (LayoutNode* c : self.children) out.emplace_back(c, &pass);
        return out;
    }
    std::shared_ptr<const CustomLayout> layout_;
    std::vector<View> children_;
};

}  // namespace

Size LayoutSubview::sizeThatFits(ProposedSize proposal) const { return pass_->sizeThatFits(*node_, proposal); }
double LayoutSubview::firstBaseline(ProposedSize proposal) const {
    return pass_->measure(*node_, proposal).firstBaseline;
}
double LayoutSubview::priority() const { return node_->priority; }
// The anchor is a fraction of the child's size. A 40 by 20 child with anchor (0.5, 0.5) at
// position (100, 50) gets its origin at (80, 40).
void LayoutSubview::place(Point position, UnitPoint anchor, ProposedSize proposal) const {
    Size s = pass_->sizeThatFits(*node_, proposal);
    pass_->place(*node_, Rect{position.x - anchor.x * s.width, position.y - anchor.y * s.height, s.width, s.height},
                 proposal);
}

ViewThatFits::ViewThatFits(std::vector<View> children, unsigned axes)
    : View(makeShared<FitsNode>(std::move(children), axes)) {}
Grid::Grid(std::vector<GridItem> columns, std::vector<View> children, double spacing, std::optional<double> rowSpacing)
    : View(makeShared<GridNode>(std::move(columns), std::move(children), spacing, rowSpacing)) {}
LayoutView::LayoutView(std::shared_ptr<const CustomLayout> layout, std::vector<View> children)
    : View(makeShared<CustomLayoutNode>(std::move(layout), std::move(children))) {}

}  // namespace plumi::platform
