#pragma once

#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "Platform/View/View.hpp"

namespace plumi::platform {

class LayoutPass;
struct LayoutNode;

// Shows the first child whose ideal size fits the proposal along the given
// axes; the last child when none does.
class ViewThatFits : public View {
public:
    enum Axes : unsigned { horizontal = 1, vertical = 2, both = 3 };
    explicit ViewThatFits(std::vector<View> children, unsigned axes = both);
};

// A column of a grid.
struct GridItem {
    enum class Kind { fixed, flexible, adaptive };
    Kind kind = Kind::flexible;
    double minimum = 10;            // fixed: the width
    double maximum = unbounded;     // flexible and adaptive
    std::optional<double> spacing;  // after this column; the grid's spacing when absent
    Alignment alignment = Alignment::center();

    static GridItem fixed(double width) { return {Kind::fixed, width, width}; }
    static GridItem flexible(double minimum = 10, double maximum = unbounded) {
        return {Kind::flexible, minimum, maximum};
    }
    // As many columns as fit at `minimum` or more each.
    static GridItem adaptive(double minimum, double maximum = unbounded) { return {Kind::adaptive, minimum, maximum}; }
};

// Children in rows along the given columns, row by row. Fixed columns take
// their width; the rest of the width is shared among the flexible columns,
// each kept within its bounds; a row is as tall as its tallest cell.
class Grid : public View {
public:
    Grid(std::vector<GridItem> columns, std::vector<View> children, double spacing = 8,
         std::optional<double> rowSpacing = std::nullopt);
};

// A child as a custom layout sees it.
class LayoutSubview {
public:
    LayoutSubview(LayoutNode* node, LayoutPass* pass) : node_(node), pass_(pass) {}
    Size sizeThatFits(ProposedSize proposal) const;
    // Distance from the top to the first baseline at that proposal.
    double firstBaseline(ProposedSize proposal) const;
    double priority() const;
    // Places the child with its `anchor` at `position` (in the layout's
    // space), at the size it answers for `proposal`. Only during placement.
    void place(Point position, UnitPoint anchor, ProposedSize proposal) const;

private:
    LayoutNode* node_;
    LayoutPass* pass_;
};

// A layout of one's own: answer a size for a proposal, then place the
// children in the bounds of that size.
class CustomLayout {
public:
    virtual ~CustomLayout() = default;
    virtual Size sizeThatFits(ProposedSize proposal, std::span<const LayoutSubview> subviews) const = 0;
    virtual void placeSubviews(const Rect& bounds, ProposedSize proposal,
                               std::span<const LayoutSubview> subviews) const = 0;
};

class LayoutView : public View {
public:
    LayoutView(std::shared_ptr<const CustomLayout> layout, std::vector<View> children);
};

}  // namespace plumi::platform
