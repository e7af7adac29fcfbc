// The keyboard focus under a real window on a private Xvfb server: keys go
// in as GDK key events through GTK's dispatch, as typed keys do.

#include <gtest/gtest.h>

#include "Support/GtkOnPrivateDisplay.hpp"

#include <map>
#include <string>
#include <vector>

#include "Platform/Host/HostWindow.hpp"
#include "ViewKitTestSupport.hpp"
#include "ViewKit/KeyPresses.hpp"

#include <gtk/gtk.h>

using namespace plumi;
using namespace plumi::platform;
using namespace plumi::platform::testing;
using testsupport::pressKey;
using testsupport::pump;

namespace {

// One suite with the host's other tests: a process keeps one private display.
using HostOnXvfb = testsupport::GtkDisplaySuite;

// What each control did, by id.
struct Log {
    // An id gets an entry only once it is pressed or looked up with [], so an empty map means that
    // nothing was pressed.
    std::map<std::string, int> taps;
    std::vector<double> slider;
};

// The action keeps a reference to the log but its own copy of the id, so the log must outlive
// every window showing this view. The tests declare the log before the window for that reason.
View tapper(const std::string& id, Log& log, double height = 30) {
    return Button(
        id, [&log, id] { ++log.taps[id]; }, box(80, height));
}

// The kinds of control a window holds, top to bottom, with a scroll view
// taller than its viewport in the middle and controls the keys must skip.
View sampleWindow(Log& log) {
    // Eight rows of 40 with gaps of 4 make 348 in a viewport of 100, so walking through them
    // forces the list to scroll.
    std::vector<View> rows;
    for (int i = 0; i < 8; ++i) rows.push_back(tapper("row" + std::to_string(i), log, 40));
    // The two views the keys must pass over are "off", which is disabled, and "decoration", which
    // has no actions. Both stand just before "last", so a walk that stops at either shows up as a
    // wrong order.
    return VStack(
        VStackSpec{.spacing = 4},
        {HStack(HStackSpec{.spacing = 4},
                {tapper("first", log), Control("toggle", ControlActions{.onTap = [&log] { ++log.taps["toggle"]; }},
                                               [](const ControlState&) { return box(40, 30); })}),
         Control("slider", ControlActions{.onDrag = [&log](const DragEvent& e) { log.slider.push_back(e.location.x); }},
                 [](const ControlState&) { return box(120, 20); }),
         TextField(TextFieldSpec{.id = "field", .text = "", .changed = [](const std::string&) {}}),
         ScrollView(ScrollViewSpec{.id = "list"}, VStack(VStackSpec{.spacing = 4}, std::move(rows)))
             .frame(FrameSpec{.height = 100}),
         tapper("off", log).environment(isEnabledKey, false),
         Control("decoration", ControlActions{}, [](const ControlState&) { return box(20, 10); }),
         tapper("last", log)});
}

// Mirrors sampleWindow and has to change with it: four controls, eight rows and "last" make 13
// stops, with "off" and "decoration" left out.
std::vector<std::string> expectedOrder() {
    std::vector<std::string> order{"first", "toggle", "slider", "field"};
    for (int i = 0; i < 8; ++i) order.push_back("row" + std::to_string(i));
    order.push_back("last");
    return order;
}

// Whether the control lies wholly inside every scroll view around it: the
// window's picture shows it.
bool shows(const HostWindow& window, const std::string& id) {
    // Without a layout, or with an id the layout does not know, the answer is false.
    const ViewLayout* layout = window.lastLayout();
    auto control = layout ? layout->control(id) : std::nullopt;
    if (!control) return false;
    auto list = layout->find("list");
    // If the list is missing, the empty rectangle makes each 40-tall row count as hidden.
    const Rect viewport = list ? list->frame : Rect{0, 0, 0, 0};
    const Rect f = control->frame;
    // rfind from position 0 tests whether the id starts with "row". Rows are held against the
    // list's viewport, with half a unit of slack at both edges; only the vertical extent is
    // compared.
    if (id.rfind("row", 0) == 0) return f.minY() >= viewport.minY() - 0.5 && f.maxY() <= viewport.maxY() + 0.5;
    // Controls outside the list do not scroll, so it is enough that their bottom edge lies within
    // the window.
    return f.maxY() <= window.allocatedSize().height;
}

}  // namespace

TEST_F(HostOnXvfb, KeysTabWalksEveryControlInReadingOrderAndBackShowingEach) {
    Log log;
    HostWindow window(
        HostWindowOptions{.size = {300, 420}, .panel = false}, [&] { return sampleWindow(log); }, sharedResources());
    // The window has to be shown and given time to lay itself out before lastLayout is read; the
    // assertion guards the dereference that follows it.
    window.show();
    pump(0.3);
    ASSERT_NE(window.lastLayout(), nullptr);
    EXPECT_EQ(window.lastLayout()->focusableControls(), expectedOrder());

    const auto order = expectedOrder();
    std::vector<std::string> visited;
    // Nothing has the focus at first, so the first Tab is expected to land on "first" and the
    // thirteenth on "last". Visibility is checked after every step, because a row that is scrolled
    // to later would otherwise pass unseen.
    for (std::size_t i = 0; i < order.size(); ++i) {
        pressKey(window.widget(), GDK_KEY_Tab);
        pump(0.05);
        visited.push_back(window.interaction().focused);
        EXPECT_TRUE(shows(window, visited.back())) << visited.back() << " is focused but out of sight";
    }
    EXPECT_EQ(visited, order);
    EXPECT_TRUE(window.interaction().focusVisible);
    // Past the last: back to the first.
    pressKey(window.widget(), GDK_KEY_Tab);
    pump(0.05);
    EXPECT_EQ(window.interaction().focused, "first");

    // Shift-Tab (X sends ISO_Left_Tab) walks back through the same controls.
    std::vector<std::string> back;
    // The focus stands on "first" after the wrap above, so the first step back wraps to "last" and
    // the thirteenth returns to "first". That is exactly the forward order reversed.
    for (std::size_t i = 0; i < order.size(); ++i) {
        pressKey(window.widget(), GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
        pump(0.05);
        back.push_back(window.interaction().focused);
        EXPECT_TRUE(shows(window, back.back())) << back.back() << " is focused but out of sight";
    }
    EXPECT_EQ(back, std::vector<std::string>(order.rbegin(), order.rend()));
    EXPECT_TRUE(log.taps.empty()) << "moving the focus pressed something";
    window.hide();
}

TEST_F(HostOnXvfb, KeysSpaceAndReturnPressTheFocusedControlAsAClickDoes) {
    struct Case {
        std::string control;
        guint key;
    };
    // Space, Return and the keypad's Enter are spread over plain buttons, a bare Control and a
    // row. "row6" starts 6 x 44 = 264 down a list that shows 100, so it must be scrolled to before
    // it can be pressed.
    const Case cases[] = {{"first", GDK_KEY_space},     {"first", GDK_KEY_Return}, {"toggle", GDK_KEY_space},
                          {"toggle", GDK_KEY_KP_Enter}, {"row6", GDK_KEY_Return},  {"last", GDK_KEY_space}};
    // Each case gets a new log and window, so neither the focus nor the taps carry over from the
    // case before.
    for (const Case& c : cases) {
        Log log;
        HostWindow window(
            HostWindowOptions{.size = {300, 420}, .panel = false}, [&] { return sampleWindow(log); },
            sharedResources());
        window.show();
        pump(0.2);
        // Walks to the control with Tab as a user would. Twenty steps are more than the 13 stops,
        // so any reachable control is found, and one that is not ends the loop and fails the
        // assertion instead of hanging.
        for (int i = 0; i < 20 && window.interaction().focused != c.control; ++i) {
            pressKey(window.widget(), GDK_KEY_Tab);
            pump(0.02);
        }
        ASSERT_EQ(window.interaction().focused, c.control);
        pressKey(window.widget(), c.key);
        pump(0.05);
        EXPECT_EQ(log.taps[c.control], 1) << c.control << " with " << gdk_keyval_name(c.key);
        // The lookup above has already made an entry for the expected control, so a size of one
        // means that no other id was pressed.
        EXPECT_EQ(log.taps.size(), 1u) << "another control took the key";
        window.hide();
    }
}

TEST_F(HostOnXvfb, KeysAPointerPressHidesTheRingThatTheKeyboardShows) {
    Log log;
    HostWindow window(
        HostWindowOptions{.size = {300, 420}, .panel = false}, [&] { return sampleWindow(log); }, sharedResources());
    window.show();
    pump(0.2);
    pressKey(window.widget(), GDK_KEY_Tab);
    pump(0.1);
    ASSERT_EQ(window.interaction().focused, "first");
    // Copied before the click, since later pumps may replace the layout it came from.
    const Rect f = window.lastLayout()->control("first")->frame;
    const Color ring = focusRingColorKey.defaultValue().resolve({ColorScheme::light, false});
    // Samples the last drawing 3 units below the middle of the control's bottom edge, outside the
    // button itself. Each colour channel may differ by less than 40 of 255 to allow for blending,
    // and the pixel must be nearly opaque. No drawing counts as no ring.
    auto ringAt = [&] {
        auto picture = window.lastDrawing();
        if (!picture) return false;
        const Pixel p = picture->pixel(int(f.midX()), int(f.maxY() + 3));
        return std::abs(p.red - ring.red * 255) < 40 && std::abs(p.green - ring.green * 255) < 40 &&
               std::abs(p.blue - ring.blue * 255) < 40 && p.alpha > 200;
    };
    EXPECT_TRUE(ringAt()) << "no ring below the focused control";
    // The press and release go to the control that already has the focus, so what changes is how
    // the focus is shown and not where it is.
    window.pointerPressed({f.midX(), f.midY()});
    window.pointerReleased({f.midX(), f.midY()});
    pump(0.1);
    EXPECT_FALSE(window.interaction().focusVisible);
    EXPECT_FALSE(ringAt()) << "the ring stayed after a click";
    window.hide();
}

TEST_F(HostOnXvfb, KeysAPopoverTakesTheFocusKeepsTabInsideAndEscapeGivesItBack) {
    // The window's builder reads these variables by reference on each build, so they are declared
    // before the window and outlive it.
    bool open = false;
    int chosen = -1;
    HostWindow window(
        HostWindowOptions{.size = {300, 300}, .panel = false},
        [&] {
            View base = VStack({Button(
                                    "before", [] {}, box(80, 30)),
                                Button(
                                    "opener", [&] { open = true; }, box(80, 30)),
                                Button(
                                    "after", [] {}, box(80, 30))});
            // The popover is part of the tree only while open is true; closing it means building
            // the tree without it.
            if (!open) return base;
            return base.overlay(Popover(PopoverSpec{.anchor = "opener", .id = "pop", .dismiss = [&] { open = false; }},
                                        VStack({Button(
                                                    "pick0",
                                                    [&] {
                                                        chosen = 0;
                                                        open = false;
                                                    },
                                                    box(60, 20)),
                                                Button(
                                                    "pick1",
                                                    [&] {
                                                        chosen = 1;
                                                        open = false;
                                                    },
                                                    box(60, 20))})));
        },
        sharedResources());
    window.show();
    pump(0.2);
    // No pump is needed between the two keys: pressKey runs GTK's pending events before it
    // returns.
    pressKey(window.widget(), GDK_KEY_Tab);
    pressKey(window.widget(), GDK_KEY_Tab);
    pump(0.05);
    ASSERT_EQ(window.interaction().focused, "opener");
    pressKey(window.widget(), GDK_KEY_Return);
    // open is a plain bool that the window cannot observe, so the test asks for a new build
    // itself. The same pair of calls follows every key below that opens or closes the popover.
    window.invalidate();
    pump(0.1);
    ASSERT_TRUE(open);
    EXPECT_EQ(window.interaction().focused, "pick0");
    // Tab stays inside: the controls behind it are out of reach.
    std::vector<std::string> cycle;
    // Starting on "pick0" with two buttons inside, three Tabs give "pick1", "pick0", "pick1". The
    // third shows that the cycle repeats and does not leak to "after".
    for (int i = 0; i < 3; ++i) {
        pressKey(window.widget(), GDK_KEY_Tab);
        pump(0.05);
        cycle.push_back(window.interaction().focused);
    }
    EXPECT_EQ(cycle, (std::vector<std::string>{"pick1", "pick0", "pick1"}));
    // Escape must go through dismiss: open turns false while chosen keeps its -1, so neither
    // button was pressed on the way out.
    pressKey(window.widget(), GDK_KEY_Escape);
    window.invalidate();
    pump(0.1);
    EXPECT_FALSE(open);
    EXPECT_EQ(chosen, -1);
    EXPECT_EQ(window.interaction().focused, "opener");

    // Return chooses, and the focus comes back all the same.
    pressKey(window.widget(), GDK_KEY_space);
    window.invalidate();
    pump(0.1);
    ASSERT_TRUE(open);
    // The reopened popover starts on "pick0" again, so one Tab reaches "pick1" and Return sets
    // chosen to 1.
    pressKey(window.widget(), GDK_KEY_Tab);
    pressKey(window.widget(), GDK_KEY_Return);
    window.invalidate();
    pump(0.1);
    EXPECT_EQ(chosen, 1);
    EXPECT_FALSE(open);
    EXPECT_EQ(window.interaction().focused, "opener");
    window.hide();
}

TEST_F(HostOnXvfb, KeysArrowsMoveWithinAGroupAndChooseWhenItAsks) {
    // Page 0 and segment 0 are the starting choices, so any other value below comes from a key.
    int selected = 0;
    int sidebarPage = 0;
    HostWindow window(
        HostWindowOptions{.size = {300, 200}, .panel = false},
        [&] {
            std::vector<View> segments;
            for (int i = 0; i < 3; ++i)
                segments.push_back(Button(
                    "seg" + std::to_string(i), [&selected, i] { selected = i; }, box(30, 20)));
            std::vector<View> pages;
            for (int i = 0; i < 3; ++i)
                pages.push_back(Button(
                    "page" + std::to_string(i), [&sidebarPage, i] { sidebarPage = i; }, box(60, 20)));
            return VStack(
                {HStack(std::move(segments)).environment(arrowGroupKey, ArrowGroup{.id = "seg", .presses = true}),
                 VStack(std::move(pages)).environment(arrowGroupKey, ArrowGroup{.id = "pages"}),
                 Button(
                     "alone", [] {}, box(30, 20))});
        },
        sharedResources());
    window.show();
    pump(0.2);
    pressKey(window.widget(), GDK_KEY_Tab);
    pump(0.05);
    ASSERT_EQ(window.interaction().focused, "seg0");
    // From "seg0" the first two presses reach "seg2" and the third has nowhere to go, as a group
    // does not wrap round. Because this group sets presses, each move also runs the segment's
    // action, leaving selected at 2.
    pressKey(window.widget(), GDK_KEY_Right);
    pressKey(window.widget(), GDK_KEY_Right);
    pressKey(window.widget(), GDK_KEY_Right);  // stays on the last segment
    pump(0.05);
    EXPECT_EQ(window.interaction().focused, "seg2");
    EXPECT_EQ(selected, 2);
    // One step back from "seg2" chooses segment 1, so moving left presses as well.
    pressKey(window.widget(), GDK_KEY_Left);
    pump(0.05);
    EXPECT_EQ(selected, 1);
    // The number of Tabs needed is left open, up to three; what matters is that Tab leaves the
    // segments and enters the pages at "page0".
    for (int i = 0; i < 3 && window.interaction().focused != "page0"; ++i) pressKey(window.widget(), GDK_KEY_Tab);
    pump(0.05);
    ASSERT_EQ(window.interaction().focused, "page0");
    // This group leaves presses unset: the focus moves two pages down while sidebarPage stays 0,
    // until Return presses "page2".
    pressKey(window.widget(), GDK_KEY_Down);
    pressKey(window.widget(), GDK_KEY_Down);
    pump(0.05);
    EXPECT_EQ(window.interaction().focused, "page2");
    EXPECT_EQ(sidebarPage, 0) << "a group that does not choose on arrows chose";
    pressKey(window.widget(), GDK_KEY_Return);
    pump(0.05);
    EXPECT_EQ(sidebarPage, 2);
    window.hide();
}
