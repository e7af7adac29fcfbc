#include "Platform/GlyphCaches.hpp"

#include <cairo.h>

#include <array>

#include "Platform/Handles.hpp"

namespace plumi::platform {

namespace {

// How many unused fonts cairo keeps. Cairo has no call to empty that list:
// it drops the oldest of it each time one more font is let go of, so
// letting go of as many fonts of no glyphs pushes every font with glyphs out.
constexpr int unusedFontsKept = 256;

using CairoFontFace = UniqueHandle<cairo_font_face_t, cairo_font_face_destroy>;
using CairoScaledFont = UniqueHandle<cairo_scaled_font_t, cairo_scaled_font_destroy>;

// The fonts that push the others out: of a face of no glyphs, so each costs
// about a kilobyte. Made once and held between drops (the list stays free
// for the fonts the app lets go of), so they are not made again in the
// holes the glyphs leave, where they would keep those pages in memory.
class EmptyFonts {
public:
    EmptyFonts() : face_(cairo_user_font_face_create()), options_(cairo_font_options_create()) {
        for (int i = 0; i < unusedFontsKept; ++i) fonts_[i] = make(i);
    }
    void pushUnusedFontsOut() {
        for (CairoScaledFont& font : fonts_) font.reset();
        // Found again in the list, not made anew.
        for (int i = 0; i < unusedFontsKept; ++i) fonts_[i] = make(i);
    }

private:
    CairoScaledFont make(int i) const {
        cairo_matrix_t size, identity;
        cairo_matrix_init_scale(&size, i + 1, i + 1);
        cairo_matrix_init_identity(&identity);
        return CairoScaledFont(cairo_scaled_font_create(face_.get(), &size, &identity, options_.get()));
    }

    CairoFontFace face_;
    CairoFontOptions options_;
    std::array<CairoScaledFont, unusedFontsKept> fonts_;
};

}  // namespace

void dropUnusedGlyphCaches() {
    static EmptyFonts fonts;
    fonts.pushUnusedFontsOut();
}

}  // namespace plumi::platform
