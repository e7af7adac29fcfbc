// The props of the staged videos: the timing curves, the wipe's sweep, the
// pointer's click, the fake button's face and the fake desktop's layout,
// each drawn off screen.

#include <gtest/gtest.h>

#include <cmath>

#include "Platform/View/Views.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Support/ViewResources.hpp"
#include "Tamboro/Tools/Props/Backdrops.hpp"
#include "Tamboro/Tools/Props/Cursor.hpp"
#include "Tamboro/Tools/Props/FakeButton.hpp"
#include "Tamboro/Tools/Props/FakeDesktop.hpp"
#include "Tamboro/Tools/Props/PromoCurves.hpp"
#include "Tamboro/Tools/Props/StickerWipe.hpp"
#include "Tamboro/UI/Design/Theme.hpp"

using namespace plumi;
namespace fs = std::filesystem;

namespace {

platform::Image draw(const platform::View& view, platform::Size size, double scale, const char* name) {
    platform::Image image = platform::render(view, size, scale, Time{}, {}, &testsupport::sharedViewResources());
    image.writePNG(testsupport::rendersFolder("ToolsRenders") / (std::string(name) + ".png"));
    return image;
}

PlumiDay hero() { return PlumiDay("2026-03-14", PlumiBase::plain, std::nullopt, 6, 0, PlumiDay::currentSpriteVersion); }

int opaqueCount(const platform::Image& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) count += image.pixel(x, y).alpha == 255 ? 1 : 0;
    return count;
}

}  // namespace

TEST(PromoCurves, RampSmoothstepAndPopAtTheirKeyPoints) {
    struct Case {
        double value, expected;
        const char* what;
    };
    const Case cases[] = {
        {promo::ramp(5, 4, 6), 0.5, "ramp halfway"},
        {promo::ramp(3, 4, 6), 0, "ramp before"},
        {promo::ramp(9, 4, 6), 1, "ramp after"},
        {promo::ramp(4, 4, 4), 0, "ramp of an empty span is undefined: 0"},
        {promo::ramp(7, 6, 4), 0, "a backwards span gives a negative quotient: 0"},
        {promo::smoothstep(0.25), 0.15625, "smoothstep"},
        {promo::pop(0), 0.0001, "pop's floor"},
        {promo::pop(-1), 0.0001, "pop before"},
        {promo::pop(1), 1, "pop settled"},
        {promo::pop(0.5), 1 + 2.9 * -0.125 + 1.9 * 0.25, "pop overshoots"},
    };
    for (const Case& c : cases) EXPECT_NEAR(c.value, c.expected, 1e-12) << c.what;
    EXPECT_GT(promo::pop(0.56), 1.12);
}

TEST(StickerWipe, SweepsFromRightToLeftAndCoversTheCanvasAtTheCut) {
    const platform::Size canvas{1920, 1080};
    auto wipe = [&](double progress) {
        return promo::StickerWipe{.progress = progress, .color = Theme::mango(), .hero = hero(), .canvas = canvas};
    };
    EXPECT_DOUBLE_EQ(wipe(0.25).offset(), 2112);
    EXPECT_DOUBLE_EQ(wipe(0).offset(), 3072);
    EXPECT_DOUBLE_EQ(wipe(1).offset(), -3072);
    EXPECT_DOUBLE_EQ(wipe(0.5).offset(), 0);

    const double scale = 0.125;
    EXPECT_EQ(opaqueCount(draw(wipe(0).view(), canvas, scale, "wipe-0")), 0) << "still off to the right";
    EXPECT_EQ(opaqueCount(draw(wipe(1).view(), canvas, scale, "wipe-1")), 0) << "gone off to the left";
    const platform::Image cut = draw(wipe(0.5).view(), canvas, scale, "wipe-half");
    EXPECT_EQ(opaqueCount(cut), cut.width() * cut.height()) << "the card covers the whole picture";
    // Near the left edge only the card's colour shows.
    const platform::Pixel edge = cut.pixel(2, cut.height() / 2);
    EXPECT_NEAR(edge.red, 255, 2);
    EXPECT_NEAR(edge.green, 0xC9, 2);
    draw(wipe(0.3).view(), canvas, scale, "wipe-0.3");
}

TEST(Cursor, ClickShrinksThePointerTowardItsTopLeftCorner) {
    const promo::Cursor up{.pressed = false};
    const promo::Cursor down{.pressed = true};
    EXPECT_EQ(up.tip(), (platform::Point{4, 2}));
    EXPECT_NEAR(down.tip().x, 3.4, 1e-12);
    EXPECT_NEAR(down.tip().y, 1.7, 1e-12);

    const platform::Image a = draw(up.view(), promo::Cursor::box, 2, "cursor");
    const platform::Image b = draw(down.view(), promo::Cursor::box, 2, "cursor-pressed");
    // Inside the arrow: white either way.
    EXPECT_EQ(a.pixel(16, 40), (platform::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(b.pixel(16, 40), (platform::Pixel{255, 255, 255, 255}));
    // The tail's outline at (23.5, 43.5) is ink up, and empty once shrunk.
    EXPECT_EQ(a.pixel(47, 87).alpha, 255);
    EXPECT_LT(a.pixel(47, 87).red, 80);
    EXPECT_EQ(b.pixel(47, 87).alpha, 0);
    // Outside the outline nothing is drawn.
    EXPECT_EQ(a.pixel(70, 10).alpha, 0);
}

TEST(FakeButton, LabelShowsInLowerCaseAndAPressSitsOnTheShadow) {
    auto button = [](std::string label, bool pressed, bool menu) {
        return promo::FakeButton{
            .label = std::move(label), .icon = std::nullopt, .fill = Theme::lime(), .pressed = pressed, .menu = menu}
            .view();
    };
    const platform::Size size{120, 40};
    auto framed = [&](const platform::View& v) { return v.frame(platform::FrameSpec{size.width, size.height}); };
    const platform::Image mixed = draw(framed(button("Snooze All", false, true)), size, 2, "button");
    const platform::Image lower = draw(framed(button("snooze all", false, true)), size, 2, "button-lower");
    EXPECT_EQ(mixed.premultipliedRGBA(), lower.premultipliedRGBA()) << "capitals show in lower case";

    // A chevron alone: 9 points plus the margins.
    platform::ViewResources resources(standingClock());
    const platform::ViewLayout chevron(button("", false, true).id("chevron"), {200, 200}, Time{}, resources);
    ASSERT_TRUE(chevron.find("chevron"));
    EXPECT_NEAR(chevron.find("chevron")->frame.width, 9 + 18, 0.5);

    // Pressed: the face moved onto the shadow; the shadow's rim right of the
    // face is gone.
    const platform::Image pressed = draw(framed(button("go", true, false)), size, 2, "button-pressed");
    const platform::Image resting = draw(framed(button("go", false, false)), size, 2, "button-resting");
    EXPECT_NE(pressed.premultipliedRGBA(), resting.premultipliedRGBA());
}

TEST(FakeDesktop, BlankLinesWindowsAndMenuBarSitWhereTheyShould) {
    const double aLines[] = {568, 416, 507.2, 340, 461.6, 264};
    const double bLines[] = {376, 272, 334.4, 220, 303.2, 168};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(promo::FakeDesktop::lineWidth(promo::FakeDesktop::windowA.size.width, i), aLines[i], 1e-9);
        EXPECT_NEAR(promo::FakeDesktop::lineWidth(promo::FakeDesktop::windowB.size.width, i), bLines[i], 1e-9);
    }
    const platform::Size size{1500, 820};
    const platform::Image image = draw(promo::FakeDesktop{size}.view(), size, 1, "fake-desktop");
    ASSERT_EQ(image.width(), 1500);
    auto at = [&](int x, int y) { return image.pixel(x, y); };
    // The tint: soda lightened toward white, bluer than it is red.
    EXPECT_GT(at(1450, 100).blue, at(1450, 100).red + 40);
    // The menu bar: nearly white across the whole width.
    EXPECT_GT(at(1000, 17).red, 220);
    EXPECT_GT(at(1000, 17).green, 220);
    // Window A's card is white inside; window B lies over it where they meet.
    EXPECT_EQ(at(700, 600), (platform::Pixel{255, 255, 255, 255}));
    EXPECT_EQ(at(1250, 660), (platform::Pixel{255, 255, 255, 255}));
    // The first window dot of A is tangerine.
    const platform::Pixel dot = at(120 + 20 + 7, 150 + 20 + 7);
    EXPECT_NEAR(dot.red, 0xFF, 3);
    EXPECT_NEAR(dot.green, 0x94, 3);
    // A short desktop keeps the menu bar across exactly its width.
    const platform::Size narrow{900, 500};
    const platform::Image small = draw(promo::FakeDesktop{narrow}.view(), narrow, 1, "fake-desktop-small");
    EXPECT_EQ(small.width(), 900);
    EXPECT_GT(small.pixel(890, 17).red, 220);
}

TEST(ChalkBackdrop, ScaleBlowsUpThePatternAndStaysDark) {
    const platform::Size size{120, 120};
    const platform::Image one = draw(promo::ChalkBackdrop{1}.view(), size, 1, "chalk-1");
    const platform::Image two = draw(promo::ChalkBackdrop{2}.view(), size, 1, "chalk-2");
    const platform::Pixel ground = one.pixel(3, 3);
    EXPECT_LT(ground.red, 80) << "dark whatever the scheme around it";
    // The first dot sits half a spacing (28) in; twice that when doubled.
    EXPECT_NE(one.pixel(14, 14), ground);
    EXPECT_EQ(two.pixel(14, 14), ground);
    EXPECT_NE(two.pixel(28, 28), ground);
    EXPECT_EQ(two.pixel(119, 119).alpha, 255) << "still fills the area";

    const platform::Image paper = draw(promo::PaperBackdrop{}.view(), size, 1, "paper");
    EXPECT_EQ(paper.pixel(3, 3), (platform::Pixel{0xF2, 0xF2, 0xEC, 255}));
}
