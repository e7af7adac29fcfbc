#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "Platform/Canvas.hpp"
#include "Platform/Host/FrameBuffer.hpp"

using namespace plumi::platform;

namespace {

// A window's surface stand-in: 60x40 points at scale 2, painted red.
Image redTarget() {
    Image target(120, 80, 2);
    Canvas canvas(target);
    canvas.paint(Color{1, 0, 0, 1});
    return target;
}

void present(const FrameBuffer& buffer, Image& target, FrameBuffer::Mode mode) {
    // A window's context at scale 2 draws in points, as the toolkit's does.
    cairo_surface_set_device_scale(target.surface(), 2, 2);
    CairoContext cr(cairo_create(target.surface()));
    buffer.present(cr.get(), mode);
    cairo_surface_flush(target.surface());
}

// A half-transparent blue square at (10, 10), 20 points wide, in points.
void blueSquare(cairo_t* cr) {
    cairo_set_source_rgba(cr, 0, 0, 1, 0.5);
    cairo_rectangle(cr, 10, 10, 20, 20);
    cairo_fill(cr);
}

}  // namespace

TEST(FrameBuffer, ReplacesOrCoversWhatTheWindowShowed) {
    FrameBuffer buffer;
    buffer.render({60, 40}, 2, blueSquare);

    Image replaced = redTarget();
    present(buffer, replaced, FrameBuffer::Mode::replace);
    // Points map to pixels at the scale; where the frame drew nothing the window is cleared.
    EXPECT_EQ(replaced.pixel(40, 40), (Pixel{0, 0, 128, 128}));
    EXPECT_EQ(replaced.pixel(10, 10), Pixel{});
    EXPECT_EQ(replaced.pixel(70, 40), Pixel{});

    Image covered = redTarget();
    present(buffer, covered, FrameBuffer::Mode::over);
    const Pixel mixed = covered.pixel(40, 40);
    EXPECT_NEAR(mixed.red, 127.5, 1);
    EXPECT_NEAR(mixed.blue, 127.5, 1);
    EXPECT_EQ(mixed.alpha, 255);
    EXPECT_EQ(covered.pixel(10, 10), (Pixel{255, 0, 0, 255}));
}

TEST(FrameBuffer, EachFrameStartsFromNothing) {
    FrameBuffer buffer;
    buffer.render({60, 40}, 2, blueSquare);
    // The next frame draws elsewhere: the old square must not linger.
    buffer.render({60, 40}, 2, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 0, 1, 0, 1);
        cairo_rectangle(cr, 40, 10, 10, 10);
        cairo_fill(cr);
    });
    Image target = redTarget();
    present(buffer, target, FrameBuffer::Mode::replace);
    EXPECT_EQ(target.pixel(40, 40), Pixel{});
    EXPECT_EQ(target.pixel(90, 30), (Pixel{0, 255, 0, 255}));
    // A new size remakes the buffer; what lies beyond a smaller frame is replaced by nothing.
    buffer.render({20, 20}, 1, [](cairo_t* cr) {
        cairo_set_source_rgba(cr, 0, 0, 1, 1);
        cairo_paint(cr);
    });
    Image small = redTarget();
    present(buffer, small, FrameBuffer::Mode::replace);
    EXPECT_EQ(small.pixel(10, 10), (Pixel{0, 0, 255, 255}));
    EXPECT_EQ(small.pixel(60, 60), Pixel{});
}

namespace {

// A window that is sent only what each frame changed, the way the toolkit
// paints an invalidated region.
void presentDamage(const FrameBuffer& buffer, Image& window) {
    cairo_surface_set_device_scale(window.surface(), window.scale(), window.scale());
    CairoContext cr(cairo_create(window.surface()));
    for (const Rect& r : buffer.damage()) cairo_rectangle(cr.get(), r.x, r.y, r.width, r.height);
    cairo_clip(cr.get());
    buffer.present(cr.get());
    cairo_surface_flush(window.surface());
}

double damagedArea(const FrameBuffer& buffer) {
    double area = 0;
    for (const Rect& r : buffer.damage()) area += r.width * r.height;
    return area;
}

}  // namespace

TEST(FrameBuffer, SendingOnlyTheDamageShowsWhatAFullRepaintShows) {
    // A still page with a dot that moves by fractions of a pixel, text that
    // changes now and then, and a frame that draws the same picture again.
    struct Frame {
        const char* name;
        double dotX;
        const char* text;
        Size size;
        double scale;
    };
    const std::vector<Frame> frames = {
        {"first", 20, "12", {300, 200}, 1},          {"dot moves", 20.4, "12", {300, 200}, 1},
        {"same picture", 20.4, "12", {300, 200}, 1}, {"text changes", 20.4, "11", {300, 200}, 1},
        {"dot jumps", 250, "11", {300, 200}, 1},     {"larger", 250, "11", {320, 200}, 1},
        {"sharper", 250, "11", {320, 200}, 2},       {"dot moves again", 120.7, "10", {320, 200}, 2},
    };
    FrameBuffer buffer;
    std::optional<Image> window;
    for (const Frame& f : frames) {
        buffer.render(f.size, f.scale, [&](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.95, 0.93, 0.9);
            cairo_paint(cr);
            for (int i = 0; i < 40; ++i) {  // the still dot grid
                cairo_arc(cr, 8 + (i % 10) * 30, 8 + (i / 10) * 40, 2, 0, 6.3);
                cairo_fill(cr);
            }
            cairo_set_source_rgba(cr, 0.2, 0.5, 0.9, 0.8);
            cairo_arc(cr, f.dotX, 100, 9.5, 0, 6.3);
            cairo_fill(cr);
            cairo_move_to(cr, 140, 180);
            cairo_set_font_size(cr, 18);
            cairo_show_text(cr, f.text);
        });
        const bool resized = !window || window->width() != int(f.size.width * f.scale) ||
                             window->height() != int(f.size.height * f.scale);
        if (resized) {
            EXPECT_EQ(damagedArea(buffer), f.size.width * f.size.height) << f.name;
            window.emplace(int(f.size.width * f.scale), int(f.size.height * f.scale), f.scale);
        } else if (std::string_view(f.name) == "same picture") {
            EXPECT_TRUE(buffer.damage().empty()) << f.name;
        } else {
            EXPECT_GT(damagedArea(buffer), 0) << f.name;
            EXPECT_LT(damagedArea(buffer), f.size.width * f.size.height / 2) << f.name;
        }
        presentDamage(buffer, *window);
        EXPECT_EQ(window->premultipliedRGBA(), buffer.picture()->premultipliedRGBA()) << f.name;
    }
}

TEST(FrameBuffer, RedrawingAreasKeepsTheRestAndSendsOnlyWhatChangedInThem) {
    // A page with two dots; the next frame redraws only around the left one.
    const auto page = [](double leftDot, double rightDot) {
        return [=](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.95, 0.93, 0.9);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0.2, 0.5, 0.9);
            cairo_arc(cr, leftDot, 50, 8, 0, 6.3);
            cairo_fill(cr);
            cairo_arc(cr, rightDot, 50, 8, 0, 6.3);
            cairo_fill(cr);
        };
    };
    FrameBuffer buffer;
    EXPECT_FALSE(buffer.redraw({200, 100}, 2, {{0, 0, 10, 10}}, page(40, 160)));  // no frame yet
    buffer.render({200, 100}, 2, page(40, 160));
    Image window(400, 200, 2);
    presentDamage(buffer, window);

    // The left dot moves by a fraction of a point; the right one would too,
    // but lies outside the area drawn anew, so it stays as it was.
    ASSERT_TRUE(buffer.redraw({200, 100}, 2, {{20.5, 30, 40, 40}}, page(43.3, 163.3)));
    EXPECT_NEAR(buffer.drawnShare(), 41.0 * 40 / (200 * 100), 0.01);  // whole pixels around the area
    ASSERT_FALSE(buffer.damage().empty());
    for (const Rect& r : buffer.damage()) {
        EXPECT_GE(r.minX(), 20) << r.x;
        EXPECT_LE(r.maxX(), 61) << r.x;
    }
    presentDamage(buffer, window);
    FrameBuffer whole;
    whole.render({200, 100}, 2, page(43.3, 160));
    EXPECT_EQ(window.premultipliedRGBA(), whole.picture()->premultipliedRGBA());
    EXPECT_EQ(buffer.picture()->premultipliedRGBA(), whole.picture()->premultipliedRGBA());

    // The same picture again: nothing to send.
    ASSERT_TRUE(buffer.redraw({200, 100}, 2, {{20.5, 30, 40, 40}}, page(43.3, 163.3)));
    EXPECT_TRUE(buffer.damage().empty());
    // Areas over most of the frame, or a frame of another size: not drawn.
    EXPECT_FALSE(buffer.redraw({200, 100}, 2, {{0, 0, 200, 80}}, page(50, 160), 0.6));
    EXPECT_FALSE(buffer.redraw({200, 120}, 2, {{20, 30, 40, 40}}, page(50, 160)));
    EXPECT_EQ(buffer.picture()->premultipliedRGBA(), whole.picture()->premultipliedRGBA());
}

TEST(FrameBuffer, AreasFarApartAreDrawnEachWithinItsOwnBounds) {
    // A mascot at the top and a ring further down move; a line of text
    // lies between them. Each is drawn in a pass of its own, whose clip
    // leaves the text out, and the frame is what a whole one shows.
    const auto page = [](double mascot, double ring, std::vector<Rect>* clips) {
        return [=](cairo_t* cr) {
            if (clips) {
                double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
                cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
                clips->push_back({x0, y0, x1 - x0, y1 - y0});
            }
            cairo_set_source_rgb(cr, 0.95, 0.93, 0.9);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0.2, 0.5, 0.9);
            cairo_arc(cr, 100, 30, 20 + mascot, 0, 6.3);
            cairo_fill(cr);
            cairo_rectangle(cr, 40, 90, 120, 10);  // the text
            cairo_fill(cr);
            cairo_set_line_width(cr, 6);
            cairo_arc(cr, 100, 160, 20, -1.57, -1.57 + ring);
            cairo_stroke(cr);
        };
    };
    FrameBuffer buffer;
    buffer.render({200, 200}, 1, page(0, 2, nullptr));
    Image window(200, 200, 1);
    presentDamage(buffer, window);
    std::vector<Rect> clips;
    ASSERT_TRUE(buffer.redraw({200, 200}, 1, {{70, 0, 60, 60}, {70, 130, 60, 60}}, page(1.5, 2.4, &clips)));
    ASSERT_EQ(clips.size(), 2u);
    for (const Rect& clip : clips) EXPECT_TRUE(clip.maxY() <= 90 || clip.minY() >= 100) << clip.y;
    presentDamage(buffer, window);
    FrameBuffer whole;
    whole.render({200, 200}, 1, page(1.5, 2.4, nullptr));
    EXPECT_EQ(window.premultipliedRGBA(), whole.picture()->premultipliedRGBA());
}

TEST(FrameBuffer, SendsTheBoundsOfThePixelsThatChangedNotTheirTiles) {
    // A still page at scale 1 where a few pixels change between two frames:
    // the damage is exactly where they differ.
    struct Case {
        const char* name;
        std::vector<Rect> changes;  // filled with blue in the second frame
        std::vector<Rect> damage;
    };
    const std::vector<Case> cases = {
        {"one pixel", {{100, 70, 1, 1}}, {{100, 70, 1, 1}}},
        {"across a tile's edge: one rectangle", {{60, 10, 10, 2}}, {{60, 10, 10, 2}}},
        {"far apart: each its own", {{5, 5, 2, 2}, {250, 150, 3, 1}}, {{5, 5, 2, 2}, {250, 150, 3, 1}}},
        {"down across a tile's edge: one rectangle", {{30, 60, 4, 8}}, {{30, 60, 4, 8}}},
        {"down across three tiles' edges: one rectangle", {{100, 60, 4, 40}}, {{100, 60, 4, 40}}},
        {"down, wider past a tile's edge: each its own",
         {{100, 40, 4, 8}, {100, 48, 10, 8}},
         {{100, 40, 4, 8}, {100, 48, 10, 8}}},
        // The frame's and the redrawn areas' edges cut tiles short (300 and
        // 150 are not whole tiles): a pixel in the first or last column of a
        // tile, whole or cut, is found all the same.
        {"the frame's first pixel", {{0, 0, 1, 1}}, {{0, 0, 1, 1}}},
        {"the frame's last pixel, in a cut tile", {{299, 199, 1, 1}}, {{299, 199, 1, 1}}},
        {"a redrawn area's last pixel, in a cut tile", {{149, 99, 1, 1}}, {{149, 99, 1, 1}}},
        {"a tile's first and last pixel: their span", {{16, 30, 1, 1}, {31, 30, 1, 1}}, {{16, 30, 16, 1}}},
        {"a tile's last column and the next one's first", {{15, 20, 2, 1}}, {{15, 20, 2, 1}}},
    };
    const auto page = [](const std::vector<Rect>& changes) {
        return [changes](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.95, 0.93, 0.9);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0, 0, 1);
            for (const Rect& r : changes) cairo_rectangle(cr, r.x, r.y, r.width, r.height);
            cairo_fill(cr);
        };
    };
    for (const Case& c : cases) {
        FrameBuffer buffer;
        buffer.render({300, 200}, 1, page({}));
        Image window(300, 200, 1);
        presentDamage(buffer, window);
        buffer.render({300, 200}, 1, page(c.changes));
        EXPECT_EQ(buffer.damage(), c.damage) << c.name;
        presentDamage(buffer, window);
        EXPECT_EQ(window.premultipliedRGBA(), buffer.picture()->premultipliedRGBA()) << c.name;
        // A redraw around the change finds the same.
        buffer.render({300, 200}, 1, page({}));
        ASSERT_TRUE(buffer.redraw({300, 200}, 1, {{0, 0, 150, 100}, {200, 100, 100, 100}}, page(c.changes)));
        EXPECT_EQ(buffer.damage(), c.damage) << c.name << ", redrawn";
    }
}

TEST(FrameBuffer, AMovingOutlineSendsAtMostTwiceThePixelsThatChanged) {
    // Shapes whose smooth edges shift a little between two frames, as a
    // breathing mascot's or a turning ring's do: the changed pixels lie
    // along slanted edges, where a tile's bounds would take in many times
    // their number.
    struct Case {
        const char* name;
        std::function<void(cairo_t*)> first, second;
    };
    const auto disc = [](double x, double y, double radius) {
        return [=](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.95, 0.93, 0.9);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0.4, 0.2, 0.7);
            cairo_arc(cr, x, y, radius, 0, 2 * M_PI);
            cairo_fill(cr);
        };
    };
    const auto arc = [](double end) {
        return [=](cairo_t* cr) {
            cairo_set_source_rgb(cr, 0.95, 0.93, 0.9);
            cairo_paint(cr);
            cairo_set_source_rgb(cr, 0.1, 0.5, 0.4);
            cairo_set_line_width(cr, 3);
            cairo_arc(cr, 150, 100, 70, -M_PI / 2, end);
            cairo_stroke(cr);
        };
    };
    const std::vector<Case> cases = {
        {"a disc moved by a pixel", disc(150, 100, 60), disc(151, 101, 60)},
        {"a disc grown by half a pixel", disc(150, 100, 60), disc(150, 100, 60.5)},
        {"a ring's arc grown", arc(1.0), arc(1.3)},
    };
    for (const Case& c : cases) {
        FrameBuffer buffer;
        buffer.render({300, 200}, 1, c.first);
        Image window(300, 200, 1);
        presentDamage(buffer, window);
        const std::vector<std::uint8_t> before = buffer.picture()->premultipliedRGBA();
        buffer.render({300, 200}, 1, c.second);
        const std::vector<std::uint8_t> after = buffer.picture()->premultipliedRGBA();
        double changed = 0;
        for (std::size_t i = 0; i < after.size(); i += 4)
            changed += !std::equal(after.begin() + std::ptrdiff_t(i), after.begin() + std::ptrdiff_t(i + 4),
                                   before.begin() + std::ptrdiff_t(i));
        ASSERT_GT(changed, 0) << c.name;
        EXPECT_LE(damagedArea(buffer), 2 * changed) << c.name;
        // The rectangles never overlap: each pixel goes once.
        const std::vector<Rect>& damage = buffer.damage();
        for (std::size_t i = 0; i < damage.size(); ++i) {
            for (std::size_t j = i + 1; j < damage.size(); ++j) {
                EXPECT_FALSE(damage[i].minX() < damage[j].maxX() && damage[j].minX() < damage[i].maxX() &&
                             damage[i].minY() < damage[j].maxY() && damage[j].minY() < damage[i].maxY())
                    << c.name << ": " << i << " and " << j;
            }
        }
        presentDamage(buffer, window);
        EXPECT_EQ(window.premultipliedRGBA(), after) << c.name;
    }
}
