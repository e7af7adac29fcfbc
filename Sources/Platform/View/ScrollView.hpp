#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Platform/View/View.hpp"

namespace plumi::platform {

// Asks a scroll view to bring the view with identity `target` into sight:
// the point `anchor` of the target lands on the same point of the visible
// area, as far as the content's ends allow. A request is carried out once
// per new `serial`.
struct ScrollRequest {
    std::string target;
    UnitPoint anchor = UnitPoint::center();
    std::uint64_t serial = 0;
};

struct ScrollViewSpec {
    // The scroll position is kept by the host under this id: a new id
    // starts at the top.
    std::string id;
    std::optional<ScrollRequest> scrollTo;
    bool showsIndicator = true;
};

// A vertical scroll view: takes the space it is offered, lays its content
// out at that width and its ideal height, and shows the part the scroll
// position says. The wheel and the touchpad move it, never past the
// content's top or end; while it moves, a thin indicator overlays the
// trailing edge and fades out after a moment.
class ScrollView : public View {
public:
    ScrollView(ScrollViewSpec details, View content);

    // How far, in points, a view of `contentHeight` in a visible area of
    // `viewportHeight` can scroll.
    static double maximumOffset(double contentHeight, double viewportHeight);
    // The indicator's track position and length in a visible area of
    // `viewportHeight`.
    struct Indicator {
        double y = 0;
        double height = 0;
    };
    static Indicator indicator(double offset, double contentHeight, double viewportHeight);
    // How long the indicator stays after the last move, then fades.
    static constexpr double indicatorHold = 0.9;
    static constexpr double indicatorFade = 0.3;
};

}  // namespace plumi::platform
