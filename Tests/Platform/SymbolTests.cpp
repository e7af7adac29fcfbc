/*
 * Checks symbol drawing by comparing pixels: a library that keeps masks against one that keeps
 * none, and outline drawing against librsvg. A SymbolPlacement says how a symbol is put on the
 * canvas, drawSymbolAs turns it into an image, and samePixels compares two such images, all over
 * or in chosen pixels. Tests that need the real symbol files first assert symbolsInstalled, so a
 * checkout without them fails with an instruction instead of many pixel differences. Cache
 * behaviour is read from cachedMasks after drawing, so those tests depend on which library
 * instance draws and how often.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <utility>
#include <set>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Symbols.hpp"
#include "PlatformTesting.hpp"
#include "Platform/SymbolOutline.hpp"
#include "Support/TextFiles.hpp"

using namespace plumi::platform;

namespace {

::testing::AssertionResult symbolsInstalled() {
    // Stops at the first missing file and names it. Callers wrap this in ASSERT_TRUE, which ends
    // the test before anything is drawn.
    const auto folder = resourcesFolder() / "Symbols";
    for (const SymbolEntry& e : symbolTable()) {
        if (!std::filesystem::is_regular_file(folder / symbolFile(e)))
            return ::testing::AssertionFailure() << "the symbol file " << symbolFile(e) << " for \"" << e.name
                                                 << "\" is missing from " << folder << ": run scripts/setup.sh first";
    }
    return ::testing::AssertionSuccess();
}

// How a symbol is put on the canvas: the image's own scale, a device scale
// on its surface (as a HiDPI window's), and what is set up before drawing.
struct SymbolPlacement {
    const char* label;
    double imageScale = 1;
    double deviceScale = 1;
    // Runs before the clip is set and the symbol is drawn, so both are in the coordinates it
    // leaves behind. The default does nothing, but it must be callable because drawSymbolAs calls
    // it unconditionally.
    std::function<void(Canvas&)> setUp = [](Canvas&) {};
    Rect box;
    bool inLayer = false;  // drawn into a layer (a group with its own pixels)
    // A clip set after `setUp`, with the device pixels it covers fully and,
    // when easily told, those it leaves out entirely.
    std::optional<Path> clip = std::nullopt;
    // Both take device pixels, while `clip` is in canvas units. The two agree in the placements
    // that set a clip because those use scale 1 and no `setUp`; a scaled one would need its
    // predicates converted.
    std::function<bool(int x, int y)> clipCovers = nullptr, clipHides = nullptr;
    // The expected count of kept masks follows from this: exactly 1 when true and 0 when false,
    // after the first drawing and after the second.
    bool reused = true;  // whether the library can keep the drawn mask
};

// Draws `name` as `placement` says on a fresh 64x64 image with `library`.
Image drawSymbolAs(SymbolLibrary& library, const SymbolPlacement& placement, std::string_view name,
                   const Color& color) {
    // The size is in pixels, not points: at image scale 2 the 64 pixels span 32 points, so boxes
    // for scaled placements must be smaller to stay in view.
    Image image(64, 64, placement.imageScale);
    // This scale acts beneath the canvas's own transform. With device scale 2 and a translation of
    // 0.37, a box starting at x = 3 lands at (3 + 0.37) * 2 = 6.74 pixels, and a side of 11.5
    // covers 23.
    cairo_surface_set_device_scale(image.surface(), placement.deviceScale, placement.deviceScale);
    Canvas canvas(image);
    placement.setUp(canvas);
    if (placement.clip) canvas.clip(*placement.clip);
    // Draws on the canvas it is handed, not the outer one, so the same lambda serves a layer.
    // EXPECT lets the function go on after a failed draw, and the image is still returned.
    const auto draw = [&](Canvas& c) { EXPECT_TRUE(library.draw(c, name, placement.box, color)) << name; };
    if (placement.inLayer) canvas.layer(0.75, draw);
    else draw(canvas);
    return image;
}

// Whether `actual` has `expected`'s pixels wherever `where` says (all over
// by default).
::testing::AssertionResult samePixels(const Image& actual, const Image& expected,
                                      const std::function<bool(int, int)>& where = nullptr) {
    // The loop runs over the size of `expected`, so `actual` must be at least that large. Extra
    // pixels in a larger `actual` would go unnoticed.
    int compared = 0, differing = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < expected.height(); ++y) {
        for (int x = 0; x < expected.width(); ++x) {
            if (where && !where(x, y)) continue;
            ++compared;
            if (actual.pixel(x, y) == expected.pixel(x, y)) continue;
            // The comma keeps both assignments under the one `if`; split by a semicolon, firstY
            // would be overwritten at each difference.
            if (differing++ == 0) firstX = x, firstY = y;
        }
    }
    // A predicate that picks no pixel is a failure, since otherwise a wrong region would pass
    // without comparing anything.
    if (compared == 0) return ::testing::AssertionFailure() << "no pixels to compare";
    if (differing == 0) return ::testing::AssertionSuccess();
    const Pixel a = actual.pixel(firstX, firstY), e = expected.pixel(firstX, firstY);
    // Only alpha is printed, so two equal numbers here mean that the pixels differ in colour.
    return ::testing::AssertionFailure() << differing << " pixels differ, the first at (" << firstX << ", " << firstY
                                         << "): alpha " << int(a.alpha) << " instead of " << int(e.alpha);
}

// Draws afresh every time: the reference for the pixels.
SymbolLibrary uncachedSymbols() { return SymbolLibrary(resourcesFolder() / "Symbols", {.masks = 0}); }

// Whether the pixel (x, y) lies wholly inside the ellipse `r`.
bool pixelInsideEllipse(const Rect& r, int x, int y) {
    // An ellipse is convex, so a pixel whose four corners are inside lies inside altogether.
    for (const auto& [cx, cy] : {std::pair{x, y}, {x + 1, y}, {x, y + 1}, {x + 1, y + 1}}) {
        const double dx = (cx - r.midX()) / (r.width / 2), dy = (cy - r.midY()) / (r.height / 2);
        // The limit is 0.98 instead of 1 to stay clear of the antialiased edge, about 0.15 pixel
        // for a half width of 15.25. In the ellipse used below (middle 25.55, 15.25), pixel (11,
        // 15) gives at most about 0.91 and counts; pixel (10, 15) has a corner at about 1.04 and
        // does not.
        if (dx * dx + dy * dy > 0.98) return false;
    }
    return true;
}

}  // namespace

TEST(Symbols, EveryNameInTheTableDrawsInItsColour) {
    ASSERT_TRUE(symbolsInstalled());
    SymbolLibrary library(resourcesFolder() / "Symbols");
    std::set<std::string_view> names;
    const Color mango = Color::rgb(0xFFC94A);
    for (const SymbolEntry& e : symbolTable()) {
        EXPECT_TRUE(names.insert(e.name).second) << "listed twice: " << e.name;
        // 52 pixels at scale 4 are 13 points, so the 13 point box fills the image exactly.
        Image image(52, 52, 4);
        Canvas canvas(image);
        EXPECT_TRUE(library.draw(canvas, e.name, {0, 0, 13, 13}, mango)) << e.name;
        int solid = 0;
        bool onlyMango = true;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const Pixel p = image.pixel(x, y);
                // Pixels on an edge hold the colour weakened by their coverage, so only fully
                // opaque ones can be compared with the exact channel values.
                if (p.alpha != 255) continue;
                ++solid;
                onlyMango = onlyMango && p.red == 0xFF && p.green == 0xC9 && p.blue == 0x4A;
            }
        }
        EXPECT_GT(solid, 8) << e.name;
        EXPECT_TRUE(onlyMango) << e.name;
    }
    EXPECT_NE(findSymbol("gearshape.fill"), nullptr);
    // The `.fill` ending selects both the folder and the file name; the plain name leads to
    // `regular`.
    EXPECT_EQ(symbolFile(*findSymbol("eye.fill")), std::filesystem::path("fill/eye-fill.svg"));
    EXPECT_EQ(symbolFile(*findSymbol("eye")), std::filesystem::path("regular/eye.svg"));
}

TEST(Symbols, FitsTheBoxKeepingItsShape) {
    ASSERT_TRUE(symbolsInstalled());
    SymbolLibrary library(resourcesFolder() / "Symbols");
    // A wide box: the square symbol sits in its middle.
    Image image(120, 40);
    Canvas canvas(image);
    ASSERT_TRUE(library.draw(canvas, "square.grid.2x2.fill", {0, 0, 120, 40}, Color::black()));
    // In a 120 by 40 box a square symbol gets side 40 and spans x from 40 to 80. Pixels 10 and 110
    // are therefore outside it, and (47, 13) is 7 across and 13 down within it.
    EXPECT_EQ(image.pixel(10, 20).alpha, 0);
    EXPECT_EQ(image.pixel(110, 20).alpha, 0);
    EXPECT_EQ(image.pixel(47, 13).alpha, 255);
}

TEST(Symbols, UnknownNamesAndMissingFilesDrawNothing) {
    SymbolLibrary library(resourcesFolder() / "Symbols");
    Image image(20, 20);
    Canvas canvas(image);
    EXPECT_FALSE(library.draw(canvas, "no.such.symbol", {0, 0, 20, 20}, Color::black()));
    // Asked again on purpose: a name that failed once must fail the same way the second time.
    EXPECT_FALSE(library.draw(canvas, "no.such.symbol", {0, 0, 20, 20}, Color::black()));
    plumi::platform::testing::TemporaryFolder empty;
    // This name is in the table but its file is not in the folder, which is a different failure
    // from an unknown name. All the calls share one image, so the ink count at the end covers each
    // of them.
    SymbolLibrary nowhere(empty.path());
    EXPECT_FALSE(nowhere.draw(canvas, "eye.fill", {0, 0, 20, 20}, Color::black()));
    EXPECT_EQ(plumi::platform::testing::inkedPixels(image), 0);
}

TEST(SymbolMasks, ReusedMasksGiveThePixelsOfDrawingAfresh) {
    ASSERT_TRUE(symbolsInstalled());
    // Upright, evenly scaled placements expect a kept mask; turned, mirrored, unevenly stretched
    // or very large ones do not. For the mirrored case, the translation applies inside the flip,
    // so x becomes 60 - x and the box from 4.5 to 28.5 lands at 31.5 to 55.5, still in the image.
    const std::vector<SymbolPlacement> placements{
        {.label = "whole pixels", .box = {4, 6, 24, 24}},
        {.label = "fractional corner", .box = {4.3, 5.71, 24, 24}},
        {.label = "fractional side in a wide box", .box = {3.25, 2.5, 27.3, 17.35}},
        {.label = "image at scale 2", .imageScale = 2, .box = {2.2, 3.7, 12, 12}},
        {.label = "device scale 1.5", .deviceScale = 1.5, .box = {1.1, 2.35, 16, 16}},
        {.label = "device scale 2, translated",
         .deviceScale = 2,
         .setUp = [](Canvas& c) { c.translate(0.37, 1.13); },
         .box = {3, 3, 11.5, 11.5}},
        {.label = "scaled canvas", .setUp = [](Canvas& c) { c.scale(1.25, 1.25); }, .box = {3.1, 4.9, 20, 20}},
        {.label = "whole-pixel clip cutting the icon",
         .box = {4.3, 4.6, 24, 24},
         .clip = Path::rect({0, 0, 17, 64}),
         .clipCovers = [](int x, int) { return x < 17; },
         .clipHides = [](int x, int) { return x >= 17; }},
        {.label = "inside a layer",
         .setUp = [](Canvas& c) { c.translate(0.5, 0.25); },
         .box = {5.6, 7.45, 22, 22},
         .inLayer = true},
        {.label = "soft clip cutting the icon",
         .box = {4.3, 4.6, 24, 24},
         .clip = Path::ellipse({10.3, 2.2, 30.5, 26.1}),
         .clipCovers =
             [](int x, int y) {
                 // Must be the same ellipse as the clip above, or the comparison would take in
                 // pixels that the clip cuts.
                 return pixelInsideEllipse({10.3, 2.2, 30.5, 26.1}, x, y);
             }},
        {.label = "rotated",
         .setUp = [](Canvas& c) { c.rotate(std::numbers::pi / 6); },
         .box = {20, 0, 24, 24},
         .reused = false},
        {.label = "mirrored",
         .setUp = [](Canvas& c) { c.scale(-1, 1), c.translate(-60, 0); },
         .box = {4.5, 4.5, 24, 24},
         .reused = false},
        {.label = "too large to keep", .box = {-120, -110, 300, 300}, .reused = false},
        {.label = "stretched", .setUp = [](Canvas& c) { c.scale(1, 1.5); }, .box = {4, 4, 24, 24}, .reused = false},
    };
    // A translucent ink also exposes a symbol painted twice: two coats of 0.8 would give 0.96.
    const Color ink = Color::rgb(0x2F6BD8, 0.8);
    SymbolLibrary fresh = uncachedSymbols();
    for (const SymbolPlacement& placement : placements) {
        SCOPED_TRACE(placement.label);
        for (const SymbolEntry& e : symbolTable()) {
            SCOPED_TRACE(e.name);
            // A new library for each symbol starts with no masks, so the counts below are exact
            // and the first drawing cannot come from an earlier one.
            SymbolLibrary library(resourcesFolder() / "Symbols");
            const Image first = drawSymbolAs(library, placement, e.name, ink);
            EXPECT_EQ(library.cachedMasks(), placement.reused ? 1u : 0u);
            const Image again = drawSymbolAs(library, placement, e.name, ink);
            // An unchanged count shows that the second drawing found the first one's mask instead
            // of adding another.
            EXPECT_EQ(library.cachedMasks(), placement.reused ? 1u : 0u);
            SymbolLibrary other(resourcesFolder() / "Symbols");
            EXPECT_TRUE(samePixels(again, first));
            EXPECT_TRUE(samePixels(drawSymbolAs(other, placement, e.name, ink), first));
            // Placements that keep no mask are left out, because the 300 point box shows only its
            // middle, x from 120 to 184 of 300, where a hollow symbol can be blank.
            if (placement.reused) {
                EXPECT_GT(plumi::platform::testing::inkedPixels(again), 8);
            }
            if (!placement.clip) {
                EXPECT_TRUE(samePixels(first, drawSymbolAs(fresh, placement, e.name, ink)));
                continue;
            }
            // Drawn afresh, a clip through the icon changes how the icon
            // itself is rasterised (and an antialiased edge applies twice);
            // a kept mask is the icon's own coverage, cut by the clip like
            // anything else drawn.
            SymbolPlacement unclipped = placement;
            // Only the clip is dropped from the copy; box, scales and setup stay, so both images
            // hold the symbol at the same place.
            unclipped.clip.reset();
            const Image whole = drawSymbolAs(fresh, unclipped, e.name, ink);
            EXPECT_TRUE(samePixels(first, whole, placement.clipCovers));
            // The soft clip gives no such predicate, and samePixels treats a null one as the whole
            // image, which would then be compared with a blank one.
            if (placement.clipHides) {
                EXPECT_TRUE(samePixels(first, Image(64, 64), placement.clipHides));
            }
        }
    }
}

TEST(SymbolMasks, AnotherColourReusesTheMaskAndPaintsItsOwnColour) {
    ASSERT_TRUE(symbolsInstalled());
    SymbolLibrary library(resourcesFolder() / "Symbols");
    SymbolLibrary fresh = uncachedSymbols();
    const SymbolPlacement placement{.label = "fractional", .box = {5.4, 6.8, 24, 24}};
    const Image red = drawSymbolAs(library, placement, "heart.fill", Color::rgb(0xFF0000));
    const Image blue = drawSymbolAs(library, placement, "heart.fill", Color::rgb(0x0000FF, 0.6));
    // One mask after two colours: the colour is applied when painting and does not distinguish
    // kept masks.
    EXPECT_EQ(library.cachedMasks(), 1u);
    EXPECT_TRUE(samePixels(red, drawSymbolAs(fresh, placement, "heart.fill", Color::rgb(0xFF0000))));
    EXPECT_TRUE(samePixels(blue, drawSymbolAs(fresh, placement, "heart.fill", Color::rgb(0x0000FF, 0.6))));
    int inked = 0;
    for (int y = 0; y < blue.height(); ++y) {
        for (int x = 0; x < blue.width(); ++x) {
            const Pixel p = blue.pixel(x, y);
            if (p.alpha == 0) continue;
            ++inked;
            // Channels are premultiplied, so full blue at any coverage is stored with blue equal
            // to alpha, and any red or green would come from the earlier drawing.
            EXPECT_TRUE(p.red == 0 && p.green == 0 && p.blue == p.alpha) << x << ", " << y;
        }
    }
    EXPECT_GT(inked, 100);
    // Well inside the heart the coverage is full, so alpha is that of the colour: 0.6 * 255 = 153.
    EXPECT_EQ(blue.pixel(17, 20).alpha, 153);
}

TEST(SymbolMasks, AScrollByFractionsOfAPixelKeepsTheMasksBounded) {
    ASSERT_TRUE(symbolsInstalled());
    SymbolLibrary fresh = uncachedSymbols();
    // Moves on both axes at once and stays partly in view to the end: frame 299 puts the corner at
    // about (48.96, -1.86) in a 64 pixel image.
    const auto frame = [](int i) {
        return SymbolPlacement{.label = "scrolled", .box = {8 + i * 0.137, 20 - i * 0.0731, 24, 24}};
    };
    // Every frame lands on a new sub-pixel offset and is still exact, in
    // either direction.
    SymbolLibrary few(resourcesFolder() / "Symbols", {.masks = 8});
    // One axis moves at a time, so an offset ignored on either axis would show. Thirty steps each
    // are far more than the 8 masks allowed, which forces old ones out.
    for (const auto& [dx, dy] : {std::pair{0.137, 0.0}, {0.0, -0.0731}}) {
        for (int i = 0; i < 30; ++i) {
            const SymbolPlacement scrolled{.label = "scrolled", .box = {8 + i * dx, 20 + i * dy, 24, 24}};
            const Image expected = drawSymbolAs(fresh, scrolled, "gearshape.fill", Color::black());
            EXPECT_TRUE(samePixels(drawSymbolAs(few, scrolled, "gearshape.fill", Color::black()), expected)) << i;
            // The repeat is what tests a kept mask; the drawing before it may have had to make
            // one.
            EXPECT_TRUE(samePixels(drawSymbolAs(few, scrolled, "gearshape.fill", Color::black()), expected)) << i;
            EXPECT_LE(few.cachedMasks(), 8u);
        }
    }
    // Exactly 8 shows that the library stays full while it replaces masks, rather than emptying
    // itself at the limit.
    EXPECT_EQ(few.cachedMasks(), 8u);

    SymbolLibrary library(resourcesFolder() / "Symbols");
    // No limits were given to this library, so 300 different offsets show its default bound of 128
    // masks.
    for (int i = 0; i < 300; ++i) drawSymbolAs(library, frame(i), "gearshape.fill", Color::black());
    EXPECT_EQ(library.cachedMasks(), 128u);

    // A 24 pixel mask takes 1 to 3 KB: a byte budget holds only a few.
    SymbolLibrary small(resourcesFolder() / "Symbols", {.masks = 1000, .bytes = 8192});
    for (int i = 0; i < 40; ++i) drawSymbolAs(small, frame(i), "gearshape.fill", Color::black());
    EXPECT_GE(small.cachedMasks(), 2u);
    EXPECT_LE(small.cachedMasks(), 8u);

    // A mask larger than the whole budget is not kept, and still draws.
    SymbolLibrary tiny(resourcesFolder() / "Symbols", {.bytes = 256});
    EXPECT_TRUE(samePixels(drawSymbolAs(tiny, frame(3), "gearshape.fill", Color::black()),
                           drawSymbolAs(fresh, frame(3), "gearshape.fill", Color::black())));
    EXPECT_EQ(tiny.cachedMasks(), 0u);
}

TEST(SymbolMasks, DrawingNothingKeepsNothing) {
    ASSERT_TRUE(symbolsInstalled());
    SymbolLibrary library(resourcesFolder() / "Symbols");
    // NaN compares false with everything, so a plain test for an empty size does not catch it.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<SymbolPlacement> nothing{
        {.label = "flattened", .setUp = [](Canvas& c) { c.scale(0, 0); }, .box = {4, 4, 24, 24}},
        {.label = "empty box", .box = {4, 4, 0, 24}},
        {.label = "NaN box", .box = {nan, 4, 24, 24}},
    };
    for (const SymbolPlacement& placement : nothing) {
        SCOPED_TRACE(placement.label);
        // drawSymbolAs also expects draw to return true here: a known symbol with nothing to show
        // counts as drawn, unlike an unknown name or a missing file.
        EXPECT_EQ(plumi::platform::testing::inkedPixels(drawSymbolAs(library, placement, "eye", Color::black())), 0);
    }
    EXPECT_EQ(library.cachedMasks(), 0u);
}

namespace {

// A symbol drawn by librsvg itself, filled black through its coverage: how
// the library drew every symbol before it read their outlines.
Image drawWithLibrsvg(const std::filesystem::path& file, const Rect& box, double scale) {
    Image image(40, 40, scale);
    Canvas canvas(image);
    GError* raw = nullptr;
    GObjectHandle<RsvgHandle> handle(rsvg_handle_new_from_file(file.c_str(), &raw));
    // Wrapped only after the load has run, because the handle takes the pointer's value at this
    // moment and would hold null if made earlier.
    GErrorHandle error(raw);
    EXPECT_NE(handle, nullptr) << file;
    // The blank image makes the caller's ink count fail too, so an unreadable file cannot pass as
    // a match.
    if (!handle) return image;
    cairo_t* cr = canvas.cairo();
    const RsvgRectangle viewport{box.x, box.y, box.width, box.height};
    // The group starts transparent and collects the drawing on its own. Used as a mask, only its
    // alpha matters, so whatever colour the file paints in, the result is black at the same
    // coverage. Each push needs its pop before the canvas is used again.
    cairo_push_group(cr);
    rsvg_handle_render_document(handle.get(), cr, &viewport, &raw);
    CairoPattern shape(cairo_pop_group(cr));
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_mask(cr, shape.get());
    return image;
}

}  // namespace

TEST(SymbolOutlines, EverySymbolDrawsThePixelsLibrsvgDraws) {
    ASSERT_TRUE(symbolsInstalled());
    const auto folder = resourcesFolder() / "Symbols";
    for (const SymbolEntry& e : symbolTable()) {
        const auto file = folder / symbolFile(e);
        // Without this, a symbol that is not read as an outline could be drawn by librsvg on both
        // sides, and the comparison would prove nothing.
        ASSERT_TRUE(readSymbolOutline(testsupport::readFile(file))) << file << " is not read as an outline";
        // Sizes the views use, on whole and fractional pixels, at 1x and 2x.
        for (const auto& [box, scale] : {std::pair{Rect{4, 4, 16, 16}, 1.0}, std::pair{Rect{3.3, 5.7, 13, 13}, 1.0},
                                         std::pair{Rect{2.5, 1.25, 17.5, 17.5}, 2.0}}) {
            SymbolLibrary library(folder, {.masks = 0});
            // At scale 2 the 40 pixels are 20 points, and the box from 2.5 with side 17.5 ends
            // exactly at that edge. The size must match the one in drawWithLibrsvg.
            Image ours(40, 40, scale);
            Canvas canvas(ours);
            ASSERT_TRUE(library.draw(canvas, e.name, box, Color::black()));
            const Image theirs = drawWithLibrsvg(file, box, scale);
            int worst = 0, inked = 0;
            for (int y = 0; y < ours.height(); ++y)
                for (int x = 0; x < ours.width(); ++x) {
                    // Both drawings are black, so alpha alone carries every difference.
                    worst = std::max(worst, std::abs(ours.pixel(x, y).alpha - theirs.pixel(x, y).alpha));
                    inked += theirs.pixel(x, y).alpha > 0;
                }
            EXPECT_GT(inked, 8) << e.name;
            EXPECT_EQ(worst, 0) << e.name << " at " << box.x << ", " << box.y << " side " << box.width << " scale "
                                << scale;
        }
    }
}

TEST(SymbolOutlines, OtherFilesAreLeftToLibrsvgAndStillDraw) {
    constexpr const char* head =
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" fill="currentColor">)";
    const std::string square = "M64,64H192V192H64Z";
    struct Case {
        const char* label;
        // The SVG text itself, not a path; it is written to a file only for the drawing part.
        std::string file;
        bool outline;       // read as an outline rather than left to librsvg
        bool draws = true;  // a whole drawing either way (broken path data is librsvg's to judge)
    };
    // The forms read as outlines have a single filled path and a view box of 256 at the origin.
    // Each rejected case departs from that in one way or has broken path data.
    const std::vector<Case> cases{
        {"the bundled form", std::string(head) + "<path d=\"" + square + "\"/></svg>\n", true},
        {"arcs, smooth curves and packed numbers",
         std::string(head) + R"(<path d="M128,24a104,104,0,1,0,.1,0ZM8e1,128q48-48 96 0t0 0s-9.5.5-1 1z"/></svg>)",
         true},
        {"a circle element", std::string(head) + R"(<circle cx="128" cy="128" r="96"/></svg>)", false},
        {"two paths", std::string(head) + "<path d=\"" + square + "\"/><path d=\"" + square + "\"/></svg>", false},
        {"a transformed path", std::string(head) + "<path transform=\"scale(2)\" d=\"" + square + "\"/></svg>", false},
        {"a stroked outline",
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 256 256" fill="none" stroke="currentColor">)"
         "<path d=\"" +
             square + "\"/></svg>",
         false},
        {"a view box off the origin",
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="8 0 256 256" fill="currentColor">)"
         "<path d=\"" +
             square + "\"/></svg>",
         false},
        {"path data that stops midway", std::string(head) + R"(<path d="M64,64L192,64,192"/></svg>)", false, false},
        {"path data without a move first", std::string(head) + R"(<path d="L192,64V192Z"/></svg>)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(readSymbolOutline(c.file).has_value(), c.outline);
        // Skipped after the outline check, so broken path data must still be refused as an
        // outline, while nothing is claimed about how it draws.
        if (!c.draws) continue;
        // Where a file of that kind stands in for a symbol, the symbol still
        // draws: the outline or librsvg, whichever reads it.
        plumi::platform::testing::TemporaryFolder folder;
        std::filesystem::create_directories(folder.path() / "regular");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the library reads it. Folder and name must be those the table gives for "plus".
        std::ofstream(folder.path() / "regular" / "plus.svg", std::ios::binary) << c.file;
        SymbolLibrary library(folder.path());
        Image image(32, 32);
        Canvas canvas(image);
        EXPECT_TRUE(library.draw(canvas, "plus", {0, 0, 32, 32}, Color::black()));
        // The filled square takes half of each side, 16 of 32 pixels, so it inks about 256. The
        // stroked one inks only a thin rim, which is why the bound is much lower.
        EXPECT_GT(plumi::platform::testing::inkedPixels(image), 40);
    }
}
