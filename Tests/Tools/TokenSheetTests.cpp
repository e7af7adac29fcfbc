// The token sheet in light and dark: its scheme-dependent texts, the order of
// the colour swatches, the curve samples, and that the page fits its still.

#include <gtest/gtest.h>

#include "Platform/View/Views.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/Tools/TokenSheet/TokenSheet.hpp"

using namespace plumi;
using platform::ColorScheme;

namespace {

// Used both for the layout and for the rendered image, so a frame found in the layout can be used
// to pick pixels from the image.
constexpr platform::Size sheetSize{1280, 1180};

platform::ViewResources& sheetResources() { return testsupport::sharedViewResources(); }

std::filesystem::path sheetRendersFolder() { return testsupport::rendersFolder("ToolsRenders"); }

// The weights add up to 1 and the channels run to 255, so the result lies between 0 (black) and 1
// (white). It works on the stored channel values as they are, which is enough to tell a dark
// ground from a light one.
double luminance(platform::Pixel p) { return (0.2126 * p.red + 0.7152 * p.green + 0.0722 * p.blue) / 255.0; }

}  // namespace

TEST(TokenSheet, TextsFollowTheColourScheme) {
    EXPECT_EQ(TokenSheet::caption(ColorScheme::light),
              "Ink marks an object · a shadow marks a sticker of its own · one job per color · size is importance");
    // Searching backwards from position 0 can match only at the very start, so 0 means "begins
    // with". The rest of the dark caption is left open here.
    EXPECT_EQ(TokenSheet::caption(ColorScheme::dark).rfind("Chalk marks an object · ", 0), 0u);
    EXPECT_EQ(TokenSheet::raisedNote(ColorScheme::light), "primary, Plumi tile, white cards");
    EXPECT_EQ(TokenSheet::raisedNote(ColorScheme::dark), "primary, Plumi tile, cards");
    EXPECT_EQ(TokenSheet::selectedCaption(ColorScheme::light), "selected = ink");
    EXPECT_EQ(TokenSheet::selectedCaption(ColorScheme::dark), "selected = chalk");

    const auto& swatches = TokenSheet::swatches();
    // Must be an ASSERT: the loop below indexes `order`, which has 25 entries, by the swatch
    // count, and a longer list would read past its end.
    ASSERT_EQ(swatches.size(), 25u);
    const char* order[] = {"page",      "sidebar",    "card",        "raised",  "field", "dieCut",   "text",
                           "textMuted", "line",       "mark",        "shadow",  "rule",  "selected", "onSelected",
                           "onPop",     "onPopMuted", "keyline",     "popWell", "grain", "go",       "time",
                           "plumi",     "plumi tile", "personality", "live"};
    for (std::size_t i = 0; i < swatches.size(); ++i) EXPECT_EQ(swatches[i].name, order[i]);
    // Index 22 is "plumi tile" in the order above.
    EXPECT_EQ(swatches[22].note, "on a blue day");
    ASSERT_EQ(TokenSheet::typeScale().size(), 8u);
    EXPECT_EQ(TokenSheet::typeScale()[4].metrics, "body · 14");
}

TEST(TokenSheet, CurvesAndTheAirTileUseTheSpringsNumbers) {
    struct Case {
        const char* name;
        double duration;
        double end;  // the value at the duration
    };
    // A spring need not have arrived exactly at 1 when its duration is over: "land" stops 0.0055
    // short and "settle" is 0.0024 past it. The smallest such gap, 0.0006 for "pop", is still
    // wider than the 5e-4 tolerance below, so a curve snapped to 1 at its end would fail.
    const Case cases[] = {{"land", 0.448714, 0.9945},
                          {"peel", 0.3, 1},
                          {"settle", 0.255388, 1.0024},
                          {"pop", 0.518580, 1.0006},
                          {"release", 0.292845, 0.9912},
                          {"veil in", 0.45, 1},
                          {"stage", 0.6, 1},
                          {"arrive", 0.4, 1}};
    const auto& curves = TokenSheet::curves();
    ASSERT_EQ(curves.size(), 8u);
    for (std::size_t i = 0; i < curves.size(); ++i) {
        EXPECT_EQ(curves[i].name, cases[i].name);
        // Half a unit of the sixth decimal, the precision to which the table gives its durations.
        EXPECT_NEAR(curves[i].duration, cases[i].duration, 5e-7) << cases[i].name;
        EXPECT_EQ(curves[i].value(0), 0) << cases[i].name;
        EXPECT_NEAR(curves[i].value(curves[i].duration), cases[i].end, 5e-4) << cases[i].name;
    }
    EXPECT_NEAR(TokenSheet::airLift(), 5.02, 0.01);
    EXPECT_NEAR(TokenSheet::airScale(), 1.0335, 0.0005);
}

TEST(TokenSheet, LaysOutSwatchesRowByRowAndFitsItsStillInBothSchemes) {
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const char* label = scheme == ColorScheme::dark ? "dark" : "light";
        // One view serves the layout and the render further down, so both describe the same page
        // in the same scheme.
        const platform::View sheet = TokenSheet{}.body().colorScheme(scheme);
        const platform::ViewLayout layout(sheet, sheetSize, Time{}, sheetResources());

        // Three columns, filled row by row: nine rows, "live" alone at the start of the last.
        std::vector<platform::Rect> frames;
        // All frames are gathered before any is compared, because the checks below look back to
        // earlier swatches. A missing swatch ends the whole test, as every later index would be
        // off.
        for (std::size_t i = 0; i < 25; ++i) {
            const auto node = layout.find(TokenSheet::swatchId(i));
            ASSERT_TRUE(node) << label << " swatch " << i;
            frames.push_back(node->frame);
        }
        for (std::size_t i = 0; i < 25; ++i) {
            // Rounds down to the first swatch of the row: for i = 14, 14 % 3 is 2, so the row
            // starts at 12, the neighbour to the left is 13, the one above is 11 and the head of
            // the column is 2.
            const platform::Rect& first = frames[i - i % 3];
            EXPECT_NEAR(frames[i].y, first.y, 0.5) << label << " swatch " << i << " shares its row";
            if (i % 3) {
                EXPECT_GT(frames[i].x, frames[i - 1].maxX()) << label << " swatch " << i;
            }
            if (i >= 3) {
                EXPECT_GT(frames[i].y, frames[i - 3].y) << label << " swatch " << i;
            }
            EXPECT_NEAR(frames[i].x, frames[i % 3].x, 0.5) << label << " swatch " << i << " in its column";
        }
        // The bound comes to about 206.3, one third of 520 past a 32-point margin with a point to
        // spare. A last swatch stretched over its otherwise empty row would go beyond it.
        EXPECT_LT(frames[24].maxX(), 32 + 520.0 / 3 + 1) << "live stands alone at the leading edge";

        // Every section is placed and the whole page fits the 1280 x 1180 still.
        for (const char* title : {"Color roles", "Type scale", "Elevation", "Spacing · radii · lines", "Controls",
                                  "States", "Motion · notes slap down, peel off", "The break screen (always dark)"}) {
            const auto node = layout.find(TokenSheet::sectionId(title));
            ASSERT_TRUE(node) << label << " " << title;
            // Half a point of leeway on the 32-point trailing margin that the caption is held to
            // below.
            EXPECT_LE(node->frame.maxX(), sheetSize.width - 31.5) << label << " " << title;
            EXPECT_LE(node->frame.maxY(), sheetSize.height) << label << " " << title;
        }
        // Only their presence matters here; the wording is compared in the first test.
        for (const char* id : {TokenSheet::captionId, TokenSheet::raisedNoteId, TokenSheet::selectedCaptionId})
            EXPECT_TRUE(layout.find(id)) << label << " " << id;
        const auto caption = layout.find(TokenSheet::captionId);
        ASSERT_TRUE(caption);
        EXPECT_NEAR(caption->frame.maxX(), sheetSize.width - 32, 0.5) << "the caption keeps to the trailing edge";

        // The air tile is drawn larger than the landed one, without moving the layout.
        const auto air = layout.find(TokenSheet::airTileId), landed = layout.find(TokenSheet::landedTileId);
        ASSERT_TRUE(air && landed);
        // The enlargement is read from the node's scale and the resting place from its frame, so a
        // tile that grew by taking more room in the layout would not pass both checks.
        EXPECT_NEAR(air->scale.width, TokenSheet::airScale(), 1e-9);
        EXPECT_NEAR(air->frame.maxY(), landed->frame.maxY(), 0.5);

        // The break-screen miniature is dark in both schemes.
        const platform::Image image = platform::render(sheet, sheetSize, 1, Time{}, {}, &sheetResources());
        // Written before the pixels are judged, so the picture is there to look at when one of
        // those checks fails. The label keeps the two schemes from overwriting each other.
        image.writePNG(sheetRendersFolder() / (std::string("token-sheet-") + label + ".png"));
        const auto miniature = layout.find(TokenSheet::breakScreenId);
        ASSERT_TRUE(miniature);
        // Samples a point 12 in from the left and 8 up from the bottom edge of the miniature,
        // clear of its border.
        const platform::Pixel inside = image.pixel(static_cast<int>(miniature->frame.x + 12),
                                                   static_cast<int>(miniature->frame.maxY() - 8));
        EXPECT_LT(luminance(inside), 0.3) << label;
        const platform::Pixel page = image.pixel(8, 8);
        const double pageLight = luminance(page);
        // Compares two truths, so it works in both directions: the light page must be above 0.5
        // and the dark one must not be.
        EXPECT_EQ(pageLight > 0.5, scheme == ColorScheme::light) << label << " page " << pageLight;
    }
}

TEST(TokenSheet, ControlSamplesAreLiveExceptTheSlider) {
    TokenSheet sheet;
    EXPECT_TRUE(sheet.state->on);
    EXPECT_FALSE(sheet.state->off);
    EXPECT_EQ(sheet.state->segment, 1);
    // A click on the second switch and on "large", through hit-testing as a window delivers it.
    auto click = [&](const char* id, double atX) {
        // Laid out anew for each click, so the second one meets the controls as the first has left
        // them.
        const platform::ViewLayout layout(sheet.body(), sheetSize, Time{}, sheetResources());
        const auto node = layout.find(id);
        // A failed ASSERT returns from this lambda only. The test goes on, and the state check
        // after the click fails as well.
        ASSERT_TRUE(node) << id;
        // `atX` is a fraction of the control's width, 0.5 being its middle.
        const auto hit = layout.controlAt({node->frame.x + node->frame.width * atX, node->frame.midY()});
        ASSERT_TRUE(hit && hit->actions && hit->actions->onTap) << id;
        hit->actions->onTap();
    };
    click("sheet.off", 0.5);
    EXPECT_TRUE(sheet.state->off);
    EXPECT_TRUE(sheet.state->on);
    click("sheet.segments.2", 0.5);
    EXPECT_EQ(sheet.state->segment, 2);
    // A new sheet starts afresh.
    const TokenSheet fresh;
    // Holds only while each sheet makes its own state; one shared between sheets would still show
    // the clicks made above.
    EXPECT_FALSE(fresh.state->off);
    EXPECT_EQ(fresh.state->segment, 1);
}
