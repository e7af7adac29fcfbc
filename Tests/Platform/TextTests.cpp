/*
 * Takes text from font files to pixels: fonts are registered from a folder, resolved by family,
 * laid out by the typesetter the fixture shares between tests, and drawn on an image whose pixels
 * are read back. Small helpers build a Font, wrap it in a TextStyle and measure the result, so a
 * test can change one setting and compare two layouts. Sizes are checked as ratios, differences or
 * bounds, not as recorded widths, which keeps the checks independent of the fonts' exact metrics.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>

#include "Platform/Canvas.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Typesetter.hpp"
#include "PlatformTesting.hpp"

using namespace plumi::platform;
using plumi::platform::testing::bundledFontsInstalled;

namespace {

// The optical size follows the point size within 12 to 96: size 40 gives opsz 40, while size 8
// would give 12. The weight travels on the wght axis, so the Font's own third value stays 400
// whatever weight is asked for.
Font display(double size, double width = 100, double weight = 800) {
    Font f{displayFamily, size, 400, {{"wght", weight}, {"opsz", std::clamp(size, 12.0, 96.0)}}};
    // The width axis is set only below 100, so display(40, 85) carries three axes and display(40,
    // 100) two.
    if (width < 100) f.axes.push_back({"wdth", width});
    return f;
}

Font body(double size, double weight = 500) { return Font{bodyFamily, size, 400, {{"wght", weight}}}; }

// Leaves every field but the font at its default, so a test that changes one field afterwards
// measures that field alone.
TextStyle styled(Font font) {
    TextStyle s;
    s.font = std::move(font);
    return s;
}

class Text : public plumi::platform::testing::TypesettingTest {
protected:
    // Passes no wrapping options, so two calls differ only by their text and style.
    static double width(std::string_view text, const TextStyle& style) {
        return typesetter->layout(text, style).size().width;
    }
};

}  // namespace

// Fails with what to do, rather than letting every text test fail obscurely.
TEST(BundledFonts, AreInstalledBySetup) { EXPECT_TRUE(bundledFontsInstalled()); }

TEST(BundledFonts, MissingFoldersAndBadFilesRegisterNothing) {
    plumi::platform::testing::TemporaryFolder folder;
    EXPECT_EQ(registerFontFolder(folder.path() / "absent"), 0);
    // The unnamed stream is destroyed at the end of the statement, which flushes and closes the
    // file before the folder is scanned below.
    std::ofstream(folder.path() / "broken.ttf") << "not a font";
    std::ofstream(folder.path() / "notes.txt") << "not a font either";
    EXPECT_EQ(registerFontFolder(folder.path()), 0);
}

TEST_F(Text, BothFamiliesResolveToTheirOwnFiles) {
    const auto fonts = resourcesFolder() / "Fonts";
    struct Case {
        Font font;
        const char* family;
        const char* file;
    };
    for (const Case& c :
         {Case{display(40, 85), displayFamily, "BricolageGrotesque.ttf"}, Case{body(14), bodyFamily, "Figtree.ttf"}}) {
        const auto face = typesetter->resolve(c.font);
        // ASSERT rather than EXPECT, because the next lines dereference the result and must not
        // run without one.
        ASSERT_TRUE(face) << c.family;
        EXPECT_EQ(face->family, c.family);
        // Both sides are made canonical, so a symbolic link or a ".." in either path does not
        // count as a different file.
        EXPECT_EQ(std::filesystem::weakly_canonical(face->file), std::filesystem::weakly_canonical(fonts / c.file));
    }
    EXPECT_TRUE(typesetter->hasFamily("Bricolage Grotesque"));
    EXPECT_TRUE(typesetter->hasFamily("Figtree"));
    EXPECT_FALSE(typesetter->hasFamily("figtree"));  // the exact spelling only
    // A family that is not installed falls back to another file.
    const auto fallback = typesetter->resolve(Font{"No Such Family", 14});
    ASSERT_TRUE(fallback);
    EXPECT_NE(fallback->file.parent_path(), fonts);
}

TEST_F(Text, MeasuresGrowWithSizeAndWeight) {
    const std::string sample = "Time for a break";
    // Going from 14 to 20 is a factor of about 1.43; asking for 1.3 leaves room for hinting and
    // for shapes that do not scale exactly.
    EXPECT_GT(width(sample, styled(body(20))), width(sample, styled(body(14))) * 1.3);
    EXPECT_GT(width(sample, styled(body(14, 800))), width(sample, styled(body(14, 300))) * 1.05);
    EXPECT_GT(width(sample, styled(display(32, 100, 800))), width(sample, styled(display(32, 100, 300))) * 1.05);
    // The display family's width axis condenses it.
    EXPECT_LT(width("12:34", styled(display(40, 85))), width("12:34", styled(display(40, 100))) * 0.95);
    const auto small = typesetter->layout(sample, styled(body(14)));
    const auto large = typesetter->layout(sample, styled(body(28)));
    EXPECT_GT(small.firstBaseline(), 0);
    EXPECT_LT(small.firstBaseline(), small.size().height);
    // The size doubles from 14 to 28, so the baseline and the height must double too, give or take
    // half a unit.
    EXPECT_NEAR(large.firstBaseline(), 2 * small.firstBaseline(), 0.5);
    EXPECT_NEAR(large.size().height, 2 * small.size().height, 0.5);
}

TEST_F(Text, TabularFiguresGiveEveryDigitTheSameAdvance) {
    for (const Font& font : {body(14), display(40, 85)}) {
        TextStyle tabular = styled(font);
        tabular.tabularFigures = true;
        const double zero = width("0", tabular);
        for (const char* digit : {"1", "2", "3", "4", "5", "6", "7", "8", "9"})
            EXPECT_NEAR(width(digit, tabular), zero, 1e-6) << font.family << " " << digit;
        // The colon is the same in both strings, so only the digits could make a clock change
        // width as it counts.
        EXPECT_NEAR(width("11:11", tabular), width("00:00", tabular), 1e-6);
    }
    // Without them the figures are proportional, so the check above means something.
    const TextStyle proportional = styled(body(14));
    // The "1" must be narrower by more than half a unit, far beyond the 1e-6 allowed above.
    EXPECT_LT(width("1", proportional), width("0", proportional) - 0.5);
}

TEST_F(Text, WrapsToTheWidthAndCutsAtTheLineLimit) {
    const std::string text =
        "Plumi waits while you're on a call, watching, playing, or typing, and then it nudges you.";
    const TextStyle style = styled(body(14));
    const auto wrapped = typesetter->layout(text, style, {.width = 120});
    EXPECT_GT(wrapped.lineCount(), 3);
    EXPECT_LE(wrapped.size().width, 120);
    EXPECT_FALSE(wrapped.isTruncated());
    const auto limited = typesetter->layout(text, style, {.width = 120, .lineLimit = 2});
    EXPECT_EQ(limited.lineCount(), 2);
    EXPECT_TRUE(limited.isTruncated());
    EXPECT_LE(limited.size().width, 120);
    // Two lines against at least four make about half the height, so 0.7 shows that the cut lines
    // take no room.
    EXPECT_LT(limited.size().height, wrapped.size().height * 0.7);
    // A single word longer than the width is broken rather than overflowing.
    EXPECT_LE(typesetter->layout("Supercalifragilisticexpialidocious", style, {.width = 60}).size().width, 60);
    // The limit counts all lines, also across explicit line breaks and
    // without a width.
    const auto paragraphs = typesetter->layout("one\ntwo\nthree\nfour", style, {.lineLimit = 2});
    EXPECT_EQ(paragraphs.lineCount(), 2);
    EXPECT_TRUE(paragraphs.isTruncated());
    // The cut shows in Pango's own text: the ellipsis ends the second line, and "three" and "four"
    // are gone.
    EXPECT_EQ(std::string(pango_layout_get_text(paragraphs.pango())), "one\ntwo\u2026");
    // Exactly as many lines as the limit is not a cut, so there is no truncation flag.
    const auto fits = typesetter->layout("one\ntwo", style, {.lineLimit = 2});
    EXPECT_EQ(fits.lineCount(), 2);
    EXPECT_FALSE(fits.isTruncated());
}

TEST_F(Text, TrackingLineSpacingAndUpperCase) {
    TextStyle plain = styled(body(13));
    TextStyle tracked = plain;
    tracked.tracking = 0.8;
    const double added = width("label", tracked) - width("label", plain);
    // Five letters at 0.8 add 4. The tolerance of 0.9 also accepts 3.2, the sum when the last
    // letter gets no space after it.
    EXPECT_NEAR(added, 5 * 0.8, 0.9);
    TextStyle spaced = plain;
    spaced.lineSpacing = 4;
    const double h1 = typesetter->layout("a\nb\nc", plain).size().height;
    const double h2 = typesetter->layout("a\nb\nc", spaced).size().height;
    // Three lines have two gaps, so 2 * 4 = 8: spacing goes between lines and not after the last
    // one.
    EXPECT_NEAR(h2 - h1, 8, 0.01);
    TextStyle upper = plain;
    upper.upperCase = true;
    // Equal widths mean the capitals themselves are measured, not the lower-case text that was
    // passed in.
    EXPECT_NEAR(width("next: eyes", upper), width("NEXT: EYES", plain), 1e-6);
    EXPECT_GT(width("next: eyes", upper), width("next: eyes", plain));
}

TEST_F(Text, AlignsLinesToEachOther) {
    TextStyle style = styled(body(14));
    const auto leading = typesetter->layout("a much longer first line\nshort", style);
    style.alignment = TextAlignment::trailing;
    const auto trailing = typesetter->layout("a much longer first line\nshort", style);
    // Alignment moves lines within the box but must not change the box, which is as wide as the
    // longest line.
    EXPECT_NEAR(leading.size().width, trailing.size().width, 1e-6);
    // Drawn, the short line sits at the right of the box.
    const auto inkedColumns = [&](const TextLayout& layout) {
        Image image(300, 60);
        Canvas canvas(image);
        layout.draw(canvas, {10, 5});
        // The layout is drawn from y = 5 and has two lines, so three quarters of its height falls
        // in the middle of the second, short line.
        const int secondLineY = 5 + static_cast<int>(layout.size().height * 0.75);
        int first = -1;
        // Scans columns from the left and stops after the first one with ink, so the result is the
        // short line's left edge.
        for (int x = 0; x < 300 && first < 0; ++x)
            for (int y = secondLineY - 6; y <= secondLineY + 4; ++y)
                if (image.pixel(x, y).alpha > 100) first = x;
        return first;
    };
    // The box starts at x = 10, so a leading line begins within a few pixels of it, and a trailing
    // one past the middle of the box.
    EXPECT_LT(inkedColumns(leading), 14);
    EXPECT_GT(inkedColumns(trailing), 10 + trailing.size().width / 2);
}

TEST_F(Text, DrawsInkInsideItsBoxInItsColours) {
    TextStyle style = styled(display(40, 85));
    style.color = Color::rgb(0x141418);
    // The first run names no colour and takes the style's near-black; the second overrides it with
    // red. The pixel loop looks for both.
    const auto layout = typesetter->layout(
        std::vector<TextRun>{{"12", std::nullopt, std::nullopt}, {":34", std::nullopt, Color{1, 0, 0, 1}}}, style);
    const Size box = layout.size();
    // The scale of 2 gives two pixels per unit, which is why pixel positions are halved before
    // they are compared with the box.
    Image image(200, 80, 2);
    Canvas canvas(image);
    layout.draw(canvas, {10, 10});
    int inside = 0;
    int outside = 0;
    bool red = false;
    bool dark = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const Pixel p = image.pixel(x, y);
            if (p.alpha == 0) continue;
            const double px = x / 2.0;
            const double py = y / 2.0;
            // The box begins at 10, 10; one unit of slack on each side allows for smoothed edges.
            const bool within = px >= 9 && px <= 11 + box.width && py >= 9 && py <= 11 + box.height;
            (within ? inside : outside)++;
            // Only opaque pixels are judged by colour, since partly covered edge pixels do not
            // show a run's full colour.
            if (p.alpha == 255 && p.red > 200 && p.green < 40) red = true;
            if (p.alpha == 255 && p.red < 40) dark = true;
        }
    }
    EXPECT_GT(inside, 500);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(red);
    EXPECT_TRUE(dark);
    // Nothing is drawn under a degenerate transform.
    Image empty(50, 50);
    Canvas hidden(empty);
    // A horizontal scale of 0 flattens everything to no width and leaves a matrix that cannot be
    // inverted.
    hidden.scale(0, 1);
    layout.draw(hidden, {0, 0});
    EXPECT_EQ(plumi::platform::testing::inkedPixels(empty), 0);
}

TEST_F(Text, InvalidTextAndOddSizesAreHandled) {
    // The bytes 0xff and 0xfe never occur in valid UTF-8; the text around them must still be laid
    // out.
    const auto broken = typesetter->layout(std::string("ok\xff\xfe!"), styled(body(14)));
    EXPECT_GT(broken.size().width, 0);
    // NaN compares false with every number, so a check such as size <= 0 would not catch it; it
    // needs its own case here.
    for (double size : {0.0, -5.0, double(NAN), 1e9}) {
        const auto layout = typesetter->layout("x", styled(body(size)));
        EXPECT_TRUE(std::isfinite(layout.size().width)) << size;
    }
    EXPECT_EQ(typesetter->layout("", styled(body(14))).size().width, 0);
}
