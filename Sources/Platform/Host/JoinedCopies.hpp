#pragma once

#include <cairo.h>

#include <cstdint>
#include <vector>

namespace plumi::platform {

// Joins the rectangles a frame changed (not overlapping) into few, each
// sent to the window in one request: a request, and the damage report it
// makes for a compositor, costs more than the pixels it copies. A join is
// kept only while the joined rectangle holds at most twice the changed
// pixels it covers, so the pixels sent stay within twice those changed.
// Every changed pixel lies in some rectangle of the result. `scratch` is
// room kept from frame to frame, so that joining allocates nothing.
void joinCopies(std::vector<cairo_rectangle_int_t>& rects, std::vector<std::int64_t>& scratch);

}  // namespace plumi::platform
