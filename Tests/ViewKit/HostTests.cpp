// The GTK host under a private Xvfb server, started and stopped here.

#include <gtest/gtest.h>

#include "Support/GtkOnPrivateDisplay.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "Platform/Host/HostWindow.hpp"
#include "Platform/Host/ScreenSpace.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Platform/Host/ViewArea.hpp"
#include "ViewKitTestSupport.hpp"

// X11 last: its macros (None, Bool, Status) would clash with the headers above.
#include <gtk/gtk.h>
#include <gdk/gdkx.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#undef None
#undef Bool
#undef Status

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;

namespace {

using testsupport::pump;
using testsupport::pumpUntil;

Display* xDisplay() { return gdk_x11_display_get_xdisplay(gdk_display_get_default()); }
Window xWindow(const HostWindow& w) { return gdk_x11_window_get_xid(gtk_widget_get_window(w.widget())); }

int inputRectangles(const HostWindow& w) {
    int count = 0, ordering = 0;
    XRectangle* rects = XShapeGetRectangles(xDisplay(), xWindow(w), ShapeInput, &count, &ordering);
    if (rects) XFree(rects);
    return count;
}

View note(std::function<void()> tapped = [] {}) {
    return ZStack({
        ShapeView(ViewShape::roundedRectangle(16), Color::rgb(0xFFC94A)),
        Button("note.ok", std::move(tapped), Text("ok").padding(8)).id("note.ok"),
    });
}

}  // namespace

using HostOnXvfb = testsupport::GtkDisplaySuite;

TEST_F(HostOnXvfb, ScreensAreReportedWithTheOriginBottomLeft) {
    auto screens = currentScreens();
    ASSERT_EQ(screens.size(), 1u);
    EXPECT_EQ(screens[0].frame, (Rect{0, 0, 1280, 800}));
    EXPECT_EQ(screens[0].workArea, (Rect{0, 0, 1280, 800}));
    ScreenSpace space = currentScreenSpace();
    EXPECT_EQ(space.toDown({1064, 684, 200, 100}), (Rect{1064, 16, 200, 100}));
    EXPECT_EQ(space.toUp(space.toDown({5, 6, 7, 8})), (Rect{5, 6, 7, 8}));
}

TEST_F(HostOnXvfb, APanelShowsAtItsTopRightPlaceWithoutTakingFocus) {
    HostWindow panel(
        HostWindowOptions{.size = {200, 100}}, [] { return note(); }, sharedResources());
    Rect screen = currentScreens().front().frame;
    panel.setFrameOrigin({screen.maxX() - 200 - 16, screen.maxY() - 100 - 16});
    panel.show();
    pump(0.3);

    ASSERT_TRUE(gtk_widget_get_mapped(panel.widget()));
    int x = 0, y = 0;
    gdk_window_get_origin(gtk_widget_get_window(panel.widget()), &x, &y);
    EXPECT_EQ(x, 1064);
    EXPECT_EQ(y, 16);
    EXPECT_EQ(panel.frame(), (Rect{1064, 684, 200, 100}));
    EXPECT_GE(panel.drawCount(), 1u);
    ASSERT_NE(panel.lastLayout(), nullptr);
    EXPECT_TRUE(panel.lastLayout()->find("note.ok"));

    // Never focused: the keyboard stays where it was.
    EXPECT_FALSE(gtk_window_is_active(GTK_WINDOW(panel.widget())));
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(xDisplay(), &focus, &revert);
    EXPECT_NE(focus, xWindow(panel));
    panel.hide();
}

TEST_F(HostOnXvfb, ClickThroughLeavesNoInputArea) {
    HostWindow panel(
        HostWindowOptions{.size = {120, 80}, .clickThrough = true}, [] { return note(); }, sharedResources());
    panel.setFrameOrigin({100, 100});
    panel.show();
    pump(0.2);
    EXPECT_EQ(inputRectangles(panel), 0);  // clicks reach whatever lies below

    panel.setClickThrough(false);
    pump(0.05);
    EXPECT_GE(inputRectangles(panel), 1);

    panel.setInputRegion(Rect{0, 0, 40, 20});
    pump(0.05);
    int count = 0, ordering = 0;
    XRectangle* r = XShapeGetRectangles(xDisplay(), xWindow(panel), ShapeInput, &count, &ordering);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(r[0].width, 40);
    EXPECT_EQ(r[0].height, 20);
    XFree(r);
    panel.hide();
}

TEST_F(HostOnXvfb, TheFrameClockStopsWhenNothingMoves) {
    // Moves for 0.4 s from its first frame, then rests: counted from the first
    // frame, so a slow first show (a sanitizer build) still sees the motion.
    auto first = std::make_shared<std::optional<plumi::Time>>();
    HostWindow panel(
        HostWindowOptions{.size = {120, 80}},
        [first] {
            return EnvironmentReader([first](const Environment& env) {
                plumi::Time t = env[frameTimeKey];
                if (!*first) *first = t;
                const plumi::Time until = **first + 0.4;
                return TimelineView({.paused = t >= until}, [until](plumi::Time now) {
                    return box(20, 20).offset(std::min(now - until, 0.0) * 100, 0);
                });
            });
        },
        sharedResources());
    panel.setFrameOrigin({300, 300});
    panel.show();
    ASSERT_TRUE(pumpUntil([&] { return panel.drawCount() > 0; }, 10));
    pump(0.15);
    EXPECT_TRUE(panel.frameClockRunning());
    pump(0.6);
    std::uint64_t moving = panel.drawCount();
    EXPECT_GT(moving, 5u);  // frames while it moved
    EXPECT_FALSE(panel.frameClockRunning());

    pump(2.0);
    EXPECT_EQ(panel.drawCount(), moving);  // two seconds of stillness: no redraws

    // A model change draws once, and only once.
    panel.invalidate();
    pump(0.3);
    EXPECT_EQ(panel.drawCount(), moving + 1);
    panel.hide();
}

TEST_F(HostOnXvfb, TheFrameClockRunsWhileAnAnimationIsInFlight) {
    double target = 0;
    HostWindow panel(
        HostWindowOptions{.size = {120, 40}},
        [&target] {
            return animated<double>("slide", target, Animation::easeInOut(0.3),
                                    [](const double& x) { return box(20, 20).offset(x, 0); });
        },
        sharedResources());
    panel.setFrameOrigin({300, 400});
    panel.show();
    pump(0.3);
    EXPECT_FALSE(panel.frameClockRunning());  // still from the start
    std::uint64_t still = panel.drawCount();

    target = 80;
    panel.invalidate();
    // The change is drawn late on a loaded machine: wait for it, with a deadline.
    for (int i = 0; i < 150 && !panel.frameClockRunning(); ++i) pump(0.02);
    EXPECT_TRUE(panel.frameClockRunning());
    // Settles within its 0.3 s; the clock stops (waited for, with a deadline).
    for (int i = 0; i < 40 && panel.frameClockRunning(); ++i) pump(0.05);
    EXPECT_FALSE(panel.frameClockRunning());
    std::uint64_t moved = panel.drawCount();
    EXPECT_GT(moved, still + 2);
    pump(1.0);
    EXPECT_EQ(panel.drawCount(), moved);  // at rest: no frames
    panel.hide();
}

TEST_F(HostOnXvfb, FrameClockTicksRedrawOnlyWhatMoves) {
    // A still page with a small square turning in it, like a break screen's mascot.
    HostWindow panel(
        HostWindowOptions{.size = {320, 240}},
        [] {
            return ZStack(
                {Fill(Color::rgb(0xF4EEE2)), VStack({Text("Rest your eyes"), TimelineView({}, [](plumi::Time t) {
                                                         return box(20, 20).rotationEffect(t.sinceReference * 90);
                                                     })})});
        },
        sharedResources());
    panel.setFrameOrigin({20, 20});
    panel.show();
    ASSERT_TRUE(pumpUntil([&] { return panel.partialDrawCount() > 3; }, 10));
    EXPECT_TRUE(panel.frameClockRunning());
    EXPECT_LT(panel.lastDrawnShare(), 0.1);
    panel.hide();
}

TEST_F(HostOnXvfb, SlowFramesComeFromATimerAndAModelChangeIsSeen) {
    // Ten frames a second, as a still page with a slow pulse: the frames
    // between carry the layout on, a model change lays it out anew.
    int word = 0;
    int made = 0;
    HostWindow panel(
        HostWindowOptions{.size = {200, 120}},
        [&] {
            ++made;
            return VStack({Text("word " + std::to_string(word)).id("word"),
                           TimelineView({.minimumInterval = 0.1}, [](plumi::Time t) {
                               return box(20, 20).offset(10 * std::sin(t.sinceReference), 0);
                           })});
        },
        sharedResources());
    panel.setFrameOrigin({40, 300});
    panel.show();
    ASSERT_TRUE(pumpUntil([&] { return panel.partialDrawCount() > 3; }, 10));
    EXPECT_TRUE(panel.frameClockRunning());
    // Frames where only time passed do not ask for the view again.
    const int madeBefore = made;
    const std::uint64_t partial = panel.partialDrawCount(), laidOut = panel.layoutCount();
    ASSERT_TRUE(pumpUntil([&] { return panel.partialDrawCount() > partial + 3; }, 10));
    EXPECT_EQ(made, madeBefore);
    // Nor do they count as laid out anew: what reads the controls (a
    // popover's focus order) need not read them again.
    EXPECT_EQ(panel.layoutCount(), laidOut);

    word = 1;
    panel.invalidate();
    ASSERT_TRUE(pumpUntil([&] { return panel.lastLayout()->texts().front().text == "word 1"; }, 10));
    EXPECT_GT(panel.layoutCount(), laidOut);
    const std::uint64_t drawn = panel.drawCount();
    ASSERT_TRUE(pumpUntil([&] { return panel.drawCount() > drawn + 2; }, 10));
    EXPECT_EQ(panel.lastLayout()->texts().front().text, "word 1");
    panel.hide();
    const std::uint64_t hidden = panel.drawCount();
    pump(0.4);
    EXPECT_EQ(panel.drawCount(), hidden);
    EXPECT_FALSE(panel.frameClockRunning());
}

// Something the view reads outside it (the pointer a mascot follows) can
// bring a far timed frame forward, through the view's widget alone.
TEST_F(HostOnXvfb, ATimedFrameIsBroughtForwardWhenAsked) {
    HostWindow panel(
        HostWindowOptions{.size = {120, 60}},
        [] {
            return TimelineView({.minimumInterval = 60, .steppedFrom = plumi::Time{}},
                                [](plumi::Time t) { return box(20, 20).offset(t.sinceReference > 0 ? 10 : 0, 0); });
        },
        sharedResources());
    panel.show();
    ASSERT_TRUE(pumpUntil([&] { return panel.drawCount() > 0 && panel.frameClockRunning(); }, 10));
    const std::uint64_t drawn = panel.drawCount();
    platform::ViewHost::frameWithin(panel.viewWidget(), 0);
    // Not the minute the timeline waits for.
    EXPECT_TRUE(pumpUntil([&] { return panel.drawCount() > drawn; }, 10));
    panel.hide();
}

TEST_F(HostOnXvfb, AHiddenWindowCostsNothing) {
    HostWindow panel(
        HostWindowOptions{.size = {60, 60}},
        [] { return TimelineView({}, [](plumi::Time t) { return box(20, 20).rotationEffect(t.sinceReference); }); },
        sharedResources());
    panel.setFrameOrigin({10, 10});
    panel.show();
    ASSERT_TRUE(pumpUntil([&] { return panel.drawCount() > 3u; }, 10));
    EXPECT_TRUE(panel.frameClockRunning());
    panel.hide();
    std::uint64_t hidden = panel.drawCount();
    pump(0.5);
    EXPECT_EQ(panel.drawCount(), hidden);
    EXPECT_FALSE(panel.frameClockRunning());
}

TEST_F(HostOnXvfb, InputReachesControlsByIdAndKeysTheFocus) {
    int taps = 0;
    std::vector<std::string> keys;
    HostWindow window(
        HostWindowOptions{.size = {200, 100}, .panel = false},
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
        sharedResources());
    window.setKeyHandler([&](const KeyEvent& k) {
        keys.push_back("window:" + k.text);
        return true;
    });
    window.show();
    pump(0.3);
    ASSERT_NE(window.lastLayout(), nullptr);
    Rect a = window.lastLayout()->control("a")->frame;
    Rect b = window.lastLayout()->control("b")->frame;

    window.pointerMoved({a.midX(), a.midY()});
    EXPECT_EQ(window.interaction().hovered, "a");
    window.pointerPressed({a.midX(), a.midY()});
    EXPECT_EQ(window.interaction().pressed, "a");
    window.pointerReleased({a.midX(), a.midY()});
    EXPECT_EQ(taps, 1);
    // Released somewhere else: no tap.
    window.pointerPressed({a.midX(), a.midY()});
    window.pointerReleased({b.midX(), b.midY()});
    EXPECT_EQ(taps, 1);

    window.keyPressed(KeyEvent{.keyval = 'x', .text = "x"});
    window.pointerPressed({b.midX(), b.midY()});
    window.pointerReleased({b.midX(), b.midY()});
    EXPECT_EQ(window.interaction().focused, "b");
    window.keyPressed(KeyEvent{.keyval = 'y', .text = "y"});
    EXPECT_EQ(keys, (std::vector<std::string>{"window:x", "b:y"}));
    window.hide();
}

TEST_F(HostOnXvfb, AMovingMascotSendsOnlyItsOwnRectangle) {
    // A still page with a small mark that breathes in a corner, as a window's mascot.
    static constexpr Rect mark{40, 40, 24, 24};
    HostWindow panel(
        HostWindowOptions{.size = {400, 300}},
        [] {
            const View breathing = TimelineView({.minimumInterval = 1.0 / 30}, [](plumi::Time t) {
                return box(mark.width, mark.height).scaleEffect(1 + 0.15 * std::sin(3 * t.sinceReference));
            });
            return ZStack(
                {Fill(Color::rgb(0xF4EEE2)), VStack({Text("Rest your eyes"), Text("Look far away")}),
                 breathing.offset(mark.x, mark.y)
                     .frame(FlexFrameSpec{
                         .maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::topLeading()})});
        },
        sharedResources());
    // Every frame's damage, as it goes to the window.
    std::vector<Rect> sent;
    int partialFrames = 0;
    panel.setDrawnHandler([&] {
        if (panel.lastDrawnShare() >= 1) return;
        ++partialFrames;
        sent.insert(sent.end(), panel.lastDamage().begin(), panel.lastDamage().end());
    });
    panel.setFrameOrigin({60, 60});
    panel.show();
    ASSERT_TRUE(pumpUntil([&] { return partialFrames > 5; }, 10));
    EXPECT_TRUE(panel.frameClockRunning());
    ASSERT_FALSE(sent.empty());
    // Within the tiles the mark (and its breath) touches; nothing of the
    // still page around it.
    const double tile = FrameBuffer::tile;
    const Rect reach{0, 0, std::ceil((mark.maxX() + 4) / tile) * tile, std::ceil((mark.maxY() + 4) / tile) * tile};
    for (const Rect& r : sent) {
        EXPECT_GE(r.minX(), reach.minX()) << r;
        EXPECT_GE(r.minY(), reach.minY()) << r;
        EXPECT_LE(r.maxX(), reach.maxX()) << r;
        EXPECT_LE(r.maxY(), reach.maxY()) << r;
    }
    panel.hide();
}

namespace {

// The window's own pixels as the X server holds them, at `p` (points).
std::uint32_t pixelOnScreen(GtkWidget* widget, Point p) {
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(widget), int(p.x), int(p.y), 1, 1);
    if (!shot) return 0;
    const guchar* px = gdk_pixbuf_get_pixels(shot);
    const std::uint32_t rgb = (std::uint32_t(px[0]) << 16) | (std::uint32_t(px[1]) << 8) | px[2];
    g_object_unref(shot);
    return rgb;
}

// Paints of the toolkit's paint cycle for `widget`'s window.
struct PaintCount {
    int paints = 0;
    GdkFrameClock* clock;
    gulong handler;
    explicit PaintCount(GtkWidget* widget) : clock(gtk_widget_get_frame_clock(widget)) {
        handler = g_signal_connect(
            clock, "paint",
            G_CALLBACK(+[](GdkFrameClock*, gpointer self) { ++static_cast<PaintCount*>(self)->paints; }), this);
    }
    ~PaintCount() { g_signal_handler_disconnect(clock, handler); }
};

// A mark that slides from the left to the right of a still page for a
// second after its first frame, then stays, while the timeline goes on.
View slidingMark(std::shared_ptr<std::optional<plumi::Time>> first, Color page) {
    return ZStack({Fill(page), EnvironmentReader([first](const Environment& env) {
                       if (!*first) *first = env[frameTimeKey];
                       const plumi::Time start = **first;
                       return TimelineView({.minimumInterval = 1.0 / 20}, [start](plumi::Time now) {
                           const double along = std::clamp(now - start, 0.0, 1.0);
                           return Fill(Color::rgb(0x2050C0))
                               .frame(FrameSpec{20, 20})
                               .offset(10 + 140 * along, 20)
                               .frame(FlexFrameSpec{.maxWidth = unbounded,
                                                    .maxHeight = unbounded,
                                                    .alignment = Alignment::topLeading()});
                       });
                   })});
}

}  // namespace

namespace hosttests {

// How many of the window's pixels in `size` (from its top left) differ from
// `drawn`'s; -1 when the window cannot be read.
int pixelsUnlike(const Image& drawn, GtkWidget* widget, Size size) {
    const int width = int(size.width), height = int(size.height);
    GdkPixbuf* shot = gdk_pixbuf_get_from_window(gtk_widget_get_window(widget), 0, 0, width, height);
    if (!shot) return -1;
    const guchar* px = gdk_pixbuf_get_pixels(shot);
    const int stride = gdk_pixbuf_get_rowstride(shot), channels = gdk_pixbuf_get_n_channels(shot);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const guchar* p = px + y * stride + x * channels;
            const Pixel want = drawn.pixel(x, y);
            differing += p[0] != want.red || p[1] != want.green || p[2] != want.blue;
        }
    }
    g_object_unref(shot);
    return differing;
}

}  // namespace hosttests

TEST_F(HostOnXvfb, TimedFramesReachTheWindowWithoutAPaintCycle) {
    auto first = std::make_shared<std::optional<plumi::Time>>();
    HostWindow panel(
        HostWindowOptions{.size = {200, 80}}, [first] { return slidingMark(first, Color::rgb(0xF4EEE2)); },
        sharedResources());
    panel.setFrameOrigin({500, 40});
    panel.show();
    ASSERT_TRUE(pumpUntil([&] { return panel.partialDrawCount() > 0; }, 10));
    PaintCount count(panel.viewWidget());
    const std::uint64_t partial = panel.partialDrawCount();
    ASSERT_TRUE(pumpUntil([&] { return panel.partialDrawCount() > partial + 5; }, 10));
    // The frames went to the window by themselves.
    EXPECT_LE(count.paints, 1);
    // Once the mark rests at the right, the window shows it there, and the
    // page where it started.
    ASSERT_TRUE(pumpUntil([&] { return first->has_value() && panel.lastLayout()->time() - **first > 1.2; }, 10));
    pump(0.2);
    EXPECT_EQ(pixelOnScreen(panel.viewWidget(), {160, 30}), 0x2050C0u);
    EXPECT_EQ(pixelOnScreen(panel.viewWidget(), {20, 30}), 0xF4EEE2u);
    // Every pixel of the window is the last frame's: no trail of the mark
    // was left behind, and none of its pixels went to the wrong place.
    const auto drawn = panel.lastDrawing();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(hosttests::pixelsUnlike(*drawn, panel.viewWidget(), {200, 80}), 0);
    panel.hide();
}

// Confetti: many small pieces, each moving, close together. Their changes
// go to the window in few requests (each a damage report for a compositor),
// and the window shows the frame exactly.
TEST_F(HostOnXvfb, ManySmallChangesGoInFewCopies) {
    constexpr double step = 1.0 / 20;
    double drawnTime = 0;
    HostWindow panel(
        HostWindowOptions{.size = {400, 300}},
        [&drawnTime] {
            return ZStack(
                {Fill(Color::rgb(0xF4EEE2)), TimelineView({.minimumInterval = step}, [&drawnTime](plumi::Time t) {
                     drawnTime = t.sinceReference;
                     std::vector<View> pieces;
                     for (int i = 0; i < 48; ++i) {
                         const double fall = std::fmod(t.sinceReference * 40 + i * 7, 6);
                         const int row = i / 8;
                         pieces.push_back(Fill(Color::rgb(0xC03020))
                                              .frame(FrameSpec{5, 5})
                                              .offset(40 + (i % 8) * 9, 40 + row * 11 + fall));
                     }
                     return ZStack(Alignment::topLeading(), std::move(pieces))
                         .frame(FlexFrameSpec{
                             .maxWidth = unbounded, .maxHeight = unbounded, .alignment = Alignment::topLeading()});
                 })});
        },
        sharedResources());
    std::size_t mostDamage = 0, mostCopies = 0, steppedFrames = 0;
    // A frame that comes late on a loaded machine moves each piece several
    // steps at once: its old and new places lie apart, and joining them would
    // send more than twice the pixels that changed. The bound is on frames
    // that came a step after the one before.
    double timeBefore = -1;
    bool steppedBefore = false;
    panel.setDrawnHandler([&] {
        // (The copies of the frame before: this one is sent after.)
        if (steppedBefore) {
            mostCopies = std::max(mostCopies, panel.lastCopyCount());
            ++steppedFrames;
        }
        steppedBefore = timeBefore >= 0 && drawnTime - timeBefore <= 1.5 * step;
        timeBefore = drawnTime;
        if (panel.lastDrawnShare() >= 1) return;
        mostDamage = std::max(mostDamage, panel.lastDamage().size());
    });
    panel.setFrameOrigin({60, 400});
    panel.show();
    ASSERT_TRUE(pumpUntil([&] { return panel.partialDrawCount() > 8 && steppedFrames >= 4; }, 20));
    // The pieces changed in many places; a few requests sent them.
    EXPECT_GT(mostDamage, 8u);
    EXPECT_LE(mostCopies, 6u);
    // The window shows the last frame, pixel for pixel.
    pump(0.1);
    const auto drawn = panel.lastDrawing();
    ASSERT_TRUE(drawn);
    EXPECT_EQ(hosttests::pixelsUnlike(*drawn, panel.viewWidget(), {400, 300}), 0);
    panel.hide();
}

// A window that hears nothing back from the server while it draws (no
// input, copies that answer with no event) still has its requests answered
// now and then: the toolkit keeps what it needs to catch their errors until
// they are, and would keep every frame's for as long as the window draws.
TEST_F(HostOnXvfb, AWindowThatHearsNothingBackHasItsFramesAnsweredNowAndThen) {
    HostWindow panel(
        HostWindowOptions{.size = {120, 60}},
        [] {
            return ZStack({Fill(Color::rgb(0xF4EEE2)), TimelineView({}, [](plumi::Time t) {
                               return box(20, 20).offset(std::fmod(t.sinceReference * 60, 80), 20);
                           })});
        },
        sharedResources());
    panel.setFrameOrigin({700, 40});
    panel.show();
    ASSERT_TRUE(pumpUntil([&] { return panel.partialDrawCount() > 5; }, 10));
    const std::uint64_t start = panel.partialDrawCount();
    ASSERT_TRUE(pumpUntil([&] { return panel.partialDrawCount() > start + 10; }, 10));
    const unsigned long sent = XNextRequest(xDisplay()) - 1;
    ASSERT_TRUE(pumpUntil([&] { return panel.partialDrawCount() > start + 160; }, 30));
    EXPECT_GE(XLastKnownRequestProcessed(xDisplay()), sent);
    panel.hide();
}

TEST_F(HostOnXvfb, AnAreaThatLetsTheWindowShowThroughIsPaintedByTheToolkit) {
    // The page is see-through: the window's own background must show under
    // the moving mark, which only the toolkit's paint draws.
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, "window { background: #30A040; }", -1, nullptr);
    gtk_style_context_add_provider(gtk_widget_get_style_context(window), GTK_STYLE_PROVIDER(css),
                                   GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);
    auto first = std::make_shared<std::optional<plumi::Time>>();
    auto area = std::make_unique<ViewArea>([first] { return slidingMark(first, Color::clear()); }, sharedResources());
    area->setSize({200, 80});
    gtk_container_add(GTK_CONTAINER(window), area->widget());
    gtk_window_move(GTK_WINDOW(window), 500, 200);
    gtk_widget_show_all(window);
    ASSERT_TRUE(pumpUntil(
        [&] { return first->has_value() && area->lastLayout() && area->lastLayout()->time() - **first > 1.2; }, 10));
    pump(0.2);
    EXPECT_EQ(pixelOnScreen(area->viewWidget(), {160, 30}), 0x2050C0u);
    EXPECT_EQ(pixelOnScreen(area->viewWidget(), {20, 30}), 0x30A040u);
    gtk_container_remove(GTK_CONTAINER(window), area->widget());
    area.reset();
    gtk_widget_destroy(window);
}

// A loaded machine fires timers late. A late frame shows what is due then,
// and the next comes at the next step of the motion: no step is drawn twice,
// whether the view steps alone or beside something that moves smoothly.
TEST_F(HostOnXvfb, ALateTimerDrawsNoStepTwice) {
    constexpr double step = 1.0 / 20;
    for (const bool withSmooth : {false, true}) {
        SCOPED_TRACE(withSmooth ? "beside a smooth motion" : "stepping alone");
        // The host's clock, a little ahead of the system's after each late
        // frame: to the host, the timer of the frame after fired that late.
        ViewResources resources(systemClock());
        const Clock system = resources.clock();
        auto ahead = std::make_shared<double>(0);
        resources.setClock(Clock{.wall = [system, ahead] { return system.now() + *ahead; },
                                 .monotonic = [system, ahead] { return system.seconds() + *ahead; }});
        // The step the stepped motion was last made at, and the one each frame showed.
        auto made = std::make_shared<long>(-1);
        std::vector<long> shown;
        HostWindow panel(
            HostWindowOptions{.size = {160, 60}},
            [made, withSmooth] {
                std::vector<View> items{
                    TimelineView({.minimumInterval = step, .steppedFrom = plumi::Time{}}, [made](plumi::Time t) {
                        const long n = std::lround((t - plumi::Time{}) / step);
                        *made = n;
                        return box(20, 20).offset(double(n % 40), 0);
                    })};
                if (withSmooth)
                    items.push_back(TimelineView({.minimumInterval = step}, [](plumi::Time t) {
                        return box(10, 10).offset(20 * std::sin(t.sinceReference), 0);
                    }));
                return HStack(std::move(items));
            },
            resources);
        // Late by a third, then by two thirds of a step, in turn.
        int frames = 0;
        panel.setDrawnHandler([&] {
            shown.push_back(*made);
            *ahead += (++frames % 2 ? 1.0 : 2.0) * step / 3;
        });
        panel.show();
        ASSERT_TRUE(pumpUntil([&] { return shown.size() > 30; }, 20));
        panel.hide();
        // The first frames come with the window's showing, not a timer.
        for (std::size_t i = 3; i < shown.size(); ++i)
            EXPECT_GT(shown[i], shown[i - 1]) << "frame " << i << " showed step " << shown[i] << " again";
    }
}

// Motion at the display's rate keeps it when a frame takes a few
// milliseconds to draw, and when a slower stepped motion beside it is due
// between display frames: counted from a frame's end, the next display frame
// looked early and was let pass; a timer of its own for the stepped motion
// put a second frame into the display frame and restarted the clock out of
// step. Either way, frames came at half the rate, or in pairs.
TEST_F(HostOnXvfb, MotionAtTheDisplaysRateKeepsItsRate) {
    constexpr double displayFrame = 1.0 / 60;
    for (const bool slowDrawing : {true, false}) {
        SCOPED_TRACE(slowDrawing ? "each frame takes 4 ms" : "beside a stepped motion out of phase");
        ViewResources resources(systemClock());
        const Clock clock = resources.clock();
        std::vector<double> starts;
        HostWindow panel(
            HostWindowOptions{.size = {160, 60}},
            [slowDrawing, clock] {
                std::vector<View> items{
                    TimelineView({.minimumInterval = displayFrame}, [slowDrawing, clock](plumi::Time t) {
                        if (slowDrawing)
                            for (const double until = clock.seconds() + 0.004; clock.seconds() < until;) {
                            }
                        return box(10, 10).offset(20 * std::sin(8 * t.sinceReference), 0);
                    })};
                if (!slowDrawing)
                    items.push_back(TimelineView(
                        {.minimumInterval = 1.0 / 30, .steppedFrom = plumi::Time{0.013}},
                        [](plumi::Time t) { return box(10, 10).offset(std::fmod(t.sinceReference, 20), 0); }));
                return HStack(std::move(items));
            },
            resources);
        panel.setDrawnHandler([&] { starts.push_back(clock.seconds()); });
        panel.show();
        ASSERT_TRUE(pumpUntil([&] { return starts.size() > 60; }, 30));
        panel.hide();
        // The first frames come with the window's showing.
        int full = 0, doubled = 0, gaps = 0;
        for (std::size_t i = 4; i < starts.size(); ++i, ++gaps) {
            const double gap = starts[i] - starts[i - 1];
            full += gap < 1.5 * displayFrame;
            doubled += gap < 0.5 * displayFrame;
        }
        // A busy machine lets some display frames pass; half rate lets all.
        EXPECT_GT(full, gaps / 3) << full << " of " << gaps << " frames a display frame apart";
        EXPECT_LT(doubled, gaps / 6) << doubled << " of " << gaps << " frames came half a display frame apart";
    }
}
