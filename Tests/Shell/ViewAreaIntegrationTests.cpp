// A view tree inside an ordinary GTK window: drawn at the area's size,
// input routed to the controls by id, the wheel turned into points, and a
// frame clock that runs only while something moves and the area shows.

#include "GtkTesting.hpp"
#include "Platform/Host/ViewArea.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Platform/View/Views.hpp"
#include "Platform/View/ViewResources.hpp"

using namespace plumi;
using namespace plumi::platform;
using namespace shelltest;

namespace {

ViewResources& resources() {
    static ViewResources shared(systemClock());
    return shared;
}

View box(double w, double h) { return Fill(Color::rgb(0x808080)).frame(FrameSpec{w, h}); }

// A top-level window holding the area, released with the test.
struct Holder {
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    explicit Holder(ViewArea& area) {
        gtk_container_add(GTK_CONTAINER(window), area.widget());
        gtk_widget_show(window);
    }
    ~Holder() { gtk_widget_destroy(window); }
};

void sendScroll(ViewArea& area, GdkScrollDirection direction, double dy = 0) {
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    event->scroll.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(area.widget())));
    event->scroll.direction = direction;
    event->scroll.delta_y = dy;
    event->scroll.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

}  // namespace

TEST(ViewAreaIntegration, DrawsAtItsSizeAndRoutesPointerKeysAndWheel) {
    SHELL_NEEDS_GTK();
    int taps = 0;
    std::vector<std::string> keys;
    std::vector<double> wheel;
    std::vector<Size> sizes;
    ViewArea area(
        [&] {
            return HStack({
                Button(
                    "a", [&] { ++taps; }, box(40, 40)),
                Control("b",
                        ControlActions{.onKey =
                                           [&](const KeyEvent& k) {
                                               keys.push_back("b:" + k.text);
                                               return true;
                                           },
                                       .focusable = true},
                        [](const ControlState& s) { return box(40, 40).opacity(s.focused ? 1 : 0.5); }),
            });
        },
        resources());
    area.setSize({240, 120});
    area.setKeyHandler([&](const KeyEvent& k) {
        keys.push_back("area:" + k.text);
        return k.keyval != GDK_KEY_Tab;
    });
    area.setScrollHandler([&](double, double dy) { wheel.push_back(dy); });
    area.setSizeHandler([&](Size s) { sizes.push_back(s); });
    Holder holder(area);
    ASSERT_TRUE(spinUntil([&] { return area.drawCount() > 0; }));
    ASSERT_FALSE(sizes.empty());
    EXPECT_EQ(sizes.back().width, 240);
    EXPECT_EQ(sizes.back().height, 120);
    ASSERT_NE(area.lastLayout(), nullptr);
    const Rect a = area.lastLayout()->control("a")->frame;
    const Rect b = area.lastLayout()->control("b")->frame;

    area.pointerMoved({a.midX(), a.midY()});
    EXPECT_EQ(area.interaction().hovered, "a");
    area.pointerPressed({a.midX(), a.midY()});
    EXPECT_EQ(area.interaction().pressed, "a");
    area.pointerReleased({a.midX(), a.midY()});
    EXPECT_EQ(taps, 1);
    area.pointerPressed({a.midX(), a.midY()});
    area.pointerReleased({b.midX(), b.midY()});
    EXPECT_EQ(taps, 1) << "released over another control: no tap";
    area.pointerLeft();
    EXPECT_EQ(area.interaction().hovered, "");

    // Keys: the handler while nothing has the focus, then the focused control.
    area.keyPressed(KeyEvent{.keyval = 'x', .text = "x"});
    area.keyPressed(KeyEvent{.keyval = GDK_KEY_Tab});
    EXPECT_EQ(area.interaction().focused, "a") << "Tab the handler left unused moves the focus";
    area.keyPressed(KeyEvent{.keyval = GDK_KEY_Tab});
    EXPECT_EQ(area.interaction().focused, "b");
    area.keyPressed(KeyEvent{.keyval = 'y', .text = "y"});
    EXPECT_EQ(keys, (std::vector<std::string>{"area:x", "area:", "area:", "b:y"}));

    // The wheel as the display sends it: a notch is a step, smooth scrolling scales it.
    sendScroll(area, GDK_SCROLL_DOWN);
    sendScroll(area, GDK_SCROLL_UP);
    sendScroll(area, GDK_SCROLL_SMOOTH, 0.5);
    EXPECT_EQ(wheel, (std::vector<double>{ViewArea::wheelStep, -ViewArea::wheelStep, ViewArea::wheelStep / 2}));
}

TEST(ViewAreaIntegration, TheFrameClockRunsOnlyWhileSomethingMovesAndTheAreaShows) {
    SHELL_NEEDS_GTK();
    // Moves for 0.4 s from its first frame, then rests: counted from the
    // first frame, so a slow first show still sees the motion.
    auto first = std::make_shared<std::optional<Time>>();
    ViewArea area(
        [first] {
            return EnvironmentReader([first](const Environment& env) {
                const Time t = env[frameTimeKey];
                if (!*first) *first = t;
                const Time until = **first + 0.4;
                return TimelineView({.paused = t >= until}, [until](Time now) {
                    return box(20, 20).offset(std::min(now - until, 0.0) * 100, 0);
                });
            });
        },
        resources());
    area.setSize({120, 80});
    Holder holder(area);
    // A witness that never rests, in a window of its own: while it draws
    // frames (20 are about a third of a second), the area would have drawn
    // its own had its clock run on or a frame come late.
    ViewArea witness(
        [] { return TimelineView({}, [](Time t) { return box(10, 10).rotationEffect(t.sinceReference); }); },
        resources());
    witness.setSize({40, 40});
    Holder witnessHolder(witness);
    const auto witnessDraws = [&](std::uint64_t frames) {
        const std::uint64_t from = witness.drawCount();
        return spinUntil([&] { return witness.drawCount() >= from + frames; }, 10);
    };
    ASSERT_TRUE(spinUntil([&] { return area.frameClockRunning(); }, 2));
    EXPECT_TRUE(spinUntil([&] { return !area.frameClockRunning(); }, 5)) << "still: the clock stopped";
    const std::uint64_t moved = area.drawCount();
    EXPECT_GT(moved, 3u) << "frames while it moved";
    ASSERT_TRUE(witnessDraws(20));
    EXPECT_EQ(area.drawCount(), moved) << "frames after it came to rest";
    area.invalidate();
    ASSERT_TRUE(spinUntil([&] { return area.drawCount() > moved; }, 2)) << "a change draws";
    ASSERT_TRUE(witnessDraws(20));
    EXPECT_EQ(area.drawCount(), moved + 1) << "a change draws once";

    // Something that never rests stops drawing when its window hides.
    area.setContent(
        [] { return TimelineView({}, [](Time t) { return box(20, 20).rotationEffect(t.sinceReference); }); });
    ASSERT_TRUE(spinUntil([&] { return area.frameClockRunning(); }, 2));
    gtk_widget_hide(holder.window);
    EXPECT_FALSE(area.frameClockRunning());
    const std::uint64_t hidden = area.drawCount();
    ASSERT_TRUE(witnessDraws(20));
    EXPECT_EQ(area.drawCount(), hidden);
}

TEST(ViewAreaIntegration, LeavesItsWindowWhenItGoes) {
    SHELL_NEEDS_GTK();
    auto area = std::make_unique<ViewArea>([] { return box(10, 10); }, resources());
    Holder holder(*area);
    ASSERT_TRUE(spinUntil([&] { return area->drawCount() > 0; }));
    EXPECT_EQ(gtk_bin_get_child(GTK_BIN(holder.window)), area->widget());
    area.reset();
    EXPECT_EQ(gtk_bin_get_child(GTK_BIN(holder.window)), nullptr);
    spinFor(0.1);  // the window lives on without it
}
