#pragma once

#include <cairo.h>
#include <pango/pango.h>

#include "Platform/Color.hpp"

namespace plumi::platform {

// Whether the context's transform turns (or slants) what it draws, so that
// text drawn through it does not run along the pixel rows.
bool turnsText(cairo_t* cr);

// Draws a set layout with its top-left corner at the current point by
// filling the outlines of its glyphs, each where the layout put it. Cairo
// sets a shown glyph on a whole device pixel; along a turned line that
// makes the glyphs climb in steps instead of following the line's slope.
// Runs keep their own colours; others take `color`.
void fillTextOutlines(cairo_t* cr, PangoLayout* layout, Color color);

}  // namespace plumi::platform
