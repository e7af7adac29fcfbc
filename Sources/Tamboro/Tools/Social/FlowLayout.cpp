/*
 * Packs subviews into rows at their ideal sizes, filling each row until the next item would
 * overflow, then centres every row in the bounds. Measuring and placing each take the ideal sizes
 * afresh and run the same arrange over them, so the reported size matches the placed rows as long
 * as the bounds have the width that was proposed.
 */
#include "Tamboro/Tools/Social/FlowLayout.hpp"

#include <algorithm>
#include <limits>

namespace plumi {

using namespace platform;

namespace {
std::vector<Size> idealSizes(std::span<const LayoutSubview> subviews) {
    std::vector<Size> sizes;
    sizes.reserve(subviews.size());
    for (const LayoutSubview& s : subviews) sizes.push_back(s.sizeThatFits(ProposedSize::unspecified()));
    return sizes;
}
}  // namespace

std::vector<FlowLayout::Row> FlowLayout::arrange(double width, std::span<const Size> sizes, double spacing) {
    std::vector<Row> rows;
    Row row;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const Size item = sizes[i];
        // The first item enters a row without a width check, which is how an item wider than the
        // width ends up alone in one.
        if (row.items.empty()) {
            row = Row{.items = {i}, .width = item.width, .height = item.height};
            continue;
        }
        const double grown = spacing + row.width + item.width;
        // An exact fit stays: 100 + 10 + 50 fills a width of 160, while 159 starts a new row.
        if (grown > width) {
            rows.push_back(std::move(row));
            row = Row{.items = {i}, .width = item.width, .height = item.height};
        } else {
            row.items.push_back(i);
            row.width = grown;
            row.height = std::max(row.height, item.height);
        }
    }
    if (!row.items.empty()) rows.push_back(std::move(row));
    return rows;
}

Size FlowLayout::size(const std::vector<Row>& rows, double lineSpacing) {
    // Besides giving no rows a zero size, this keeps the unsigned rows.size() - 1 below from
    // wrapping.
    if (rows.empty()) return {0, 0};
    double width = 0, height = lineSpacing * static_cast<double>(rows.size() - 1);
    for (const Row& r : rows) {
        width = std::max(width, r.width);
        height += r.height;
    }
    return {width, height};
}

Size FlowLayout::sizeThatFits(ProposedSize proposal, std::span<const LayoutSubview> subviews) const {
    const std::vector<Size> sizes = idealSizes(subviews);
    // Without a proposed width everything lands in a single row.
    const double width = proposal.width.value_or(std::numeric_limits<double>::infinity());
    return size(arrange(width, sizes, spacing_), lineSpacing_);
}

void FlowLayout::placeSubviews(const Rect& bounds, ProposedSize, std::span<const LayoutSubview> subviews) const {
    const std::vector<Size> sizes = idealSizes(subviews);
    double y = bounds.minY();
    for (const Row& row : arrange(bounds.width, sizes, spacing_)) {
        // A row wider than the bounds sticks out equally on both sides: 300 in 200 starts 50 left
        // of the edge.
        double x = bounds.midX() - row.width / 2;
        for (std::size_t i : row.items) {
            subviews[i].place({x, y + (row.height - sizes[i].height) / 2}, UnitPoint::topLeading(),
                              ProposedSize::unspecified());
            x += sizes[i].width + spacing_;
        }
        y += row.height + lineSpacing_;
    }
}

}  // namespace plumi
