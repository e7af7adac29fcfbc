/*
 * Checks the logo and its lettering from three sides: the stored outlines, the sizes a lockup
 * computes, and the frames and pixels that come out when it is drawn. The lettering is measured in
 * units of a thousandth of the lockup size, so at size 10 a rise of 815 units becomes 8.15. Small
 * helpers build lockups, count contours and measure ink for the tests. The last test writes a
 * picture sheet for the eye and fails if a cell stays blank.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Platform/Canvas.hpp"
#include "Platform/Image.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Platform/View/ViewResources.hpp"
#include "Tamboro/Plumi/LogoMascot.hpp"
#include "Tamboro/Plumi/PlumiPalette.hpp"
#include "Tamboro/Plumi/SoftPlumi.hpp"
#include "Tamboro/Plumi/Wordmark.hpp"
#include "ArtSheet.hpp"

namespace plumi {
namespace {

using platform::Color;
using platform::Image;
using platform::Path;
using platform::PathVerb;
using platform::Rect;

const Color plumiColor = Color::rgb(0x0E8B94);  // the design's wordmark colour
const Color logoInk = Color::rgb(0x141418);

// Both colours stay fixed, so a test varies only size, arrangement and logo. Mind the order of the
// two bools: swapping them would still compile.
WordmarkLockup lockup(double size, bool stacked, bool icon) {
    return {size, platform::ViewColor(plumiColor), platform::ViewColor(logoInk), stacked, icon};
}

// A contour begins with a move, so counting moves also counts the holes inside letters.
int contours(const Path& p) {
    int n = 0;
    for (const auto& e : p.elements()) n += e.verb == PathVerb::move;
    return n;
}

// Compares field by field, so a failure shows which one is off. The default tolerance only absorbs
// rounding; the laid-out view is compared with a looser 1e-6.
void expectRect(const Rect& got, const Rect& want, double tolerance = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.width, want.width, tolerance);
    EXPECT_NEAR(got.height, want.height, tolerance);
}

// The box of the inked pixels; nothing when none are.
std::optional<Rect> inkBox(const Image& image) {
    // The starting corners are inverted: the first inked pixel sets all four values, and x1 stays
    // -1 when there is none. Even faint antialiased pixels count as ink.
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y).alpha > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return std::nullopt;
    // x1 and y1 are the last inked pixels, so 1 is added to reach their far edges: ink in columns
    // 3 to 5 gives x = 3 and width 3.
    return Rect{double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

TEST(Wordmark, OutlinesKeepTheirBoxesAndContours) {
    expectRect(Wordmark::firstWordOutline().controlBounds(), Wordmark::firstWordBox);
    expectRect(Wordmark::secondWordOutline().controlBounds(), Wordmark::secondWordBox);
    EXPECT_EQ(contours(Wordmark::firstWordOutline()), 7);
    EXPECT_EQ(contours(Wordmark::secondWordOutline()), 8);
    // The data may hold only absolute verbs and plain decimals; a comma, an exponent or a relative
    // verb fails here.
    for (const auto data : {Wordmark::firstWordData(), Wordmark::secondWordData()})
        EXPECT_EQ(data.find_first_not_of("MLQZ0123456789.- "), std::string_view::npos);
    // The shared baseline: the first word rises 815, the second 772, both sag 82 below.
    EXPECT_EQ(Wordmark::firstWordBox.maxY(), 82);
    EXPECT_EQ(Wordmark::secondWordBox.maxY(), 82);
    EXPECT_EQ(Wordmark::secondWordBox.maxX(), 7541);
}

TEST(Wordmark, LockupSizes) {
    const auto inlinePlain = lockup(10, false, false).layout();
    // At size 10 a unit is 0.01, so the pair is 7498 units wide and, ending at 7541, begins at 43.
    // The height is the rise of 815 plus the sag of 82.
    EXPECT_NEAR(inlinePlain.size.width, 74.98, 1e-9);
    EXPECT_NEAR(inlinePlain.size.height, 8.97, 1e-9);
    EXPECT_FALSE(inlinePlain.logo);
    const auto inlineIcon = lockup(10, false, true).layout();
    // The logo is 1.35 times the size high and about 16.49 wide in its 237 by 194 proportions. A
    // gap of 0.3 times the size, here 3, comes before the lettering.
    EXPECT_NEAR(inlineIcon.size.width, 13.5 * 237 / 194 + 3 + 74.98, 1e-9);
    EXPECT_NEAR(inlineIcon.size.width, 94.47, 0.005);
    EXPECT_NEAR(inlineIcon.size.height, 13.5, 1e-9);
    const auto stackedPlain = lockup(10, true, false).layout();
    // Stacked, the wider second word sets the width, 4362 units. The height is 815 of rise, 980
    // between the baselines and 82 of sag, together 1877 units.
    EXPECT_NEAR(stackedPlain.size.width, 43.62, 1e-9);
    EXPECT_NEAR(stackedPlain.size.height, 18.77, 1e-9);
    const auto stackedIcon = lockup(10, true, true).layout();
    // A missing logo must stop the test here, because the next lines dereference it.
    ASSERT_TRUE(stackedIcon.logo);
    EXPECT_NEAR(stackedIcon.logo->height, 19.5, 1e-9);
    EXPECT_NEAR(stackedIcon.logo->width, 23.82, 0.005);
    EXPECT_NEAR(stackedIcon.firstWord.minX() - stackedIcon.logo->maxX(), 2.4, 1e-9);
    // The logo is the tallest child and the lettering is centred beside it.
    EXPECT_NEAR(inlineIcon.firstWord.midY(), 13.5 / 2, 1e-9);
}

TEST(Wordmark, BaselinesAndEdgesLineUp) {
    const auto inlineLayout = lockup(40, false, true).layout();
    const double unit = 40.0 / 1000;
    // A word's top plus its own rise is its baseline. At size 40 the rises are 32.6 and 30.88, so
    // the second word's top sits 1.72 lower than the first's.
    EXPECT_NEAR(inlineLayout.firstWord.minY() + 815 * unit, inlineLayout.secondWord.minY() + 772 * unit, 1e-9);
    EXPECT_NEAR(inlineLayout.secondWord.minX() - inlineLayout.firstWord.minX(), 3136 * unit, 1e-9);
    EXPECT_NEAR(inlineLayout.secondWord.maxX(), inlineLayout.size.width, 1e-9);
    const auto stacked = lockup(40, true, false).layout();
    EXPECT_EQ(stacked.firstWord.minX(), stacked.secondWord.minX());
    EXPECT_NEAR((stacked.secondWord.minY() + 772 * unit) - (stacked.firstWord.minY() + 815 * unit), 980 * unit, 1e-9);
}

TEST(Wordmark, FittingKeepsTheOutlineUndistorted) {
    // Only the width sets the scale: a taller frame leaves room below.
    const Rect frame{10, 20, 306.7, 500};
    const Path placed = Wordmark::fitted(Wordmark::firstWordOutline(), Wordmark::firstWordBox, frame);
    // The box is 3067 units wide, so a frame of 306.7 gives a scale of 0.1, and 897 units of
    // height become 89.7 of the 500 on offer.
    expectRect(placed.controlBounds(), {10, 20, 306.7, 89.7}, 1e-9);
}

TEST(Wordmark, TheViewPlacesWhatTheLayoutSays) {
    // One fixed time feeds the clock, the layout and the rendering, which keeps the wall clock out
    // of the comparison.
    const Time t = Time::fromUnix(978307200);
    for (const bool stacked : {false, true}) {
        for (const bool icon : {false, true}) {
            SCOPED_TRACE(std::string(stacked ? "stacked" : "inline") + (icon ? " with logo" : ""));
            const WordmarkLockup l = lockup(48, stacked, icon);
            const auto expected = l.layout();
            platform::ViewResources resources(standingClock(t));
            const platform::ViewLayout laidOut(l.view(), expected.size, t, resources);
            const auto first = laidOut.find("wordmark.first");
            const auto second = laidOut.find("wordmark.second");
            ASSERT_TRUE(first && second);
            expectRect(first->frame, expected.firstWord, 1e-6);
            expectRect(second->visualFrame, expected.secondWord, 1e-6);
            const auto logo = laidOut.find("wordmark.logo");
            // The logo must be found exactly when it was asked for; stopping on a mismatch
            // protects the dereference below.
            ASSERT_EQ(logo.has_value(), icon);
            if (icon) expectRect(logo->frame, *expected.logo, 1e-6);

            // The lettering stays inside the lockup (a pixel of antialiasing
            // aside) and reaches its right edge.
            const int margin = 8;
            // Without this margin, ink beyond the lockup would be cut off at the image edge and
            // the box below could not show it.
            const auto framed = l.view().padding(margin);
            const Image image = platform::render(
                framed, {expected.size.width + 2 * margin, expected.size.height + 2 * margin}, 1, t);
            const auto box = inkBox(image);
            ASSERT_TRUE(box);
            EXPECT_GE(box->minX(), margin - 1);
            EXPECT_GE(box->minY(), margin - 1);
            EXPECT_LE(box->maxX(), margin + expected.size.width + 1);
            EXPECT_LE(box->maxY(), margin + expected.size.height + 1);
            // The bounds above catch ink that strays outside; this one catches lettering drawn too
            // narrow or too far left.
            EXPECT_GE(box->maxX(), margin + expected.size.width - 2);
        }
    }
}

TEST(LogoMascot, FixedSampleAndCrop) {
    const PlumiDay day = LogoArt::sampleDay();
    EXPECT_EQ(day.day, "sample-ramune-playful");
    EXPECT_EQ(day.base, PlumiBase::ramune);
    EXPECT_EQ(day.revealed(), 4);
    EXPECT_EQ(day.traits.accessory, PlumiTraits::Accessory::starClip);
    EXPECT_TRUE(LogoArt::pose().face.is(PlumiExpression::surprised));
    EXPECT_EQ(LogoArt::tweaks().faceScale, 1.35);
    EXPECT_EQ(LogoArt::tweaks().faceInk, Color::rgb(0x141418));
    EXPECT_FALSE(LogoArt::tweaks().groundShadow);
    const auto size = LogoArt::fittingSize({500, 194});
    EXPECT_NEAR(size.width, 237, 1e-9);
    EXPECT_NEAR(size.height, 194, 1e-9);
    // The view keeps the aspect ratio inside its proposal.
    platform::ViewResources resources(standingClock());
    const platform::ViewLayout laidOut(LogoPlumi{}.view().id("logo"), {500, 194}, Time::fromUnix(978307200), resources);
    // The proposal is 263 wider than the logo, and half of that, 131.5, is left on each side.
    expectRect(laidOut.find("logo")->frame, {131.5, 0, 237, 194}, 1e-9);
}

TEST(LogoMascot, DrawsCentredAtItsScale) {
    // Into 474 by 194 the logo is drawn at k = 1, 237 wide, 118.5 free on each side.
    Image image(474, 194);
    platform::Canvas canvas(image);
    LogoArt::draw({0, 0, 474, 194}, canvas);
    // Drawing has to put the transform back, or whatever is drawn next on the same canvas would be
    // moved and scaled too.
    EXPECT_TRUE(canvas.transform() == platform::Transform::identity());
    const auto box = inkBox(image);
    ASSERT_TRUE(box);
    // The free 118.5 begins the logo in the middle of column 118, and 118.5 + 237 = 355.5 rounds
    // outwards to 356.
    EXPECT_GE(box->minX(), 118);
    EXPECT_LE(box->maxX(), 356);
    EXPECT_GE(box->minY(), 0);
    EXPECT_LE(box->maxY(), 194);
    // The sticker fills most of the crop.
    EXPECT_LT(box->minX(), 135);
    EXPECT_GT(box->maxX(), 340);
    EXPECT_EQ(image.pixel(237, 100).alpha, 255);
}

TEST(LogoMascot, SheetWithTheWordmark) {
    testing::ArtSheet sheet(2, 3, 760, true, Color::rgb(0xF2F2EC), 330);
    const Time t = Time::fromUnix(978307200);
    sheet.add("logo in 760 x 330", [&](platform::Canvas& c, platform::Size s) {
        c.drawImage(platform::render(LogoPlumi{}.view(), s, 1, t), Rect::of(s));
    });
    const std::pair<const char*, WordmarkLockup> lockups[] = {
        {"inline, size 60", lockup(60, false, false)},
        {"inline with logo, size 60", lockup(60, false, true)},
        {"stacked, size 100", lockup(100, true, false)},
        {"stacked with logo, size 100", lockup(100, true, true)},
        {"inline with logo, size 16", lockup(16, false, true)},
    };
    // The drawing functions refer to the array's elements and to t instead of copying them. Both
    // live until the test ends, so they are still valid if the sheet draws as late as write().
    for (const auto& [label, l] : lockups)
        sheet.add(label, [&l = l, &t](platform::Canvas& c, platform::Size s) {
            const auto size = l.layout().size;
            const Rect frame{(s.width - size.width) / 2, (s.height - size.height) / 2, size.width, size.height};
            // The computed frame is outlined first, so lettering that leaves its layout can be
            // seen crossing the line.
            c.stroke(Path::rect(frame), Color::rgb(0xD0CCC4), {.width = 0.5});
            c.drawImage(platform::render(l.view(), size, 2, t), frame);
        });
    EXPECT_TRUE(sheet.write("logo-and-wordmark"));
    EXPECT_EQ(sheet.blankCells(), std::vector<std::string>{}) << "cells that drew nothing";
}

}  // namespace
}  // namespace plumi
