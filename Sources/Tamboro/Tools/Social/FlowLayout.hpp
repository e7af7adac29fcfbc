#pragma once

#include <span>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/View/Containers.hpp"

namespace plumi {

// Wraps its items into rows, each row centred, items centred vertically
// within their row. An item wider than the width still gets a row alone.
class FlowLayout : public platform::CustomLayout {
public:
    struct Row {
        std::vector<std::size_t> items;
        double width = 0;   // the items plus the gaps between them
        double height = 0;  // the tallest item
    };

    FlowLayout(double spacing, double lineSpacing) : spacing_(spacing), lineSpacing_(lineSpacing) {}

    // The rows for items of these ideal sizes within `width`.
    static std::vector<Row> arrange(double width, std::span<const platform::Size> sizes, double spacing);
    // The size the rows take: the widest row by the rows' heights and gaps.
    static platform::Size size(const std::vector<Row>& rows, double lineSpacing);

    platform::Size sizeThatFits(platform::ProposedSize proposal,
                                std::span<const platform::LayoutSubview> subviews) const override;
    void placeSubviews(const platform::Rect& bounds, platform::ProposedSize proposal,
                       std::span<const platform::LayoutSubview> subviews) const override;

private:
    double spacing_;
    double lineSpacing_;
};

}  // namespace plumi
