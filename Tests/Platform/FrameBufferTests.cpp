#include <gtest/gtest.h>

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
