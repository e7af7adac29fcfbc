#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "CrewFixtures.hpp"
#include "Platform/Canvas.hpp"
#include "Tamboro/UI/Crew/Shelf.hpp"
#include "Tamboro/UI/Crew/ShelfPicture.hpp"

using namespace crew;

TEST(Shelf, WeekIsOneRowOfSevenCubbies) {
    const Shelf shelf(recapWith(Recap::Period::week, at(2026, 12, 16), {{2, 3}}), utc());
    EXPECT_EQ(shelf.rows, 1);
    EXPECT_EQ(shelf.leading, 0);
    EXPECT_EQ(shelf.height(), 480);
    const auto cells = shelf.cells();
    ASSERT_EQ(cells.size(), 7u);
    EXPECT_EQ(cells[0].rect, (platform::Rect{64, 64, 196, 270}));
    EXPECT_EQ(cells[6].rect, (platform::Rect{64 + 214 * 6, 64, 196, 270}));
    EXPECT_TRUE(cells[2].day.has_value());
    EXPECT_FALSE(cells[3].day.has_value());
    for (const auto& c : cells) EXPECT_TRUE(c.inPeriod);
}

TEST(Shelf, MonthRowsAndLeadingFollowTheFirstWeekday) {
    struct Case {
        int year, month;
        std::optional<int> firstWeekday;
        int leading, rows;
        double height;
    };
    const Case cases[] = {
        {2026, 2, 1, 0, 4, 1206},  // Feb 2026 starts on a Sunday, 28 days
        {2026, 8, 1, 6, 6, 1742},  // Aug 2026 starts on a Saturday, 31 days
        {2026, 8, 2, 5, 6, 1742},  // the same month with Monday first
        {2026, 2, 2, 6, 5, 1474},
    };
    for (const auto& c : cases) {
        const Calendar cal = utc(c.firstWeekday);
        const Shelf shelf(Recap::containing(at(c.year, c.month, 10), Recap::Period::month, PlumiLife::fresh(), {}, cal),
                          cal);
        EXPECT_EQ(shelf.leading, c.leading) << c.month << "/" << *c.firstWeekday;
        EXPECT_EQ(shelf.rows, c.rows);
        EXPECT_EQ(shelf.height(), c.height);
        const auto cells = shelf.cells();
        EXPECT_EQ(cells.front().rect, (platform::Rect{64 + 214.0 * c.leading, 94, 196, 244}));
        const int last = c.leading + static_cast<int>(cells.size()) - 1;
        EXPECT_EQ(cells.back().rect.y, 94 + 268.0 * (last / 7));
    }
}

TEST(Shelf, WeekdayLettersStartOnTheFirstWeekday) {
    EXPECT_EQ(Shelf::weekdayLetters(utc(1)), (std::vector<std::string>{"S", "M", "T", "W", "T", "F", "S"}));
    EXPECT_EQ(Shelf::weekdayLetters(utc(2)), (std::vector<std::string>{"M", "T", "W", "T", "F", "S", "S"}));
}

TEST(Shelf, ChosenRingKeepsFivePointsOnScreen) {
    struct Case {
        double scale, width, shadow, outset;
    };
    const Case cases[] = {
        {1.0, 5, 3, 2.5},
        {0.5, 5 / 0.6, 3 / 0.6, 2.5},
        {0.6, 5 / 0.6, 3 / 0.6, 15.5 - 4 / 0.6 - 3 / 0.6},
    };
    for (const auto& c : cases) {
        const auto ring = Shelf::ring(c.scale);
        EXPECT_NEAR(ring.width, c.width, 1e-9) << c.scale;
        EXPECT_NEAR(ring.shadow, c.shadow, 1e-9) << c.scale;
        EXPECT_NEAR(ring.outset, c.outset, 1e-9) << c.scale;
    }
}

// A frame that redraws only a mascot's corner clips the backdrop there and
// leaves out the dots and cubbies beyond it: inside the clip the picture must
// be exactly the backdrop drawn whole, on odd, fractional edges too.
TEST(Shelf, BackdropDrawnInAClipMatchesTheWholeBackdropThere) {
    const Shelf shelf(Recap::containing(at(2026, 8, 10), Recap::Period::month, PlumiLife::fresh(), {}, utc()), utc());
    const double scale = 0.45;
    const platform::Size size{Shelf::designWidth * scale, shelf.height() * scale};
    const platform::Rect chosen{64, 64, 196, 270};
    auto draw = [&](std::optional<platform::Rect> clip) {
        platform::Image picture = platform::Image::ofPoints(size, 2);
        platform::Canvas canvas(picture);
        if (clip) canvas.clip(platform::Path::rect(*clip));
        shelf.drawBackdrop(canvas, scale, chosen, platform::Appearance{});
        return picture;
    };
    const platform::Image whole = draw(std::nullopt);
    const platform::Rect clips[] = {
        {101.3, 57.7, 96.4, 88.2}, {0, 0, 41, 23}, {size.width - 60.5, size.height - 33.25, 60.5, 33.25}};
    for (const platform::Rect& clip : clips) {
        const platform::Image part = draw(clip);
        int differing = 0;
        // The pixels wholly inside the clip (its edge pixels are partly covered).
        for (int y = int(std::ceil(clip.y * 2)); y < int(std::floor(clip.maxY() * 2)); ++y)
            for (int x = int(std::ceil(clip.x * 2)); x < int(std::floor(clip.maxX() * 2)); ++x)
                if (!(part.pixel(x, y) == whole.pixel(x, y))) ++differing;
        EXPECT_EQ(differing, 0) << clip.x << "," << clip.y;
    }
}

namespace {

int largestChannelDifference(const platform::Pixel& a, const platform::Pixel& b) {
    return std::max(
        {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue), std::abs(a.alpha - b.alpha)});
}

}  // namespace

// The live page places a kept picture of the backdrop: it must show the
// backdrop drawn directly, at an origin that falls between pixels too, and
// a frame that redraws only a corner must show exactly what a whole frame
// shows there. It is drawn anew only when what it shows changes.
TEST(ShelfPicture, ShowsTheBackdropAndIsDrawnOnlyWhenItChanges) {
    const Shelf shelf(recapWith(Recap::Period::week, at(2026, 12, 16), {{2, 3}}), utc());
    const double scale = 0.37;
    const platform::Point origin{3.3, 7.6};
    const platform::Size size{Shelf::designWidth * scale + 10, shelf.height() * scale + 10};
    const std::optional<platform::Rect> chosen = shelf.cells()[2].rect;
    ShelfPicture picture;
    auto draw = [&](std::optional<platform::Rect> clip, bool direct, std::optional<platform::Rect> ring,
                    platform::Appearance look) {
        platform::Image image = platform::Image::ofPoints(size, 2);
        platform::Canvas canvas(image);
        if (clip) canvas.clip(platform::Path::rect(*clip));
        canvas.translate(origin.x, origin.y);
        if (direct) shelf.drawBackdrop(canvas, scale, ring, look);
        else picture.draw(canvas, shelf, scale, ring, look);
        return image;
    };
    const platform::Image direct = draw(std::nullopt, true, chosen, {});
    const platform::Image whole = draw(std::nullopt, false, chosen, {});
    int worst = 0;
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            worst = std::max(worst, largestChannelDifference(whole.pixel(x, y), direct.pixel(x, y)));
    // Layers flattened first round their antialiased edges a little differently.
    EXPECT_LE(worst, 2);

    const platform::Rect clips[] = {
        {101.3, 57.7, 96.4, 88.2}, {0, 0, 41, 23}, {size.width - 60.5, 150.25, 60.5, 33.25}};
    for (const platform::Rect& clip : clips) {
        const platform::Image part = draw(clip, false, chosen, {});
        int differing = 0;
        for (int y = int(std::ceil(clip.y * 2)); y < int(std::floor(clip.maxY() * 2)); ++y)
            for (int x = int(std::ceil(clip.x * 2)); x < int(std::floor(clip.maxX() * 2)); ++x)
                if (!(part.pixel(x, y) == whole.pixel(x, y))) ++differing;
        EXPECT_EQ(differing, 0) << clip.x << "," << clip.y;
    }
    EXPECT_EQ(picture.drawings(), 1);

    // Another chosen cubby or look is drawn anew, and shows like the direct drawing.
    const platform::Appearance dark{.scheme = platform::ColorScheme::dark};
    const std::optional<platform::Rect> other = shelf.cells()[5].rect;
    const platform::Image moved = draw(std::nullopt, false, other, dark);
    EXPECT_EQ(picture.drawings(), 2);
    const platform::Image movedDirect = draw(std::nullopt, true, other, dark);
    worst = 0;
    for (int y = 0; y < moved.height(); ++y)
        for (int x = 0; x < moved.width(); ++x)
            worst = std::max(worst, largestChannelDifference(moved.pixel(x, y), movedDirect.pixel(x, y)));
    EXPECT_LE(worst, 2);
}

// A canvas that turns cannot take the picture's pixels: it gets the backdrop drawn.
TEST(ShelfPicture, ATurnedCanvasGetsTheBackdropDrawn) {
    const Shelf shelf(recapWith(Recap::Period::week, at(2026, 12, 16), {{2, 3}}), utc());
    ShelfPicture picture;
    auto draw = [&](bool direct) {
        platform::Image image(300, 200);
        platform::Canvas canvas(image);
        canvas.translate(40, 10);
        canvas.rotate(0.1);
        if (direct) shelf.drawBackdrop(canvas, 0.15, std::nullopt, {});
        else picture.draw(canvas, shelf, 0.15, std::nullopt, {});
        return image;
    };
    const platform::Image kept = draw(false);
    const platform::Image drawn = draw(true);
    EXPECT_EQ(picture.drawings(), 0);
    EXPECT_EQ(kept.premultipliedRGBA(), drawn.premultipliedRGBA());
}
