#include <gtest/gtest.h>

#include <limits>

#include "DesignTestSupport.hpp"
#include "Tamboro/UI/Design/DashedRule.hpp"
#include "Tamboro/UI/Design/PercentText.hpp"
#include "Tamboro/UI/Design/ProgressBar.hpp"
#include "Tamboro/UI/Design/RevealDots.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/StatLine.hpp"
#include "Tamboro/UI/Design/TimeChip.hpp"
#include "Tamboro/UI/Design/VisualEffect.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::design::testing;

TEST(ProgressBars, FillWidthAndPercentText) {
    struct Case {
        double value;
        double width;  // of the fill in a 206-wide bar
        const char* percent;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // A 206-wide bar leaves 3 at each end, so the fill runs up to 200 and is never under 8: 0.125
    // gives 25, while 0.02 would give 4 and is raised to 8. The width is limited to the well but
    // the text is not, so 1.2 fills 200 and says 120 percent. Values that are not finite still
    // give words: not a number and minus infinity read as 0, infinity as 100.
    const Case cases[] = {
        {0, 8, "0 percent"},       {0.02, 8, "2 percent"},    {0.5, 100, "50 percent"},   {1, 200, "100 percent"},
        {1.2, 200, "120 percent"}, {0.125, 25, "13 percent"}, {-0.125, 8, "-13 percent"}, {NAN, 8, "0 percent"},
        {inf, 200, "100 percent"}, {-inf, 8, "0 percent"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ProgressBar::fillWidth(206, c.value), c.width) << c.value;
        EXPECT_EQ(percentText(c.value), c.percent) << c.value;
    }
    // The rounded percentage does not fit in 64 bits here, and the text stops at the largest
    // signed 64-bit value.
    EXPECT_EQ(percentText(1e300), "9223372036854775807 percent");
}

TEST(ProgressBars, ColoursOfWellFillAndOutline) {
    Environment env = scheme(ColorScheme::light);
    auto sample = [&](ProgressBar bar, double x, double y) {
        // A 106-wide bar has a well 100 wide, from 3 to 103. At 0.5 the fill ends near 53, so x =
        // 20 samples the fill and x = 80 the empty well.
        Image image = draw(bar.view(), {106, 16}, env, Time{800000000}, 4);
        return hexText(pixelHex(image, x * 4, y * 4));
    };
    EXPECT_EQ(sample({0.5}, 20, 8), "141418");        // Role.mark fill
    EXPECT_EQ(sample({0.5}, 80, 8), "FFFFFF");        // the field well
    EXPECT_EQ(sample({0.5, true}, 20, 8), "141418");  // on a pop surface: the ink
    EXPECT_EQ(sample({0.5, true}, 80, 8), "FFFFFF");  // in the pop well
    EXPECT_EQ(sample({1, false, Surface::time}, 50, 8), "FFC94A");
    EXPECT_EQ(sample({1, false, Surface::time}, 50, 3.5), "141418");  // its 1.5 outline in onPop
    // Fill spans the well exactly at 1: 3 from each end.
    EXPECT_EQ(sample({1}, 3.5, 8), "141418");
    EXPECT_EQ(sample({1}, 102.5, 8), "141418");
    Image dark = draw(ProgressBar{1, false, Surface::card}.view(), {106, 16}, scheme(ColorScheme::dark),
                      Time{800000000}, 4);
    EXPECT_EQ(hexText(pixelHex(dark, 50 * 4, 3.5 * 4)), "E4E4DB");  // the card job's outline is Role.line
    // Offered 100 in height, the bar still takes only 16.
    EXPECT_EQ(frameOf(layOut(ProgressBar{0.3}.view().id("bar"), {200, 100}), "bar").height, 16);
}

TEST(TimeChips, FlatMangoChipAtItsIdealSize) {
    ViewLayout layout = layOut(timeChip("12:45").id("chip"), {300, 100});
    Rect chip = frameOf(layout, "chip");
    EXPECT_EQ(chip.height, 28);
    // Never cut: offered less than it needs, it keeps its width.
    ViewLayout narrow = layOut(timeChip("12:45").id("chip").frame(FrameSpec{.width = 10}), {300, 100});
    EXPECT_EQ(frameOf(narrow, "chip").width, chip.width);
    // The padding of 4 above and below the 28-high chip adds up to the image height of 36, so the
    // chip ends at 32 and the row tested is 1 point lower, pixel row 66.
    Image image = draw(timeChip("3 min").padding(4), {chip.width + 40, 36}, scheme(ColorScheme::light), Time{800000000},
                       2);
    // No shadow offset: below the chip is empty.
    EXPECT_EQ(image.pixel(20, (4 + 28 + 1) * 2).alpha, 0);
}

TEST(StatLines, OneRunOfValuesAndMutedLabels) {
    StatLine line{{{"4", "breaks"}, {"12", "min"}, {"2", "skipped"}}, TypeToken::callout};
    auto spans = line.spans();
    std::vector<std::string> texts;
    for (const auto& s : spans) texts.push_back(s.text);
    // Each pair gives a value and a label with a leading space, and a dot stands between pairs but
    // not after the last: three pairs make 3 * 3 - 1 = 8 spans.
    EXPECT_EQ(texts, (std::vector<std::string>{"4", " breaks", " \u00B7 ", "12", " min", " \u00B7 ", "2", " skipped"}));
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // The spans repeat as value, label, separator, so the values are at 0, 3 and 6. Only they
        // carry a font of their own; labels and separators get the muted colour.
        bool isValue = i % 3 == 0;
        // Must stop here if the colour is unset, because the next line dereferences it.
        ASSERT_TRUE(spans[i].color);
        EXPECT_EQ(hex(spans[i].color->resolve(light)), isValue ? 0x141418u : 0x5C5C64u) << i;
        EXPECT_EQ(spans[i].font.has_value(), isValue) << i;
        if (isValue) {
            EXPECT_EQ(spans[i].font->weight, 700);
        }
    }
    // The extra parentheses are needed: the macro would take the comma inside the braces as the
    // start of a second argument.
    EXPECT_TRUE((StatLine{{}, TypeToken::body}.spans().empty()));
    // The label token keeps the case as written (its font is monospaced:
    // the two differ in their pixels, not their width).
    Image a = draw(StatLine{{{"1", "day"}}, TypeToken::label}.view(), {80, 20});
    Image b = draw(StatLine{{{"1", "DAY"}}, TypeToken::label}.view(), {80, 20});
    EXPECT_NE(a.premultipliedRGBA(), b.premultipliedRGBA());
}

TEST(RevealDotsView, DotsNextTextAndAccessibilityLabel) {
    auto day = [](int rests) { return PlumiDay("2026-03-02", PlumiBase::sakura, std::nullopt, rests, 0, 3); };
    struct Case {
        int rests;
        const char* next;
        const char* label;
    };
    // The cases cover nothing revealed, a middle step, the last one before the end, exactly 6, and
    // 9, which must read the same as 6.
    const Case cases[] = {
        {0, "next: eyes", "0 of 6 revealed, next: eyes"},
        {2, "next: tiny paws", "2 of 6 revealed, next: tiny paws"},
        {5, "next: a keepsake", "5 of 6 revealed, next: a keepsake"},
        {6, "fully revealed", "fully revealed"},
        {9, "fully revealed", "fully revealed"},
    };
    for (const Case& c : cases) {
        RevealDots dots{day(c.rests), true, false};
        EXPECT_EQ(dots.nextText(), c.next);
        EXPECT_EQ(dots.accessibilityLabel(), c.label);
    }
    // Two shown: filled dots first, then hollow rings, 8 across and 4 apart.
    Image image = draw(RevealDots{day(2), false, false}.view(), {68, 8}, scheme(ColorScheme::light), Time{800000000},
                       4);
    EXPECT_EQ(hexText(pixelHex(image, 4 * 4, 4 * 4)), "141418");         // first dot, filled
    EXPECT_EQ(hexText(pixelHex(image, (12 + 4) * 4, 4 * 4)), "141418");  // second, filled
    // Dots start every 12 points, so the centre of the third is 24 + 4 = 28. A ring leaves its
    // centre transparent, which sets it apart from a filled dot.
    EXPECT_EQ(image.pixel((24 + 4) * 4, 4 * 4).alpha, 0);                // third: a ring, hollow
    Image night = draw(RevealDots{day(1), false, true}.view(), {90, 10}, scheme(ColorScheme::light), Time{800000000},
                       4);
    // The scheme here is light, where filled dots were 141418 above, so the green comes from the
    // last flag of RevealDots and not from the environment.
    EXPECT_EQ(hexText(pixelHex(night, 5 * 4, 5 * 4)), "C9F25C");  // 10 across, Role.go on dark
}

TEST(DashedRules, TakesItsHeightEvenWhenClear) {
    ViewLayout layout = layOut(dashedRule(Color::clear()).id("rule"), {200, 100});
    EXPECT_EQ(frameOf(layout, "rule").height, 1.5);
    EXPECT_EQ(frameOf(layout, "rule").width, 200);
    Image clear = draw(dashedRule(Color::clear()), {40, 2});
    for (int x = 0; x < 40; ++x) EXPECT_EQ(clear.pixel(x, 0).alpha, 0);
    // At scale 4 the rule is 6 pixels high and row 3 runs through it. The samples at 2, 6 and 10
    // points are the middles of a dash, a gap and the next dash.
    Image dashes = draw(dashedRule(Color::black()).frame(FrameSpec{40, 1.5}), {40, 1.5}, {}, Time{800000000}, 4);
    EXPECT_GT(dashes.pixel(2 * 4, 3).alpha, 0);   // on: 0 ... 4
    EXPECT_EQ(dashes.pixel(6 * 4, 3).alpha, 0);   // off: 4 ... 8
    EXPECT_GT(dashes.pixel(10 * 4, 3).alpha, 0);  // on again
}

TEST(VisualEffects, DrawThePageColourWhereNoBlurExists) {
    Image image = draw(visualEffect().frame(FrameSpec{20, 20}), {20, 20}, scheme(ColorScheme::dark));
    EXPECT_EQ(hexText(pixelHex(image, 10, 10)), "141418");
    // pixelHex would give the same colour for a see-through pixel, so full opacity is checked on
    // its own.
    EXPECT_EQ(image.pixel(10, 10).alpha, 255);
}
