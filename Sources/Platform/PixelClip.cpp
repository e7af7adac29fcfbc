/*
 * Maps the area's four corners to device space, takes the box around them and clips to that box
 * rounded outwards. The clip is set under an identity matrix and the caller's matrix is put back
 * afterwards, while any current path is lost.
 */
#include "Platform/PixelClip.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <cairo.h>

namespace plumi::platform {

void clipToPixels(Canvas& canvas, const Rect& area) {
    if (canvas.drawsNothing()) return;
    cairo_t* cr = canvas.cairo();
    double corners[4][2] = {{area.x, area.y},
                            {area.x + area.width, area.y},
                            {area.x, area.y + area.height},
                            {area.x + area.width, area.y + area.height}};
    double x1 = std::numeric_limits<double>::infinity(), y1 = x1;
    double x2 = -x1, y2 = -x1;
    // Under a rotation any corner can be the outermost one, so two opposite corners would not be
    // enough.
    for (auto& [x, y] : corners) {
        cairo_user_to_device(cr, &x, &y);
        x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
    }
    // An area that cannot be placed is left unclipped rather than guessed at.
    if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    // Rounding goes outwards: a span from 2.3 to 5.1 becomes 2 to 6, a width of 4.
    cairo_rectangle(cr, std::floor(x1), std::floor(y1), std::ceil(x2) - std::floor(x1), std::ceil(y2) - std::floor(y1));
    cairo_clip(cr);
    cairo_set_matrix(cr, &user);
}

}  // namespace plumi::platform
