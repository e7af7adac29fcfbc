#pragma once

#include <cstdint>
#include <functional>

#include "Platform/Canvas.hpp"
#include "Platform/Geometry.hpp"

namespace plumi::platform {

// Kept pictures of set texts, so a live window redrawing a small area each
// frame composites the texts there instead of setting their glyphs again.
// A text is named by a serial number no other text of the process shares,
// so a picture never outlives its meaning when a text's memory is reused.
//
// Draws `content` (everything it draws lies inside `bounds`, user space) for
// text `text`. Where the canvas can place a picture pixel for pixel the text
// is drawn into one and composited under the canvas's clip, whatever its
// shape, so every drawing at that placement gives the same pixels; the
// picture is kept from the second drawing on. Elsewhere (a turned canvas)
// `content` draws directly.
void drawKeptText(Canvas& canvas, std::uint64_t text, const Rect& bounds, const std::function<void(Canvas&)>& content);

// A number for a new text, never handed out before.
std::uint64_t newTextSerial();

// How many text pictures this thread has drawn to keep, for tests.
int textPictureDrawings();

}  // namespace plumi::platform
