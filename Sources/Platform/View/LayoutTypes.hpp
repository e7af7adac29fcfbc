/*
 * Holds the small value types that layout is negotiated with. A parent makes a `ProposedSize`, the
 * child answers with a size of its own choosing, and an `Alignment` says where that size goes in
 * the space it is given. Insets, edge bits and unit points describe the geometry around and inside
 * a rectangle. All are plain values without shared state, and they are compared field by field.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "Platform/Geometry.hpp"

namespace plumi::platform {

// A point in a rectangle given as fractions of its size: (0, 0) top leading,
// (1, 1) bottom trailing.
struct UnitPoint {
    // The default is the centre, as it is for `Alignment`.
    double x = 0.5;
    double y = 0.5;

    static constexpr UnitPoint topLeading() { return {0, 0}; }
    static constexpr UnitPoint top() { return {0.5, 0}; }
    static constexpr UnitPoint topTrailing() { return {1, 0}; }
    static constexpr UnitPoint leading() { return {0, 0.5}; }
    static constexpr UnitPoint center() { return {0.5, 0.5}; }
    static constexpr UnitPoint trailing() { return {1, 0.5}; }
    static constexpr UnitPoint bottomLeading() { return {0, 1}; }
    static constexpr UnitPoint bottom() { return {0.5, 1}; }
    static constexpr UnitPoint bottomTrailing() { return {1, 1}; }

    // Scales by the size and then adds the origin: x 0.5 in a rectangle at 10 and 200 wide gives
    // 110. Fractions are not limited to 0...1, so others land outside the rectangle.
    Point in(const Rect& r) const { return {r.x + x * r.width, r.y + y * r.height}; }
    friend bool operator==(UnitPoint, UnitPoint) = default;
};

struct EdgeInsets {
    double top = 0;
    double leading = 0;
    double bottom = 0;
    double trailing = 0;

    static EdgeInsets all(double v) { return {v, v, v, v}; }
    double horizontal() const { return leading + trailing; }
    double vertical() const { return top + bottom; }
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

enum class Axis { horizontal, vertical };

// Which edges a modifier acts on.
enum Edge : unsigned {
    // One bit for each edge, so edges combine with `|` and are tested with `&`. `edgesAll` is 1 +
    // 2 + 4 + 8 and has to grow if an edge is added.
    edgeTop = 1,
    edgeLeading = 2,
    edgeBottom = 4,
    edgeTrailing = 8,
    edgesHorizontal = edgeLeading | edgeTrailing,
    edgesVertical = edgeTop | edgeBottom,
    edgesAll = 15
};

enum class HAlign { leading, center, trailing };
enum class VAlign { top, center, bottom, firstTextBaseline, lastTextBaseline };

struct Alignment {
    HAlign horizontal = HAlign::center;
    VAlign vertical = VAlign::center;

    static constexpr Alignment center() { return {HAlign::center, VAlign::center}; }
    static constexpr Alignment leading() { return {HAlign::leading, VAlign::center}; }
    static constexpr Alignment trailing() { return {HAlign::trailing, VAlign::center}; }
    static constexpr Alignment top() { return {HAlign::center, VAlign::top}; }
    static constexpr Alignment bottom() { return {HAlign::center, VAlign::bottom}; }
    static constexpr Alignment topLeading() { return {HAlign::leading, VAlign::top}; }
    static constexpr Alignment topTrailing() { return {HAlign::trailing, VAlign::top}; }
    static constexpr Alignment bottomLeading() { return {HAlign::leading, VAlign::bottom}; }
    static constexpr Alignment bottomTrailing() { return {HAlign::trailing, VAlign::bottom}; }
    friend bool operator==(Alignment, Alignment) = default;
};

// What a parent offers a child. An absent dimension asks for the child's ideal
// size; 0 asks for its minimum; infinity for its maximum.
struct ProposedSize {
    std::optional<double> width;
    std::optional<double> height;

    static ProposedSize unspecified() { return {}; }
    static ProposedSize zero() { return {0.0, 0.0}; }
    static ProposedSize infinity() {
        return {std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity()};
    }
    static ProposedSize of(Size s) { return {s.width, s.height}; }

    // An absent dimension comes back absent, so the caller has to handle it.
    std::optional<double> along(Axis a) const { return a == Axis::horizontal ? width : height; }
    // Fills in absent dimensions alone: a width of 50 with no height gives 50 by 10. Zero and
    // infinity are real proposals and pass through, so the result can be infinite.
    Size replacingUnspecified(double w = 10, double h = 10) const { return {width.value_or(w), height.value_or(h)}; }
    friend bool operator==(const ProposedSize&, const ProposedSize&) = default;
};

// A maximum that never binds: `.frame({.maxWidth = unbounded})`.
inline constexpr double unbounded = std::numeric_limits<double>::infinity();

}  // namespace plumi::platform
