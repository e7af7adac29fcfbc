#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <vector>

#include "DesignTestSupport.hpp"
#include "Platform/Handles.hpp"
#include "Platform/View/ViewLayout.hpp"
#include "Tamboro/UI/Design/Role.hpp"
#include "Tamboro/UI/Design/Sticker.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::design::testing;

namespace {

StickerBackground card() {
    StickerSurface s{Surface::paper, Radius::card, Lift::raised, true, Role::shadow(), false};
    StickerBackground background = s.background(2);
    background.keyline = true;
    return background;
}

int largestDifference(const Image& a, const Image& b) {
    int worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Pixel p = a.pixel(x, y), q = b.pixel(x, y);
            worst = std::max({worst, std::abs(p.red - q.red), std::abs(p.green - q.green), std::abs(p.blue - q.blue),
                              std::abs(p.alpha - q.alpha)});
        }
    return worst;
}

}  // namespace

// A mascot moving over a card redraws small parts of it: the kept picture
// must show what drawing the layers shows, and a part redrawn over a whole
// frame must leave exactly the whole frame's pixels, at origins between
// pixels and on doubled screens, in either look.
TEST(StickerPicture, PartsOfAFrameShowTheWholeFrame) {
    const StickerBackground sticker = card();
    const Size size{180.5, 120.25};
    const Size canvasSize{200, 140};
    for (const platform::Appearance& look : {light, dark}) {
        for (const double scale : {1.0, 2.0}) {
            for (const Point origin : {Point{6, 5}, Point{5.3, 4.6}}) {
                auto draw = [&](std::optional<Rect> clip, bool direct) {
                    Image image = Image::ofPoints(canvasSize, scale);
                    Canvas canvas(image);
                    if (clip) canvas.clip(Path::rect(*clip));
                    canvas.translate(origin.x, origin.y);
                    if (direct) sticker.drawDirectly(canvas, size, look, false);
                    else sticker.draw(canvas, size, look, false);
                    return image;
                };
                const Image whole = draw(std::nullopt, false);
                EXPECT_LE(largestDifference(whole, draw(std::nullopt, true)), 2) << scale << " " << origin.x;
                for (const Rect clip :
                     {Rect{40.3, 30.7, 35.4, 28.2}, Rect{0, 0, 30, 20}, Rect{150.5, 100.25, 49.5, 39.75}}) {
                    const Image part = draw(clip, false);
                    int differing = 0;
                    for (int y = int(std::ceil(clip.y * scale)); y < int(std::floor(clip.maxY() * scale)); ++y)
                        for (int x = int(std::ceil(clip.x * scale)); x < int(std::floor(clip.maxX() * scale)); ++x)
                            if (!(part.pixel(x, y) == whole.pixel(x, y))) ++differing;
                    EXPECT_EQ(differing, 0) << scale << " " << origin.x << " " << clip.x;
                }
            }
        }
    }
}

// A window's surface on a doubled screen carries its own scale: the picture
// is drawn at its pixels, not at half of them and stretched.
TEST(StickerPicture, ASurfaceWithItsOwnScaleGetsItsPixels) {
    const StickerBackground sticker = card();
    auto draw = [&](bool direct) {
        CairoSurface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 300, 240));
        cairo_surface_set_device_scale(surface.get(), 2, 2);
        CairoContext cr(cairo_create(surface.get()));
        Canvas canvas(cr.get());
        canvas.translate(7.25, 3.5);
        if (direct) sticker.drawDirectly(canvas, {120, 90}, dark, false);
        else sticker.draw(canvas, {120, 90}, dark, false);
        cairo_surface_flush(surface.get());
        const unsigned char* data = cairo_image_surface_get_data(surface.get());
        return std::vector<unsigned char>(data, data + cairo_image_surface_get_stride(surface.get()) * 240);
    };
    const std::vector<unsigned char> kept = draw(false), drawn = draw(true);
    int worst = 0;
    for (std::size_t i = 0; i < kept.size(); ++i) worst = std::max(worst, std::abs(int(kept[i]) - int(drawn[i])));
    EXPECT_LE(worst, 2);
}

// The picture is drawn anew only when what it shows or where its pixels fall
// changes; a few are kept, so going back to one does not draw it again.
TEST(StickerPicture, DrawnAnewOnlyWhenItChanges) {
    const StickerBackground sticker = card();
    StickerBackground other = sticker;
    other.line = 3;
    const int before = StickerBackground::pictureDrawings();
    auto draw = [&](const StickerBackground& s, Size size, const platform::Appearance& look, double dx, double scale) {
        Image image = Image::ofPoints({200, 150}, scale);
        Canvas canvas(image);
        canvas.translate(dx, 4);
        s.draw(canvas, size, look, false);
    };
    const Size size{150, 100};
    draw(sticker, size, light, 4, 1);
    draw(sticker, size, light, 4, 1);
    draw(sticker, size, light, 14, 1);  // whole pixels further: the same picture
    EXPECT_EQ(StickerBackground::pictureDrawings() - before, 1);
    struct Change {
        const char* what;
        std::function<void()> draw;
    };
    const Change changes[] = {
        {"size",
         [&] {
             draw(sticker, {150, 101}, light, 4, 1);
         }},
        {"look", [&] { draw(sticker, size, dark, 4, 1); }},
        {"line", [&] { draw(other, size, light, 4, 1); }},
        {"fraction of a pixel", [&] { draw(sticker, size, light, 4.5, 1); }},
        {"pixel scale", [&] { draw(sticker, size, light, 4, 2); }},
    };
    int expected = 1;
    for (const Change& change : changes) {
        change.draw();
        EXPECT_EQ(StickerBackground::pictureDrawings() - before, ++expected) << change.what;
    }
    draw(sticker, size, light, 4, 1);
    draw(sticker, size, dark, 4, 1);
    EXPECT_EQ(StickerBackground::pictureDrawings() - before, expected);
    // Once forgotten, a picture is drawn again the next time.
    StickerBackground::forgetPictures();
    draw(sticker, size, light, 4, 1);
    EXPECT_EQ(StickerBackground::pictureDrawings() - before, ++expected);

    // A turned canvas gets the layers drawn.
    Image image(200, 150);
    Canvas canvas(image);
    canvas.rotate(0.1);
    sticker.draw(canvas, size, light, false);
    EXPECT_EQ(StickerBackground::pictureDrawings() - before, expected);
}

// A window keeps a turned sticker (a tilted tag) as a picture once it stays
// put from one frame to the next: it shows what a still draws layer on
// layer, a change of colour, size or look draws it anew, going back to what
// was kept does not, and one that moves between frames is traced.
TEST(StickerPicture, ATurnedStickerInAWindowIsKeptOnceItStays) {
    StickerBackground tag;
    tag.fill = platform::ViewColor(Color::rgb(0xC9F25C));
    tag.ink = Role::line();
    tag.radius = 8;
    tag.lift = 3;
    tag.shadow = Role::shadow();
    StickerBackground other = tag;
    other.fill = platform::ViewColor(Color::rgb(0x5CA8F2));
    auto tilted = [](const StickerBackground& s, double width) {
        return s.view().frame(FrameSpec{width, 28}).rotationEffect(-2).frame(FrameSpec{160, 80});
    };
    const Size size{160, 80};
    const Time time{800000000};
    // Frames of one window's layout, each moved right by its amount.
    auto frames = [&](const View& view, ColorScheme look, double scale, std::initializer_list<double> moves) {
        const Environment env = rootEnvironment(scheme(look), time, scale);
        ViewLayout layout(view, size, time, resources(), env);
        std::vector<Image> out;
        for (const double dx : moves) {
            Image image = Image::ofPoints(size, scale);
            Canvas canvas(image);
            canvas.translate(dx, 0);
            layout.draw(canvas);
            resources().endFrame();
            out.push_back(std::move(image));
        }
        return out;
    };
    const FixedClock clock{.now = time, .start = Time{0}};
    struct Case {
        const char* what;
        StickerBackground sticker;
        double width;
        ColorScheme scheme;
        std::uint32_t centre;
    };
    const Case cases[] = {
        {"first", tag, 120, ColorScheme::light, 0xC9F25C},
        {"colour", other, 120, ColorScheme::light, 0x5CA8F2},
        {"size", tag, 100, ColorScheme::light, 0xC9F25C},
        {"look", tag, 120, ColorScheme::dark, 0xC9F25C},
    };
    for (const double scale : {1.0, 2.0}) {
        StickerBackground::forgetPictures();
        const int before = StickerBackground::pictureDrawings();
        int expected = 0;
        for (const Case& c : cases) {
            const View view = tilted(c.sticker, c.width);
            const Image still = draw(view, size, scheme(c.scheme).with(fixedClockKey, std::optional(clock)), time,
                                     scale);
            const std::vector<Image> live = frames(view, c.scheme, scale, {0, 0});
            EXPECT_EQ(StickerBackground::pictureDrawings() - before, ++expected) << c.what << " " << scale;
            for (const Image& frame : live) {
                // Within rounding of the layers drawn anew, so nothing kept is stale.
                EXPECT_LE(largestDifference(frame, still), 2) << c.what << " " << scale;
                EXPECT_EQ(pixelHex(frame, 80 * scale, 40 * scale), c.centre) << c.what << " " << scale;
            }
        }
        frames(tilted(tag, 120), ColorScheme::light, scale, {0, 0});
        EXPECT_EQ(StickerBackground::pictureDrawings() - before, expected) << scale;
        frames(tilted(tag, 120), ColorScheme::light, scale, {0.3, 0.1, 0.3});
        EXPECT_EQ(StickerBackground::pictureDrawings() - before, expected) << scale;
        frames(tilted(tag, 120), ColorScheme::light, scale, {0.3, 0.3});
        EXPECT_EQ(StickerBackground::pictureDrawings() - before, ++expected) << scale;
    }
}
