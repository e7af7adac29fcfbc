#include <gtest/gtest.h>

#include <cairo.h>

#include <memory>
#include <string>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/GlyphCaches.hpp"
#include "Platform/Handles.hpp"
#include "Platform/Image.hpp"
#include "Platform/Typesetter.hpp"
#include "PlatformTesting.hpp"

using namespace plumi::platform;

namespace {

using CairoFontFace = UniqueHandle<cairo_font_face_t, cairo_font_face_destroy>;
using CairoScaledFont = UniqueHandle<cairo_scaled_font_t, cairo_scaled_font_destroy>;

// Set when cairo destroys the font it is attached to, glyphs and all.
cairo_user_data_key_t finalizedKey;

struct Watched {
    CairoScaledFont font;
    // Shared with cairo's note, which may outlive the test when a font stays.
    std::shared_ptr<bool> finalized = std::make_shared<bool>(false);
};

// A font of the body family at `size`, watched for its end, with the glyphs
// of `text` rendered into its cache; the pixels drawn.
std::vector<std::uint8_t> drawWith(Watched& watched, cairo_font_face_t* face, double size, const char* text) {
    if (!watched.font) {
        cairo_matrix_t matrix, identity;
        cairo_matrix_init_scale(&matrix, size, size);
        cairo_matrix_init_identity(&identity);
        const CairoFontOptions options(cairo_font_options_create());
        watched.font.reset(cairo_scaled_font_create(face, &matrix, &identity, options.get()));
        cairo_scaled_font_set_user_data(
            watched.font.get(), &finalizedKey, new std::shared_ptr<bool>(watched.finalized), [](void* note) {
                const std::unique_ptr<std::shared_ptr<bool>> flag(static_cast<std::shared_ptr<bool>*>(note));
                **flag = true;
            });
    }
    const Image image(160, 48);
    const CairoContext cr(cairo_create(image.surface()));
    cairo_set_scaled_font(cr.get(), watched.font.get());
    cairo_move_to(cr.get(), 4, 36);
    cairo_show_text(cr.get(), text);
    return image.premultipliedRGBA();
}

std::vector<std::uint8_t> drawText(const Typesetter& typesetter, double scale) {
    Image image = Image::ofPoints({220, 40}, scale);
    Canvas canvas(image);
    const TextStyle style{.font = {.family = bodyFamily, .size = 13, .weight = 600}, .tabularFigures = true};
    typesetter.layout("Break in 12:34", style).drawDirectly(canvas, {4, 4});
    return image.premultipliedRGBA();
}

}  // namespace

using GlyphCaches = plumi::platform::testing::TypesettingTest;

TEST_F(GlyphCaches, FontsLetGoOfLoseTheirGlyphsAndFontsInUseKeepThem) {
    const CairoFontFace face(cairo_toy_font_face_create(bodyFamily, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL));
    Watched letGo, kept;
    drawWith(letGo, face.get(), 31.7, "Glyphs let go");
    const std::vector<std::uint8_t> keptPixels = drawWith(kept, face.get(), 33.3, "Glyphs kept");
    letGo.font.reset();
    // Another font asked for since, as a drawing app does.
    Watched later;
    drawWith(later, face.get(), 35.1, "Later");
    later.font.reset();
    ASSERT_FALSE(*kept.finalized);

    dropUnusedGlyphCaches();
    EXPECT_TRUE(*letGo.finalized) << "a font no text uses keeps its glyphs";
    EXPECT_TRUE(*later.finalized) << "the font let go of last keeps its glyphs";
    EXPECT_FALSE(*kept.finalized) << "a font in use was destroyed";
    EXPECT_EQ(drawWith(kept, face.get(), 33.3, "Glyphs kept"), keptPixels);
    kept.font.reset();
}

TEST_F(GlyphCaches, TextSetAgainAfterTheDropDrawsTheSamePixels) {
    // A note's own typesetter sets a text while it grows in (an odd scale)
    // and goes with the note; the next note sets it again.
    const std::vector<std::uint8_t> first = drawText(Typesetter(), 1.37);
    const std::vector<std::uint8_t> shared = drawText(*typesetter, 1.37);
    dropUnusedGlyphCaches();
    EXPECT_EQ(drawText(Typesetter(), 1.37), first);
    EXPECT_EQ(drawText(*typesetter, 1.37), shared);
    dropUnusedGlyphCaches();
    EXPECT_EQ(drawText(*typesetter, 1.37), shared) << "a second drop spoils the texts of a typesetter in use";
}
