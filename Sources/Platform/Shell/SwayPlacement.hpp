#pragma once

// Where sway runs, its Xwayland window manager ignores the monitor an X11
// window asks to be full screen on and puts every new window on the focused
// output. sway's own control socket can move a window to an output and make
// it full screen there; these ask it to, and ask what it shows.

#include <functional>
#include <memory>
#include <optional>

#include "Platform/Geometry.hpp"

namespace plumi::platform {

// Whether this session runs under sway with a control socket it may trust.
bool swayRuns();

// Asks sway to show the X11 window `xid` full screen on the output that
// holds the centre of `area` (layout pixels, y down), then to give the
// keyboard to `focus` (an X11 window id, 0 for none). `placed` runs on the
// main loop: true when sway did all of it, false when it refused any part
// (a window it does not know yet) or did not answer. Nothing is called once
// the token is dropped.
[[nodiscard]] std::shared_ptr<void> placeOnSway(unsigned long xid, const Rect& area, unsigned long focus,
                                                std::function<void(bool placed)> placed);

// Whether sway shows the X11 window `xid` full screen on the output that
// holds the centre of `area`, as sway's tree says; nothing when sway does
// not answer. Told on the main loop while the token lives.
[[nodiscard]] std::shared_ptr<void> seenOnSwayLater(unsigned long xid, const Rect& area,
                                                    std::function<void(std::optional<bool>)> seen);

// The sway output whose rectangle holds the centre of `area`, from
// get_outputs' reply; empty when none does.
std::string swayOutputAt(const std::string& outputsReply, const Rect& area);

// From get_tree's reply: whether the node of the X11 window `xid` is
// visible, full screen, and on the output named `output` filling it.
std::optional<bool> swayShowsFullScreen(const std::string& treeReply, unsigned long xid, const std::string& output);

}  // namespace plumi::platform
