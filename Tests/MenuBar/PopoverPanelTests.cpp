/*
 * Drives the real GTK popover window from the outside. Each test makes one with makePopoverWindow,
 * shows it with a content callback and an anchor point, then runs the main loop through spinUntil
 * until GTK has caught up. Windows are found by their GTK role among the visible toplevels, so a
 * test needs no handle from the popover itself. Pointer input is built as GdkEvents and handed
 * straight to gtk_main_do_event, whose handlers run before it returns, so a test can check their
 * effects on the next line.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "../Shell/GtkTesting.hpp"
#include "MenuTesting.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Platform/Host/HostWindow.hpp"
#include "Platform/SystemLook/SystemLook.hpp"
#include "Tamboro/UI/MenuBar/LinuxStatusItem.hpp"
#include "Tamboro/UI/MenuBar/MenuView.hpp"

using namespace plumi;

namespace {

// Gives null until a visible window carries the role, which is what lets spinUntil poll it. The
// loop runs on after a match, so of several matching windows the last in the list is returned. The
// pointer is borrowed: GTK keeps the window.
GtkWindow* popoverWindow() {
    GtkWindow* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l != nullptr; l = l->next) {
        // A window that was never given a role answers null here, and a std::string must not be
        // built from null.
        const char* role = gtk_window_get_role(GTK_WINDOW(l->data));
        if (role != nullptr && std::string(role) == "tamboro.popover" && gtk_widget_get_visible(GTK_WIDGET(l->data)))
            found = GTK_WINDOW(l->data);
    }
    // Only the list cells are the caller's to free; the windows in them belong to GTK.
    g_list_free(all);
    return found;
}

// Sends a single left button press with no release. The point is relative to the window's own
// corner, so a negative coordinate lies outside it. The window has to be realized already, or it
// has no GdkWindow to address.
void click(GtkWindow* window, double x, double y) {
    GdkWindow* gdk = gtk_widget_get_window(GTK_WIDGET(window));
    GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
    // gdk_event_free releases the event's window, so the event needs a reference of its own;
    // without it each click would take one away from the live window.
    event->button.window = GDK_WINDOW(g_object_ref(gdk));
    event->button.x = x;
    event->button.y = y;
    event->button.button = 1;
    // A new GdkEvent names no device, while GTK 3 expects pointer events to carry one.
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_main_do_event(event);
    gdk_event_free(event);
}

}  // namespace

TEST(PopoverPanel, HangsUnderTheClickAndClosesOnAClickOutside) {
    SHELL_NEEDS_GTK();
    menutest::resources();
    // A fixed look: the desktop's is read over the session bus, whose
    // closing at the end of the run would end the process.
    platform::SystemLook::Override look({});
    auto popover = makePopoverWindow(menutest::resources(), platform::systemClock().wall);
    int closed = 0, outside = 0;
    popover->didClose = [&] { ++closed; };
    // The window reports the outside click and the callback does the closing, so one click should
    // raise both counters: outside directly, closed through didClose.
    popover->clickedOutside = [&] {
        ++outside;
        popover->close();
    };
    MenuView menu;
    MenuState state;
    state.secondsUntilBreak = 300;
    state.breakTarget = 1200;
    popover->show([menu, state] { return menu.body(state); }, {640, 24});
    ASSERT_TRUE(popover->shown());
    GtkWindow* window = nullptr;
    ASSERT_TRUE(shelltest::spinUntil([&] { return (window = popoverWindow()) != nullptr; }));
    // The panel takes its contents' size and its place under the click once
    // laid out: wait for that, then say what it came to.
    int x = 0, y = 0, w = 0, h = 0;
    // The result is dropped on purpose: after a timeout the variables hold the last geometry read,
    // and the checks below name the part that is off. A 350 wide window centred under 640 starts
    // at x = 465, as 465 + 175 = 640.
    shelltest::spinUntil([&] {
        gtk_window_get_position(window, &x, &y);
        gtk_window_get_size(window, &w, &h);
        return w == 350 && h > 250 && std::abs(x + w / 2.0 - 640) <= 1 && y >= 24;
    });
    EXPECT_EQ(w, 350);
    EXPECT_GT(h, 250);
    EXPECT_NEAR(x + w / 2.0, 640, 1);  // centred under the click
    EXPECT_GE(y, 24);                  // below it
    // The panel never takes the focus from the app in front.
    EXPECT_FALSE(gtk_window_get_accept_focus(window) && gtk_window_is_active(window));

    click(window, w / 2.0, 20);  // inside: nothing
    EXPECT_EQ(outside, 0);
    // The event still goes to the popover's own window; only the point, 30 pixels left of its
    // edge, makes it an outside click.
    click(window, -30, 40);  // outside
    EXPECT_EQ(outside, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(popover->shown());
}

namespace {

GtkWindow* windowWithRole(const char* wanted) {
    GtkWindow* found = nullptr;
    GList* all = gtk_window_list_toplevels();
    for (GList* l = all; l != nullptr; l = l->next) {
        const char* role = gtk_window_get_role(GTK_WINDOW(l->data));
        if (role != nullptr && std::string(role) == wanted && gtk_widget_get_visible(GTK_WIDGET(l->data)))
            found = GTK_WINDOW(l->data);
    }
    g_list_free(all);
    return found;
}

// The point is relative to whichever GdkWindow ends up as the target. Any type other than motion
// is filled in as a button event, so pass only motion, press or release.
void pointerEvent(GtkWindow* window, GdkEventType type, double x, double y) {
    // The view host draws into a child widget with a window of its own: the
    // pointer's events arrive there.
    GtkWidget* target = GTK_WIDGET(window);
    if (GtkWidget* child = gtk_bin_get_child(GTK_BIN(window)); child && gtk_widget_get_has_window(child))
        target = child;
    GdkWindow* gdk = gtk_widget_get_window(target);
    GdkEvent* event = gdk_event_new(type);
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    if (type == GDK_MOTION_NOTIFY) {
        event->motion.window = GDK_WINDOW(g_object_ref(gdk));
        event->motion.x = x;
        event->motion.y = y;
    } else {
        event->button.window = GDK_WINDOW(g_object_ref(gdk));
        event->button.x = x;
        event->button.y = y;
        event->button.button = 1;
    }
    gdk_event_set_device(event, pointer);
    gtk_main_do_event(event);
    gdk_event_free(event);
}

}  // namespace

TEST(PopoverPanel, TakesItsContentsHeightWheneverItChanges) {
    SHELL_NEEDS_GTK();
    // An empty override here too, so that the window's look does not depend on the desktop the
    // test runs on.
    platform::SystemLook::Override look({});
    auto popover = makePopoverWindow(menutest::resources(), platform::systemClock().wall);
    double height = 120;
    popover->show(
        [&height] {
            return platform::View(platform::Spacer()).frame(platform::FrameSpec{200, height});
        },
        {640, 24});
    GtkWindow* window = nullptr;
    ASSERT_TRUE(shelltest::spinUntil([&] { return (window = popoverWindow()) != nullptr; }));
    // From 120 the height first grows to 260 and then shrinks to 90, so both directions are
    // covered. The content callback reads height by reference, and invalidate() is what makes the
    // popover ask it again.
    for (double next : {260.0, 90.0}) {
        height = next;
        popover->invalidate();
        int w = 0, h = 0;
        EXPECT_TRUE(shelltest::spinUntil([&] {
            gtk_window_get_size(window, &w, &h);
            return h == int(next);
        })) << "asked for "
            << next << ", the window is " << h << " high";
    }
    popover->close();
}

TEST(PopoverPanel, ItsMenusAreItsOwnAndRunTheChosenItem) {
    SHELL_NEEDS_GTK();
    platform::SystemLook::Override look({});
    auto popover = makePopoverWindow(menutest::resources(), platform::systemClock().wall);
    popover->show([] { return platform::View(platform::Spacer()).frame(platform::FrameSpec{200, 200}); }, {640, 24});
    ASSERT_TRUE(shelltest::spinUntil([&] { return popoverWindow() != nullptr; }));
    std::vector<std::string> ran;
    // One plain item, a divider, an item whose enabled callback says no, and another plain one.
    // The actions write into ran, so the vector shows both which item ran and how often.
    popover->popUpMenu({{.title = "First", .action = [&] { ran.emplace_back("First"); }},
                        platform::MenuItemSpec::divider(),
                        {.title = "Off", .action = [&] { ran.emplace_back("Off"); }, .enabled = [] { return false; }},
                        {.title = "Last", .action = [&] { ran.emplace_back("Last"); }}});
    GtkWindow* menu = nullptr;
    ASSERT_TRUE(shelltest::spinUntil([&] { return (menu = windowWithRole("tamboro.popover.menu")) != nullptr; }));
    // Drawn by the app, not by the GTK theme: no GTK menu is up.
    EXPECT_EQ(windowWithRole("gtk-menu"), nullptr);
    shelltest::spinFor(0.2);
    // The first row sits under the card's top padding.
    pointerEvent(menu, GDK_MOTION_NOTIFY, 40, 20);
    pointerEvent(menu, GDK_BUTTON_PRESS, 40, 20);
    pointerEvent(menu, GDK_BUTTON_RELEASE, 40, 20);
    // Comparing the whole vector also rules out a second run, for instance one on the press and
    // another on the release.
    EXPECT_EQ(ran, std::vector<std::string>{"First"});
    EXPECT_FALSE(gtk_widget_get_visible(GTK_WIDGET(menu))) << "the menu stays up after a choice";
    EXPECT_TRUE(popover->shown());
    popover->close();
}
