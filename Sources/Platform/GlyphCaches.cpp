#include "Platform/GlyphCaches.hpp"

#include <cairo.h>

#include "Platform/Handles.hpp"

namespace plumi::platform {

namespace {

// How many unused fonts cairo keeps (the same from 1.10 through 1.18).
// Cairo has no call to empty that list: it drops the oldest of it each time
// one more font is let go of, so letting go of as many new fonts of no
// glyphs pushes every font with glyphs out.
constexpr int unusedFontsKept = 256;

using CairoFontFace = UniqueHandle<cairo_font_face_t, cairo_font_face_destroy>;
using CairoScaledFont = UniqueHandle<cairo_scaled_font_t, cairo_scaled_font_destroy>;

// A face of no glyphs, so its fonts cost little while they wait in the list
// (about a kilobyte each). Made once: its fonts are the same ones each time,
// found again in the list and only moved to its young end.
cairo_font_face_t* emptyFace() {
    static const CairoFontFace face(cairo_user_font_face_create());
    return face.get();
}

}  // namespace

void dropUnusedGlyphCaches() {
    const CairoFontOptions options(cairo_font_options_create());
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    for (int i = 1; i <= unusedFontsKept; ++i) {
        cairo_matrix_t size;
        cairo_matrix_init_scale(&size, i, i);
        // Let go of at once: into the list of unused fonts it goes.
        const CairoScaledFont font(cairo_scaled_font_create(emptyFace(), &size, &identity, options.get()));
    }
}

}  // namespace plumi::platform
