#include <gtest/gtest.h>

#include "MenuTesting.hpp"
#include "Tamboro/UI/MenuBar/MenuBarIcon.hpp"

using namespace plumi;
using MenuBarIcon::Mood;

namespace {

const Mood everyMood[] = {Mood::awake(0), Mood::awake(1), Mood::awake(2),  Mood::awake(3), Mood::awake(4),
                          Mood::awake(5), Mood::due(),    Mood::onBreak(), Mood::paused()};

int alphaAt(const platform::Image& image, double x, double y) {
    return image.pixel(static_cast<int>(x * image.scale()), static_cast<int>(y * image.scale())).alpha;
}

// Opaque pixels in a box of points.
int inkIn(const platform::Image& image, platform::Rect box) {
    int count = 0;
    const double k = image.scale();
    for (int y = int(box.y * k); y < int(box.maxY() * k); ++y)
        for (int x = int(box.x * k); x < int(box.maxX() * k); ++x) count += image.pixel(x, y).alpha > 128;
    return count;
}

}  // namespace

TEST(MenuBarIcon, TheBodyFillsTheIconHeight) {
    // The art box maps onto 0.1 ... 15.9 points: ink reaches near both edges.
    const auto filled = MenuBarIcon::render(Mood::awake(0), true, 4);
    int top = -1, bottom = -1;
    for (int y = 0; y < filled.height(); ++y)
        for (int x = 0; x < filled.width(); ++x)
            if (filled.pixel(x, y).alpha > 128) {
                if (top < 0) top = y;
                bottom = y;
            }
    EXPECT_LE(top, 2 * 4);  // the head's top lies within 2 points of the edge
    EXPECT_GE(bottom, 14 * 4);
}

TEST(MenuBarIcon, CachedImagesAreSharedByMoodAndAppearance) {
    MenuBarIcon::Cache cache;
    auto first = cache.image(Mood::due(), false);
    EXPECT_EQ(first, cache.image(Mood::due(), false));
    EXPECT_NE(first, cache.image(Mood::due(), true));
    EXPECT_NE(first, cache.image(Mood::paused(), false));
    for (const Mood& mood : everyMood) {
        cache.image(mood, false);
        cache.image(mood, true);
    }
    EXPECT_EQ(cache.size(), 18u);
}

TEST(MenuBarIcon, EveryMoodHasTheIconSize) {
    EXPECT_DOUBLE_EQ(MenuBarIcon::width, 21.519178082191782);
    MenuBarIcon::Cache cache;
    for (const Mood& mood : everyMood) {
        for (bool dark : {false, true}) {
            auto image = cache.image(mood, dark);
            EXPECT_EQ(image->width(), 44);  // 21.52 pt at 2 px per point, rounded up
            EXPECT_EQ(image->height(), 32);
            EXPECT_GT(inkIn(*image, {0, 0, MenuBarIcon::width, MenuBarIcon::height}), 40);
        }
    }
}

TEST(MenuBarIcon, LidsDroopAsTheBreakNears) {
    EXPECT_EQ(MenuBarIcon::lid(0), MenuBarIcon::lid(1));
    EXPECT_DOUBLE_EQ(MenuBarIcon::lid(5), 0.25);
    EXPECT_DOUBLE_EQ(MenuBarIcon::lid(9), 0.25);
    // Sleepiness 0 and 1 draw the same face; 5 shows only the lower quarter
    // of each eye, so less of the face is drawn.
    const auto wide = MenuBarIcon::render(Mood::awake(0), false, 4);
    const auto same = MenuBarIcon::render(Mood::awake(1), false, 4);
    EXPECT_EQ(wide.premultipliedRGBA(), same.premultipliedRGBA());
    // The left eye of the outlined icon sits near (7.4, 7.7) before its shift.
    const platform::Rect leftEye{7.5, 5.5, 3.2, 3.5};
    const int open = inkIn(wide, leftEye);
    const int sleepy = inkIn(MenuBarIcon::render(Mood::awake(5), false, 4), leftEye);
    EXPECT_GT(open, 0);
    EXPECT_LT(sleepy, open / 2);
    EXPECT_GT(sleepy, 0);
}

TEST(MenuBarIcon, DarkPanelsCutTheFaceOutOfAFilledBody) {
    // Dark: white body, eyes transparent. Light: outline only, eyes inked.
    const auto dark = MenuBarIcon::render(Mood::awake(0), true, 4);
    const auto light = MenuBarIcon::render(Mood::awake(0), false, 4);
    // The awake left eye's centre: about 1.2 right of and 0.2 above (7.351, 7.675).
    EXPECT_LT(alphaAt(dark, 8.6, 7.5), 30);
    EXPECT_GT(alphaAt(dark, 11, 13), 200);  // body between the eyes, below
    EXPECT_EQ(dark.pixel(int(11 * 4), int(13 * 4)).red, 255);
    EXPECT_GT(alphaAt(light, 8.6, 7.6), 200);
    EXPECT_LT(alphaAt(light, 11, 13), 30);  // inside the outline
    // The paused eyes stand further left than the awake ones.
    const auto paused = MenuBarIcon::render(Mood::paused(), false, 4);
    EXPECT_GT(alphaAt(paused, 6.5, 7.6), 200);
    EXPECT_LT(alphaAt(light, 6.3, 7.6), 30);
}

TEST(MenuBarIcon, OnlyAStatedDarkPreferenceIsDark) {
    EXPECT_TRUE(MenuBarIcon::isDark(platform::SchemePreference::dark));
    EXPECT_FALSE(MenuBarIcon::isDark(platform::SchemePreference::light));
    EXPECT_FALSE(MenuBarIcon::isDark(platform::SchemePreference::none));
}

TEST(MenuBarIcon, SheetOfEveryMood) {
    // 9 moods × light and dark, at 4 px per point, on grey so both show.
    const double k = 4, cell = 28;
    platform::Image sheet = platform::Image::ofPoints({cell * 9, cell * 2}, k);
    platform::Canvas canvas(sheet);
    canvas.fill(platform::Path::rect({0, 0, cell * 9, cell}), platform::Color::rgb(0xE8E8E8));
    canvas.fill(platform::Path::rect({0, cell, cell * 9, cell}), platform::Color::rgb(0x303030));
    for (int i = 0; i < 9; ++i)
        for (int row = 0; row < 2; ++row)
            canvas.drawImage(MenuBarIcon::render(everyMood[i], row == 1, k),
                             {i * cell + 3, row * cell + 6, MenuBarIcon::width, MenuBarIcon::height});
    menutest::writePNG(sheet, "MenuBarIcons.png");
    // Every cell shows its icon: a good part of the icon's box stands out
    // from the row's grey, and the cell's margin is the grey alone.
    for (int i = 0; i < 9; ++i)
        for (int row = 0; row < 2; ++row) {
            const platform::Pixel ground = sheet.pixel(int((i * cell + 1) * k), int((row * cell + 1) * k));
            int differs = 0, of = 0;
            for (int y = int((row * cell + 6) * k); y < int((row * cell + 6 + MenuBarIcon::height) * k); ++y)
                for (int x = int((i * cell + 3) * k); x < int((i * cell + 3 + MenuBarIcon::width) * k); ++x) {
                    ++of;
                    differs += !(sheet.pixel(x, y) == ground);
                }
            EXPECT_GT(differs, of / 5) << "mood " << i << (row ? " dark" : " light");
            EXPECT_EQ(sheet.pixel(int((i * cell + 1) * k), int((row * cell + cell - 1) * k)), ground) << i;
        }
}
