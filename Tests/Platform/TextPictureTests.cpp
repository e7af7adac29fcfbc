// Texts placed from kept pictures must show exactly what setting their
// glyphs shows, and a live window redrawing parts of a frame through them
// must end with the whole frame's pixels.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Host/FrameDrawing.hpp"
#include "Platform/TextPictures.hpp"
#include "Platform/Typesetter.hpp"
#include "Platform/View/Views.hpp"
#include "PlatformTesting.hpp"

using namespace plumi::platform;
using plumi::Time;

namespace {

class TextPicture : public plumi::platform::testing::TypesettingTest {};

}  // namespace

namespace {

// The largest difference of any channel of any pixel (premultiplied, as
// stored), of the pixels `counts` takes (all when none is given).
int largestPixelDifference(const Image& a, const Image& b, const std::function<bool(int x, int y)>& counts = nullptr) {
    const std::vector<std::uint8_t> p = a.premultipliedRGBA(), q = b.premultipliedRGBA();
    if (p.size() != q.size()) return 256;
    int worst = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const int pixel = static_cast<int>(i / 4);
        if (counts && !counts(pixel % a.width(), pixel / a.width())) continue;
        worst = std::max(worst, std::abs(int(p[i]) - int(q[i])));
    }
    return worst;
}

struct PictureCase {
    const char* name;
    Point origin;
    double scale = 1;
    std::optional<Rect> clip;  // canvas points, as a partial redraw clips
    Color color = Color::rgb(0x202830);
    bool wrapped = false;
    bool runs = false;     // a large display face with a run in its own colour
    bool rounded = false;  // the clip has round corners, as a card's
    double turn = 0;       // radians the canvas is rotated by
    bool placed = true;    // whether the text is drawn through a picture
};

}  // namespace

// Each case draws the text three times (through a passing picture, drawing
// the kept one, placing it) over a painted ground: every time gives exactly
// the same pixels, so a partial redraw matches a whole one. Against glyphs
// set straight onto the ground they may differ by one level where
// neighbouring glyphs share a pixel: set straight, the second glyph blends
// over the ground the first already blended into, and 8-bit rounding of the
// two steps differs from blending the picture once. A clip of any shape
// cuts the placed picture as it cuts the glyphs. Where no picture can be
// placed (a turned canvas) the glyphs are set straight, exactly as
// drawDirectly does.
TEST_F(TextPicture, ShowsTheSamePixelsAsSettingTheGlyphs) {
    const PictureCase cases[] = {
        {.name = "whole-pixel origin", .origin = {6, 4}},
        {.name = "fractional origin", .origin = {6.3, 4.71}},
        {.name = "doubled pixels", .origin = {6.25, 4.6}, .scale = 2},
        {.name = "one and a half", .origin = {5.1, 3.35}, .scale = 1.5},
        {.name = "clip through the text", .origin = {6.3, 4.5}, .scale = 2, .clip = Rect{30, 8, 40, 40}},
        {.name = "clip through pixels", .origin = {6.3, 4.5}, .clip = Rect{30.4, 8.7, 40.2, 40}},
        {.name = "rounded clip", .origin = {6.3, 4.5}, .scale = 2, .clip = Rect{2.5, 1.5, 90, 22}, .rounded = true},
        {.name = "colour with alpha", .origin = {6.6, 4.2}, .scale = 2, .color = Color{0.8, 0.1, 0.3, 0.55}},
        {.name = "wrapped lines", .origin = {3.5, 2.25}, .scale = 2, .wrapped = true},
        {.name = "display face and coloured run", .origin = {4.4, 3.3}, .scale = 1.5, .runs = true},
        {.name = "turned canvas", .origin = {8, 6}, .turn = 0.2, .placed = false},
    };
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        TextStyle style;
        style.font = Font{bodyFamily, 15, 400, {{"wght", 560}}};
        style.color = c.color;
        if (c.runs) style.font = Font{displayFamily, 44, 400, {{"wght", 800}, {"opsz", 44}, {"wdth", 85}}};
        const TextLayout layout = c.wrapped ? typesetter->layout("Stand up, stretch and look out of the window", style,
                                                                 TextWrap{.width = 120})
                                  : c.runs  ? typesetter->layout(
                                                  std::vector<TextRun>{{"12", std::nullopt, std::nullopt},
                                                                       {":34", std::nullopt, Color{0.9, 0.1, 0.1, 0.7}}},
                                                  style)
                                           : typesetter->layout("Rest your eyes", style);
        if (c.wrapped) {
            EXPECT_GE(layout.lineCount(), 3);
        }
        const Color groundColor{0.95, 0.9, 0.7, 0.8};
        const auto draw = [&](bool direct, bool withText) {
            Image image = Image::ofPoints({160, 90}, c.scale);
            Canvas canvas(image);
            // A ground the text blends over, as a partial redraw's last frame.
            canvas.fill(Path::rect({0, 0, 160, 90}), groundColor);
            if (c.clip) canvas.clip(c.rounded ? Path::roundedRect(*c.clip, 8) : Path::rect(*c.clip));
            canvas.rotate(c.turn);
            if (!withText) return image;
            if (direct) layout.drawDirectly(canvas, c.origin);
            else layout.draw(canvas, c.origin);
            return image;
        };
        const Image direct = draw(true, true);
        ASSERT_GT(largestPixelDifference(direct, draw(true, false)), 80) << "the text shows";
        const int before = textPictureDrawings();
        const Image first = draw(false, true);
        if (!c.clip) {
            EXPECT_LE(largestPixelDifference(first, direct), c.placed ? 1 : 0);
        } else {
            // Where the clip's edge cuts a pixel, the placed picture is cut
            // by the edge's share of the pixel, while glyphs set straight may
            // take the pixel whole. Elsewhere they agree to a few levels:
            // under a clip that is no set of whole pixels, cairo blends
            // glyphs set straight through a mask of its own, rounding each
            // step. Nothing shows outside the clip.
            const Rect clip{c.clip->x * c.scale, c.clip->y * c.scale, c.clip->width * c.scale,
                            c.clip->height * c.scale};
            const double corner = c.rounded ? 8 * c.scale : 0;
            const auto inside = [&](int x, int y) {
                const bool inBox = x >= clip.x && x + 1 <= clip.maxX() && y >= clip.y && y + 1 <= clip.maxY();
                const bool offCorners = (x >= clip.x + corner && x + 1 <= clip.maxX() - corner) ||
                                        (y >= clip.y + corner && y + 1 <= clip.maxY() - corner);
                return inBox && offCorners;
            };
            const auto outside = [&](int x, int y) {
                return x + 1 <= clip.x || x >= clip.maxX() || y + 1 <= clip.y || y >= clip.maxY();
            };
            EXPECT_LE(largestPixelDifference(first, direct, inside), 6);
            EXPECT_EQ(largestPixelDifference(first, draw(true, false), outside), 0);
        }
        for (int time = 2; time <= 3; ++time) {
            EXPECT_EQ(largestPixelDifference(draw(false, true), first), 0) << "drawing " << time;
        }
        EXPECT_EQ(textPictureDrawings() - before, c.placed ? 1 : 0);
        // Nothing the text draws is cut: the box around its ink holds every
        // pixel it changes.
        const Image ground = draw(true, false);
        const Rect ink = layout.inkBounds().offsetBy(c.origin.x, c.origin.y);
        int outside = 0;
        for (int y = 0; y < direct.height(); ++y)
            for (int x = 0; x < direct.width(); ++x) {
                const bool within = x + 1 > ink.x * c.scale && x < ink.maxX() * c.scale && y + 1 > ink.y * c.scale &&
                                    y < ink.maxY() * c.scale;
                if (!within && !(direct.pixel(x, y) == ground.pixel(x, y))) ++outside;
            }
        if (c.turn == 0) {
            EXPECT_EQ(outside, 0);
        }
    }
}

// A picture belongs to one text at one placement: whole pixels further is the
// same picture; a fraction of a pixel, another pixel scale or another text
// (even one set alike) is not.
TEST_F(TextPicture, KeptPerTextAndPlacement) {
    TextStyle style;
    style.font = Font{bodyFamily, 13};
    const TextLayout text = typesetter->layout("Breathe", style);
    const TextLayout twin = typesetter->layout("Breathe", style);
    const auto draw = [](const TextLayout& layout, Point origin, double scale) {
        Image image = Image::ofPoints({80, 40}, scale);
        Canvas canvas(image);
        layout.draw(canvas, origin);
    };
    const int before = textPictureDrawings();
    draw(text, {2, 3}, 1);
    draw(text, {12, 13}, 1);
    EXPECT_EQ(textPictureDrawings() - before, 1);
    draw(text, {30, 3}, 1);
    EXPECT_EQ(textPictureDrawings() - before, 1);
    draw(text, {2.5, 3}, 1);  // the first time at this fraction: nothing kept
    draw(twin, {2, 3}, 1);
    draw(text, {2, 3}, 2);
    EXPECT_EQ(textPictureDrawings() - before, 1);
    draw(text, {2.5, 3}, 1);
    draw(twin, {2, 3}, 1);
    draw(text, {2, 3}, 2);
    EXPECT_EQ(textPictureDrawings() - before, 4);
}

TEST_F(TextPicture, GoWithTheirText) {
    TextStyle style;
    style.font = Font{bodyFamily, 13};
    const auto draw = [](const TextLayout& layout, Point origin) {
        Image image = Image::ofPoints({80, 40}, 1);
        Canvas canvas(image);
        layout.draw(canvas, origin);
    };
    const std::size_t before = keptTextPictures();
    const TextLayout stays = typesetter->layout("Stays", style);
    draw(stays, {2, 3});
    {
        auto goes = std::make_optional(typesetter->layout("Goes", style));
        for (const Point at : {Point{2, 3}, Point{2, 3}, Point{2.5, 3}, Point{2.5, 3}}) draw(*goes, at);
        // Moved, the text keeps its pictures: the new holder draws from them.
        const int drawings = textPictureDrawings();
        TextLayout moved = std::move(*goes);
        goes.reset();
        draw(moved, {2, 3});
        EXPECT_EQ(textPictureDrawings(), drawings);
        EXPECT_EQ(keptTextPictures() - before, 3u);
    }
    // Its two placements are let go of with it; the other text's stays.
    EXPECT_EQ(keptTextPictures() - before, 1u);
}

namespace {

constexpr Size liveWindow{300, 200};
const Time liveStart{900000000};

// Words over which a dot slides, and a label beside its path; in a card, all
// of it is clipped to round corners whose edges cut through pixels.
View wordsUnderASlidingDot(bool inCard) {
    View dot = TimelineView(TimelineDetails{}, [](Time t) {
        return ShapeView(ViewShape::roundedRectangle(5), Color::rgb(0x3C8D5A))
            .frame(FrameSpec{24, 24})
            .offset(60 * std::sin(2 * (t - liveStart)), 0)
            .shadow(ShadowSpec{.radius = 6, .y = 3});
    });
    View words = Text("Roll your shoulders back, let your hands rest and breathe out slowly before the next task")
                     .foregroundColor(Color{0.1, 0.15, 0.2, 0.9})
                     .frame(FrameSpec{220, std::nullopt});
    View page = ZStack({Fill(Color::rgb(0xF4EEE2)), VStack({Text("Now").foregroundColor(Color::rgb(0xA03020)),
                                                            ZStack({std::move(words), std::move(dot)})})});
    if (!inCard) return page;
    return std::move(page).clipShape(ViewShape::roundedRectangle(18)).padding(3.3);
}

// A whole frame drawn on a thread of its own, where no picture is kept yet.
Image wholeFrameSetDirectly(const View& view, Time at) {
    std::optional<Image> out;
    std::thread([&] {
        ViewResources resources(standingClock(at));
        ViewStateStore state;
        FrameBuffer buffer;
        drawViewFrame(buffer, nullptr, view, liveWindow, 2, at, Environment{}, state, resources);
        out = buffer.picture();
    }).join();
    return std::move(*out);
}

}  // namespace

// A live window redraws only around the sliding dot, placing the texts there
// from their kept pictures: each frame must be exactly the whole frame drawn
// afresh.
TEST_F(TextPicture, APartialFrameOverTextsIsTheWholeFrame) {
    for (const bool inCard : {false, true}) {
        SCOPED_TRACE(inCard ? "in a card" : "on the page");
        const View view = wordsUnderASlidingDot(inCard);
        ViewResources resources(plumi::standingClock());
        ViewStateStore state;
        FrameBuffer buffer;
        std::unique_ptr<ViewLayout> last;
        const int before = textPictureDrawings();
        int partial = 0;
        for (const double s : {0.0, 0.1, 0.25, 0.4, 0.55, 0.9}) {
            SCOPED_TRACE("frame at " + std::to_string(s) + " s");
            BufferedFrame frame = last ? drawViewFrameAfter(
                                             buffer, std::move(last), [&] { return view; }, liveWindow, 2,
                                             liveStart + s, Environment{}, state, resources)
                                       : drawViewFrame(buffer, nullptr, view, liveWindow, 2, liveStart + s,
                                                       Environment{}, state, resources);
            last = std::move(frame.layout);
            if (frame.partial) ++partial;
            ASSERT_EQ(largestPixelDifference(*buffer.picture(), wholeFrameSetDirectly(view, liveStart + s)), 0);
        }
        EXPECT_GE(partial, 4);
        // The words the dot passes over were placed from a picture.
        EXPECT_GT(textPictureDrawings(), before);
    }
}
