/*
 * Checks how type tokens become fonts and text settings: family, size, weight, variable-font axes,
 * tracking, line spacing and letter case. The families are passed in by hand, either both or none,
 * so those results do not depend on what the machine has installed. The last two tests work with
 * the real font resources instead and call `resources()` before they ask for a family or lay out
 * text. Throughout, an axis that is left out counts as a different result from an axis that is
 * set.
 */
#include <gtest/gtest.h>

#include <optional>

#include "DesignTestSupport.hpp"
#include "Tamboro/UI/Design/DesignFonts.hpp"
#include "Tamboro/UI/Design/TypeToken.hpp"

using namespace plumi;
using namespace plumi::design::testing;
using platform::Font;
using platform::FontAxis;

namespace {

// The display family comes first, the body family second. Both are given outright, so no lookup of
// installed fonts is involved.
const Fonts::Families bundled{"Bricolage Grotesque", "Figtree"};
const Fonts::Families missing{};

// Gives the value of the first axis with this tag. An empty result means the font does not set the
// axis at all, which the tests compare just like a value.
std::optional<double> axis(const Font& f, const char* tag) {
    for (const FontAxis& a : f.axes)
        if (a.tag == tag) return a.value;
    return std::nullopt;
}

}  // namespace

// Walks a table of tokens with no weight asked for. An empty `wdth` in a row demands that the
// width axis is absent, not that it is 100. The label has its own test, since its family does not
// come from the bundled pair.
TEST(TypeScale, EveryTokenWithTheBundledFonts) {
    struct Case {
        TypeToken token;
        const char* family;
        double size;
        std::optional<double> wdth;
        double wght;
        double tracking;
        double lineSpacing;
        bool upper;
    };
    const Case cases[] = {
        {TypeToken::breakTitle, "Bricolage Grotesque", 40, std::nullopt, 800, -0.4, 0, false},
        {TypeToken::windowTitle, "Bricolage Grotesque", 32, std::nullopt, 800, -0.3, 0, false},
        {TypeToken::title, "Bricolage Grotesque", 20, std::nullopt, 800, 0, 0, false},
        {TypeToken::numeral, "Bricolage Grotesque", 40, 85, 800, 0, 0, false},
        {TypeToken::numeralMedium, "Bricolage Grotesque", 32, 85, 800, 0, 0, false},
        {TypeToken::numeralSmall, "Bricolage Grotesque", 20, 85, 800, 0, 0, false},
        {TypeToken::lead, "Figtree", 20, std::nullopt, 500, 0, 4, false},
        {TypeToken::body, "Figtree", 14, std::nullopt, 500, 0, 2, false},
        {TypeToken::callout, "Figtree", 13, std::nullopt, 500, 0, 2, false},
        {TypeToken::caption, "Figtree", 12, std::nullopt, 500, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        Font f = font(c.token, std::nullopt, bundled);
        EXPECT_EQ(f.family, c.family);
        EXPECT_EQ(f.size, c.size);
        EXPECT_EQ(axis(f, "wght"), c.wght);
        // The weight is carried twice, on the `wght` axis and in the font's plain weight, and the
        // two must agree.
        EXPECT_EQ(f.weight, c.wght);
        EXPECT_EQ(axis(f, "wdth"), c.wdth);
        // The display sizes in the table run from 20 to 40, inside the 12 to 96 range the optical
        // size is held to, so here it equals the size.
        bool display = std::string(c.family) == "Bricolage Grotesque";
        // The optical size follows the point size on the display family only.
        EXPECT_EQ(axis(f, "opsz"), display ? std::optional<double>(c.size) : std::nullopt);
        platform::TextSettings s = typeSettings(c.token, std::nullopt, {}, bundled);
        EXPECT_EQ(s.tracking, c.tracking);
        EXPECT_EQ(s.lineSpacing, c.lineSpacing);
        EXPECT_TRUE(s.monospacedDigits);
        EXPECT_EQ(s.textCase, platform::TextCase::asWritten);
    }
}

// The light weight asked for here has no effect: the label stays at 700. Its weight sits in the
// plain weight alone, with no axes set.
TEST(TypeScale, LabelIsUpperCaseBoldMonospacedAndTracked) {
    platform::TextSettings s = typeSettings(TypeToken::label, FontWeight::light, {}, bundled);
    EXPECT_EQ(s.font.family, "monospace");
    EXPECT_EQ(s.font.size, 11);
    EXPECT_EQ(s.font.weight, 700);
    EXPECT_TRUE(s.font.axes.empty());
    EXPECT_EQ(s.tracking, 0.8);
    EXPECT_EQ(s.textCase, platform::TextCase::upper);
    EXPECT_TRUE(s.monospacedDigits);
}

// Body and caption take the weight they are given, and body falls back to 500 without one. Title
// and numeral stay at 800 whatever is asked.
TEST(TypeScale, WeightsReachOnlyTheBodyTokens) {
    EXPECT_EQ(axis(font(TypeToken::body, std::nullopt, bundled), "wght"), 500);
    EXPECT_EQ(axis(font(TypeToken::body, FontWeight::semibold, bundled), "wght"), 600);
    EXPECT_EQ(axis(font(TypeToken::caption, FontWeight::bold, bundled), "wght"), 700);
    EXPECT_EQ(axis(font(TypeToken::title, FontWeight::light, bundled), "wght"), 800);
    EXPECT_EQ(axis(font(TypeToken::numeral, FontWeight::regular, bundled), "wght"), 800);
}

// The scale goes down in steps of 100 from 900 and stops at 300, so light, thin and ultra-light
// give the same number.
TEST(TypeScale, WeightsMapToWghtWithTheLightestThreeAlike) {
    const std::pair<FontWeight, int> cases[] = {
        {FontWeight::black, 900},    {FontWeight::heavy, 800},  {FontWeight::bold, 700},
        {FontWeight::semibold, 600}, {FontWeight::medium, 500}, {FontWeight::regular, 400},
        {FontWeight::light, 300},    {FontWeight::thin, 300},   {FontWeight::ultraLight, 300},
    };
    for (auto [weight, wght] : cases) EXPECT_EQ(Fonts::numeric(weight), wght);
}

// Only the axis is clamped, never the font size: size 8 keeps its 8 points with an optical size of
// 12, and 120 keeps 120 with 96. A width of 99.5 is passed on, while 100 and 120 leave the width
// axis out.
TEST(TypeScale, DisplayFontClampsOpticalSizeAndSetsWidthOnlyBelowOneHundred) {
    struct Case {
        double size, width;
        double opsz;
        std::optional<double> wdth;
    };
    const Case cases[] = {
        {8, 100, 12, std::nullopt},  {12, 100, 12, std::nullopt},  {40, 85, 40, 85},
        {40, 99.5, 40, 99.5},        {40, 100, 40, std::nullopt},  {40, 120, 40, std::nullopt},
        {96, 100, 96, std::nullopt}, {120, 100, 96, std::nullopt},
    };
    for (const Case& c : cases) {
        Font f = Theme::display(c.size, c.width, bundled);
        EXPECT_EQ(f.size, c.size);
        EXPECT_EQ(axis(f, "opsz"), c.opsz) << c.size;
        EXPECT_EQ(axis(f, "wdth"), c.wdth) << c.width;
        EXPECT_EQ(axis(f, "wght"), 800);
    }
}

// The weight still gets through, but only as the plain weight: with no families given, the
// fallback font carries no axes. The numeral thus loses its width of 85.
TEST(TypeScale, WithoutTheBundledFontsTokensFallBackToTheSystemFont) {
    Font numeral = font(TypeToken::numeral, std::nullopt, missing);
    EXPECT_EQ(numeral.family, "sans-serif");
    EXPECT_EQ(numeral.size, 40);
    EXPECT_EQ(numeral.weight, 800);
    EXPECT_TRUE(numeral.axes.empty());  // not condensed
    Font body = font(TypeToken::body, FontWeight::semibold, missing);
    EXPECT_EQ(body.family, "sans-serif");
    EXPECT_EQ(body.weight, 600);
    EXPECT_TRUE(body.axes.empty());
}

// The predicate stands in for the installed fonts. The second lookup shows that each family is
// found on its own: the display family is there while the body family stays empty.
TEST(TypeScale, FamiliesAreFoundOnlyByTheirExactName) {
    auto lowerCaseOnly = [](std::string_view name) { return name == "bricolage grotesque" || name == "figtree"; };
    Fonts::Families f = Fonts::lookUp(lowerCaseOnly);
    EXPECT_FALSE(f.display);
    EXPECT_FALSE(f.body);
    auto exact = [](std::string_view name) { return name == "Bricolage Grotesque"; };
    f = Fonts::lookUp(exact);
    EXPECT_EQ(f.display, "Bricolage Grotesque");
    EXPECT_FALSE(f.body);
}

TEST(TypeScale, BundledFamiliesAreInstalledAfterRegistration) {
    resources();  // registers the bundled fonts first
    const Fonts::Families& f = Fonts::installed();
    EXPECT_EQ(f.display, "Bricolage Grotesque") << "run scripts/setup.sh to install the bundled fonts";
    EXPECT_EQ(f.body, "Figtree");
}

TEST(TypeScale, TypeStyleSetsTheTextOfAView) {
    using namespace platform;
    resources();
    // A label written in lower case shows in capitals: measure it against
    // the same text written in capitals.
    View lower = typeStyle(Text("break").id("t"), TypeToken::label);
    // Both views share the id, the token and the space offered, so the letter case of the source
    // text is the only difference between them.
    View upper = typeStyle(Text("BREAK").id("t"), TypeToken::label);
    Rect a = frameOf(layOut(lower.fixedSize(), {300, 100}), "t");
    Rect b = frameOf(layOut(upper.fixedSize(), {300, 100}), "t");
    EXPECT_NEAR(a.width, b.width, 0.01);
    // The caption gets no extra line spacing, the callout 2 per line: two
    // lines of callout are more than 2 taller than one line times two.
    View caption = typeStyle(Text("a\nb").id("t"), TypeToken::caption);
    View callout = typeStyle(Text("a\nb").id("t"), TypeToken::callout);
    double hCaption = frameOf(layOut(caption.fixedSize(), {300, 100}), "t").height;
    double hCallout = frameOf(layOut(callout.fixedSize(), {300, 100}), "t").height;
    // The callout is also a point larger, 13 against 12, so its extra height comes from size and
    // spacing together. Only the order of the heights is checked.
    EXPECT_GT(hCallout, hCaption);
}
