#pragma once

#include <functional>
#include <string>

#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"

namespace plumi::platform {

// Where a popover of `size` goes for a control at `anchor`, inside `bounds`
// (all in one space, y down): `gap` below the control with their leading
// edges lined up, flipped above when it does not fit below but does above,
// and moved sideways (then up or down) to stay inside.
Rect popoverFrame(const Rect& anchor, Size size, const Rect& bounds, double gap = 6);

struct PopoverSpec {
    // The identity of the control it belongs to, in the same tree.
    std::string anchor;
    // The outside area takes the id `id + ".outside"`.
    std::string id;
    // A click outside the content; Esc goes through the window's keys.
    std::function<void()> dismiss;
};

// A layer over everything it is offered (use it as an overlay of the
// window's root): the content at its ideal size, placed by popoverFrame at
// the anchor's frame; a click anywhere else dismisses it. Without the anchor
// in the tree the content sits in the middle.
class Popover : public View {
public:
    Popover(PopoverSpec details, View content);
};

}  // namespace plumi::platform
