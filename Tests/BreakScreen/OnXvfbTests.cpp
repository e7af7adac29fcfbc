// The break screen in real GTK windows on a private Xvfb server that the
// test starts itself; skipped when Xvfb is missing.

#include <gtest/gtest.h>

#include "Support/ViewResources.hpp"
#include "../Shell/ShellTesting.hpp"
#include "BreakScreenSupport.hpp"
#include "Support/GtkWindows.hpp"
#include "KeyboardProbe.hpp"
#include "Platform/Fonts.hpp"
#include "Platform/Host/HostWindow.hpp"
#include "Platform/Resources.hpp"
#include "Platform/Shell/GLibScheduler.hpp"
#include "Platform/View/ViewResources.hpp"

#include <gtk/gtk.h>

using namespace plumi;

namespace {

platform::ViewResources& xvfbResources() { return testsupport::sharedViewResources(); }

// Builds a key press and gives it straight to GTK's dispatcher instead of sending it through the X
// server. The handlers have run by the time this returns, so a test can check the model on the
// next line. The window must already be realized, since its GdkWindow goes into the event.
void pressKey(GtkWindow* window, guint keyval) {
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // gdk_event_free drops a reference to the event's window, so the event needs one of its own;
    // without it the free would take the widget's.
    event->key.window = GDK_WINDOW(g_object_ref(gtk_widget_get_window(GTK_WIDGET(window))));
    event->key.keyval = keyval;
    event->key.time = GDK_CURRENT_TIME;
    // An event made by hand names no device, so it gets the keyboard of the default seat.
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

// A model on the live display, its clock the world's, its delays on GLib.
struct LiveStage {
    // Declared before the controller, so it is destroyed after it: the controller is built on the
    // world's model and must go first.
    fakes::World world;
    std::unique_ptr<BreakOverlayController> controller;

    // `change` edits the settings before they are saved, and they are saved before make() builds
    // the model; an empty function leaves the defaults set here.
    explicit LiveStage(std::function<void(PlumiSettings&)> change) {
        PlumiSettings s = fakes::quickRhythm();
        s.showBreakOnAllScreens = false;
        s.enforcement = Enforcement::casual;
        if (change) change(s);
        world.saveSettings(s);
        world.saveWelcomedLife();
        AppModel& m = world.make();
        BreakOverlayController::Setup setup;
        setup.display = BreakOverlayController::liveDisplay(xvfbResources());
        setup.scheduler = std::make_shared<platform::GLibScheduler>();
        // Captures `this`, so a LiveStage must stay where it was built. Time moves only when a
        // test moves the world's clock, while delays on the GLib scheduler run in real time.
        setup.clock = [this] { return world.clock; };
        controller = std::make_unique<BreakOverlayController>(m, std::move(setup));
        // The model gets its overlay before it starts.
        m.overlay = controller.get();
        m.start(false);
    }
    AppModel& model() { return *world.model; }
    void startBreak(double duration = 20) {
        // The model and the engine get the same moment, and handle() then passes the model what
        // the engine answered.
        model().setNow(world.clock);
        model().handle(model().engine().startBreak(BreakKind::short_, duration, world.clock));
    }
};

}  // namespace

TEST(BreakScreenOnXvfb, FullScreenOnThePointersScreenAndEscSkips) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    LiveStage s(nullptr);
    s.startBreak();
    ASSERT_EQ(s.controller->windows().size(), 1u);
    ASSERT_TRUE(shelltest::spinUntil([] { return testsupport::mappedWindowWithRole("break-screen") != nullptr; }));
    GtkWindow* window = testsupport::mappedWindowWithRole("break-screen");
    EXPECT_EQ(testsupport::mappedWindowWithRole("break-screen-other"), nullptr);
    // A window can be mapped before it has its full-screen size, so the size is waited for, not
    // read once.
    ASSERT_TRUE(shelltest::spinUntil([&] {
        GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
        return gdk && gdk_window_get_width(gdk) == 1280 && gdk_window_get_height(gdk) == 800;
    }));
    int x = -1, y = -1;
    gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window)), &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    const platform::Screen screen = platform::currentScreens().front();
    EXPECT_EQ(s.controller->windows()[0]->frame(), screen.frame);

    // The first Esc only shows the hint and the second one skips.
    pressKey(window, GDK_KEY_Escape);
    EXPECT_EQ(s.model().breakHint(), "Press Esc once more to skip");
    // The world's clock stands still by itself; this step puts one second between the two presses.
    s.world.clock = s.world.clock + 1;
    pressKey(window, GDK_KEY_Escape);
    EXPECT_FALSE(s.world.onBreak());
    EXPECT_EQ(s.model().history().added().back().outcome, BreakOutcome::skipped);
    // The window leaves 0.37 s after the exit began.
    EXPECT_TRUE(shelltest::spinUntil([] { return testsupport::mappedWindowWithRole("break-screen") == nullptr; }, 3));
}

TEST(BreakScreenOnXvfb, ReturnEndsABreakWaitingToBeEndedAndTheLogRecordsTheBuild) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    // With this setting a break that has run its time stays up until a key ends it, so the test
    // presses Return before the end, after it, and once more on the celebration.
    LiveStage s([](PlumiSettings& p) { p.holdUntilEndPressed = true; });
    s.startBreak(20);
    ASSERT_TRUE(shelltest::spinUntil([] { return testsupport::mappedWindowWithRole("break-screen") != nullptr; }));
    GtkWindow* window = testsupport::mappedWindowWithRole("break-screen");
    pressKey(window, GDK_KEY_Return);  // too early: swallowed, nothing happens
    EXPECT_TRUE(s.world.onBreak());
    pressKey(window, GDK_KEY_a);
    EXPECT_TRUE(s.world.onBreak());
    // The visibility check 1.5 s after the build.
    ASSERT_TRUE(shelltest::waitForFile(s.world.file("overlay.log"), 0) ||
                shelltest::spinUntil([&] { return std::filesystem::exists(s.world.file("overlay.log")); }, 4));
    const std::string log = fakes::readFile(s.world.file("overlay.log"));
    EXPECT_NE(log.find(" break on 1 of 1 screens, pointer on "), std::string::npos) << log;
    EXPECT_NE(log.find(" 0,0 1280x800 alpha 1.0 showing\n"), std::string::npos) << log;

    // One second past the 20 s break: its time is over, yet it must still be on.
    s.world.tick(21);
    ASSERT_TRUE(s.world.onBreak());
    // The keypad's Enter has a keyval of its own, so this press also shows that it counts as
    // Return.
    pressKey(window, GDK_KEY_KP_Enter);
    EXPECT_FALSE(s.world.onBreak());
    EXPECT_EQ(s.model().history().added().back().outcome, BreakOutcome::completed);
    ASSERT_TRUE(s.model().breakScreen().has_value());
    EXPECT_TRUE(std::holds_alternative<breakscreen::Celebrating>(*s.model().breakScreen()));
    // The celebration is still on the same window; Return closes it.
    pressKey(window, GDK_KEY_Return);
    // The model lets go of the break screen within the key press; the window goes later, hence the
    // wait below.
    EXPECT_FALSE(s.model().breakScreen().has_value());
    EXPECT_TRUE(shelltest::spinUntil([] { return testsupport::mappedWindowWithRole("break-screen") == nullptr; }, 3));
}

namespace {

// As another app sees it: it cannot take the keyboard while a grab holds it.
bool keyboardGrabbed() {
    // Sends out the requests GDK still buffers, so that a grab or release already asked for is on
    // its way before the probe tries the keyboard.
    gdk_display_flush(gdk_display_get_default());
    return !breaktest::keyboardFreeForOthers(shelltest::Session::shared().display());
}

}  // namespace

TEST(BreakScreenOnXvfb, HoldsTheKeyboardWhileTheBreakRunsAndLetsGoAtTheEnd) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    // The keyboard must be free at first, or a grab seen later would prove nothing about the
    // break.
    EXPECT_FALSE(keyboardGrabbed());
    LiveStage s(nullptr);
    s.startBreak();
    ASSERT_TRUE(shelltest::spinUntil([] { return testsupport::mappedWindowWithRole("break-screen") != nullptr; }));
    EXPECT_TRUE(shelltest::spinUntil([] { return keyboardGrabbed(); }, 3))
        << "the break screen did not take the keyboard";
    GtkWindow* window = testsupport::mappedWindowWithRole("break-screen");
    pressKey(window, GDK_KEY_Escape);
    s.world.clock = s.world.clock + 1;
    pressKey(window, GDK_KEY_Escape);
    EXPECT_FALSE(s.world.onBreak());
    EXPECT_TRUE(shelltest::spinUntil([] { return testsupport::mappedWindowWithRole("break-screen") == nullptr; }, 3));
    // Read once, without waiting: the keyboard must be free by the time the window is gone.
    EXPECT_FALSE(keyboardGrabbed()) << "the keyboard stayed held";
}

namespace {

// The window's pixels in a band across the screen (the footer's lines), as
// the X server shows them.
std::vector<guchar> band(GtkWindow* window, int y, int height) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    GdkPixbuf* pixbuf = gdk_pixbuf_get_from_window(gdk, 0, y, gdk_window_get_width(gdk), height);
    // A failed capture gives an empty vector. Two of those would compare equal, so the test first
    // asserts that its reference band is not empty.
    if (!pixbuf) return {};
    const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
    // The pixels belong to the pixbuf, so they are copied before it is released.
    std::vector<guchar> copy(pixels, pixels + gdk_pixbuf_get_byte_length(pixbuf));
    g_object_unref(pixbuf);
    return copy;
}

}  // namespace

// Compares the footer's pixels across a tick of the clock, where they must stay the same, and
// across a key press that changes the model, where they must differ.
TEST(BreakScreenOnXvfb, WhatTheModelChangesShowsWhileItsClockTicksByUnseen) {
    SHELL_NEEDS_DISPLAY();
    ASSERT_TRUE(platform::startWindowing());
    LiveStage s(nullptr);
    s.startBreak(60);
    ASSERT_TRUE(shelltest::spinUntil([] { return testsupport::mappedWindowWithRole("break-screen") != nullptr; }));
    GtkWindow* window = testsupport::mappedWindowWithRole("break-screen");
    // Past the entrance, with the clock ticking as the app's does.
    for (int i = 0; i < 3; ++i) {
        // The tick moves the world's clock; the spin then gives the window real time to draw.
        s.world.tick();
        shelltest::spinFor(0.3);
    }
    // On the 800 pixel high screen the band covers rows 680 to 799.
    const int footerTop = 800 - 120;
    const std::vector<guchar> before = band(window, footerTop, 120);
    ASSERT_FALSE(before.empty());
    s.world.tick();
    shelltest::spinFor(0.5);
    // This has to hold before Esc is pressed, or the difference awaited at the end could come from
    // the clock alone and not from the hint.
    ASSERT_EQ(band(window, footerTop, 120), before) << "the footer holds still between changes";
    pressKey(window, GDK_KEY_Escape);
    ASSERT_EQ(s.model().breakHint(), "Press Esc once more to skip");
    // The hint takes the footer's place on the window.
    EXPECT_TRUE(shelltest::spinUntil([&] { return band(window, footerTop, 120) != before; }, 3));
}
