#include "Platform/TurnedText.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "Platform/Handles.hpp"

namespace plumi::platform {
namespace {

double unit(double v) { return std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

// The colour a run is drawn in, as Pango's own renderer picks it: the run's
// foreground replaces the colour (opaque unless an alpha is given too).
Color runColor(const PangoItem* item, Color color) {
    for (GSList* a = item->analysis.extra_attrs; a != nullptr; a = a->next) {
        const auto* attr = static_cast<const PangoAttribute*>(a->data);
        if (attr->klass->type == PANGO_ATTR_FOREGROUND) {
            const PangoColor& c = reinterpret_cast<const PangoAttrColor*>(attr)->color;
            color = Color{c.red / 65535.0, c.green / 65535.0, c.blue / 65535.0, 1.0};
            break;
        }
    }
    for (GSList* a = item->analysis.extra_attrs; a != nullptr; a = a->next) {
        const auto* attr = static_cast<const PangoAttribute*>(a->data);
        if (attr->klass->type == PANGO_ATTR_FOREGROUND_ALPHA)
            color.alpha = reinterpret_cast<const PangoAttrInt*>(attr)->value / 65535.0;
    }
    return color;
}

}  // namespace

bool turnsText(cairo_t* cr) {
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // Exact zeros for plain scales and flips; a turn by a whole quarter
    // leaves rounding dust, and its rows are still the pixel rows.
    const double size = std::max({std::abs(m.xx), std::abs(m.yx), std::abs(m.xy), std::abs(m.yy)});
    const double dust = size * 1e-9;
    const bool level = std::abs(m.xy) <= dust && std::abs(m.yx) <= dust;
    const bool upright = std::abs(m.xx) <= dust && std::abs(m.yy) <= dust;
    return !level && !upright;
}

void fillTextOutlines(cairo_t* cr, PangoLayout* layout, Color color) {
    if (!cairo_has_current_point(cr)) return;
    double x0 = 0, y0 = 0;
    cairo_get_current_point(cr, &x0, &y0);
    cairo_save(cr);
    PangoLayoutIterHandle iter(pango_layout_get_iter(layout));
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter.get());
        if (run == nullptr) continue;  // the end of a line
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter.get(), nullptr, &logical);
        const double x = x0 + static_cast<double>(logical.x) / PANGO_SCALE;
        const double y = y0 +
                         static_cast<double>(pango_layout_iter_get_baseline(iter.get()) - run->y_offset) / PANGO_SCALE;
        const Color c = runColor(run->item, color);
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        pango_cairo_glyph_string_path(cr, run->item->analysis.font, run->glyphs);
        cairo_set_source_rgba(cr, unit(c.red), unit(c.green), unit(c.blue), unit(c.alpha));
        cairo_fill(cr);
    } while (pango_layout_iter_next_run(iter.get()));
    cairo_restore(cr);
}

}  // namespace plumi::platform
