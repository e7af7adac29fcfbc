#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <set>

#include "AtSpi/AtSpiFinding.hpp"
#include "AtSpi/AtSpiFocus.hpp"
#include "AtSpi/AtSpiListener.hpp"
#include "Support/PinnedClock.hpp"

// The app's windows as a screen reader finds them on the desktop's
// accessibility bus: every node that can be pressed has a name, choices
// report their checked and selected states, dropdowns are named by their row
// and carry their value, and whatever opens something reads as expanded
// exactly while it is open.

using namespace atspitest;

namespace {

// The app's clock in the popover's tests (UTC): what the card shows depends
// on the hour.
constexpr std::time_t atNoon = 1773144000;  // 2026-03-10 12:00

// A page's tree against the rules every page keeps; the settings' dropdowns
// show a value (a menu button of the popover has none to show).
void expectReadable(const std::vector<Node>& nodes, bool dropdownsShowValues) {
    for (const Node& n : nodes) {
        if (!n.has(ATSPI_STATE_SHOWING) || !pressable(n)) continue;
        EXPECT_FALSE(n.name().empty()) << "an unnamed " << n.roleName();
        if (n.role() == ATSPI_ROLE_RADIO_BUTTON) {
            EXPECT_TRUE(n.has(ATSPI_STATE_CHECKABLE)) << n.name();
        }
        if (n.role() == ATSPI_ROLE_COMBO_BOX) {
            // Named by its row, its value the choice it shows.
            const std::string value = n.attribute("value");
            if (dropdownsShowValues) {
                EXPECT_FALSE(value.empty()) << n.name() << " has no value";
            }
            EXPECT_NE(n.name(), value) << "a dropdown named by its value";
            EXPECT_TRUE(n.has(ATSPI_STATE_EXPANDABLE)) << n.name();
        }
    }
}

}  // namespace

TEST(AtSpiTree, EverySettingsPageNamesItsControlsAndReportsTheirStates) {
    ATSPI_IN_SESSION(300);
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    int radios = 0, checkedRadios = 0, toggles = 0, dropdowns = 0;
    for (const std::string& page : settingsPageNames(root)) {
        SCOPED_TRACE(page);
        // The sidebar reports the page shown, and only it.
        ASSERT_TRUE(openPage(root, page)) << "the sidebar does not report " << page << " selected";
        const std::vector<Node> nodes = everything(root);
        expectReadable(nodes, true);
        for (const Node& n : withRole(nodes, ATSPI_ROLE_COMBO_BOX))
            EXPECT_FALSE(n.has(ATSPI_STATE_EXPANDED)) << n.name() << " reads expanded with no menu open";
        for (const Node& n : withRole(nodes, ATSPI_ROLE_RADIO_BUTTON)) {
            ++radios;
            checkedRadios += n.has(ATSPI_STATE_CHECKED);
        }
        toggles += static_cast<int>(withRole(nodes, ATSPI_ROLE_TOGGLE_BUTTON).size());
        dropdowns += static_cast<int>(withRole(nodes, ATSPI_ROLE_COMBO_BOX).size());
    }
    // The settings have segments (one chosen in each set), switches and dropdowns.
    EXPECT_GT(radios, 0);
    EXPECT_GT(checkedRadios, 0);
    EXPECT_LT(checkedRadios, radios);
    EXPECT_GT(toggles, 0);
    EXPECT_GT(dropdowns, 0);
}

TEST(AtSpiTree, ADropdownReadsExpandedWhileItsMenuIsOpen) {
    ATSPI_IN_SESSION(200);
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    const std::optional<Node> dropdown = firstShown(root, ATSPI_ROLE_COMBO_BOX, 10);
    ASSERT_TRUE(dropdown) << "the first page has no dropdown";
    const std::string row = dropdown->name(), value = dropdown->attribute("value");
    ASSERT_FALSE(dropdown->has(ATSPI_STATE_EXPANDED));
    ASSERT_TRUE(dropdown->press());
    // The first dropdown again (a row may hold two, both named by it).
    const auto first = [&] {
        const auto all = withRole(everything(root), ATSPI_ROLE_COMBO_BOX);
        return all.empty() ? std::optional<Node>() : std::optional<Node>(all.front());
    };
    std::optional<Node> current;
    ASSERT_TRUE(waitFor(
        [&] {
            const auto now = first();
            // The entry it shows ("20 min (recommended)" for "20 min").
            for (const Node& n : withRole(everything(root), ATSPI_ROLE_MENU_ITEM))
                if (n.name().rfind(value, 0) == 0) current = n;
            return now && now->name() == row && now->has(ATSPI_STATE_EXPANDED) && current;
        },
        10))
        << row << " does not read expanded with its menu open";
    // The menu's entries are named menu items inside a menu, the one it
    // shows checked.
    expectReadable(everything(root), true);
    EXPECT_TRUE(current->has(ATSPI_STATE_CHECKED)) << current->name();
    const Node menu = current->parent();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu.role(), ATSPI_ROLE_MENU) << "the entry's parent is a " << menu.roleName();
    int items = 0;
    for (const Node& n : menu.children()) {
        EXPECT_EQ(n.role(), ATSPI_ROLE_MENU_ITEM) << n.name();
        ++items;
    }
    EXPECT_GE(items, 2);
    EXPECT_GE(atspi_accessible_get_index_in_parent(current->get(), nullptr), 0);
    // Choosing the entry it shows closes the menu without a change.
    ASSERT_TRUE(current->press());
    EXPECT_TRUE(waitFor(
        [&] {
            const auto now = first();
            return now && !now->has(ATSPI_STATE_EXPANDED) && now->attribute("value") == value;
        },
        10))
        << row << " still reads expanded after its menu closed";
}

TEST(AtSpiTree, TheCrewPageNamesItsControls) {
    ATSPI_IN_SESSION(200);
    App app({"--open-collage"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    const auto selected = selectedTabs(root);
    ASSERT_EQ(selected.size(), 1u);
    const std::vector<Node> nodes = everything(root);
    expectReadable(nodes, true);
    // The crew's own controls are there: its arrows and its mascots among them.
    std::size_t buttons = withRole(nodes, ATSPI_ROLE_PUSH_BUTTON).size();
    EXPECT_GT(buttons, 3u);
}

TEST(AtSpiTree, ThePopoverNamesItsControlsAndItsMenuButtonsReadExpanded) {
    ATSPI_IN_SESSION(200);
    App app({}, true, "{}", atNoon);
    Node root;
    ASSERT_NO_FATAL_FAILURE(openPopover(app, root));
    const std::optional<Node> more = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "More");
    ASSERT_TRUE(more);
    const std::vector<Node> nodes = everything(root);
    expectReadable(nodes, false);
    // Its menu buttons say they open something, and it is closed.
    for (const std::string name : {"More", "Other breaks"}) {
        SCOPED_TRACE(name);
        std::optional<Node> button = named(nodes, ATSPI_ROLE_PUSH_BUTTON, name);
        if (!button) button = named(nodes, ATSPI_ROLE_COMBO_BOX, name);
        ASSERT_TRUE(button);
        EXPECT_TRUE(button->has(ATSPI_STATE_EXPANDABLE));
        EXPECT_FALSE(button->has(ATSPI_STATE_EXPANDED));
    }
    for (const Node& n : nodes)
        if (n.role() == ATSPI_ROLE_PUSH_BUTTON && n.name() == "Settings") {
            EXPECT_FALSE(n.has(ATSPI_STATE_EXPANDABLE));
        }
    // Opened through the tree it reads expanded; Escape puts the menu away.
    ASSERT_TRUE(more->press());
    ASSERT_TRUE(waitFor(
        [&] {
            auto now = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "More");
            return now && now->has(ATSPI_STATE_EXPANDED);
        },
        10))
        << "\"More\" does not read expanded with its menu open";
    typeKey(XK_Escape);
    EXPECT_TRUE(waitFor(
        [&] {
            auto now = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "More");
            return now && !now->has(ATSPI_STATE_EXPANDED);
        },
        10))
        << "\"More\" still reads expanded after Escape";
}

TEST(AtSpiTree, ThePopoverKeepsTheKeyboardAndOpensItsMenusUnderTheirControl) {
    ATSPI_IN_SESSION(200);
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    // The pointer far from where the menu belongs: bottom left.
    keys.movePointer(20, 780);
    App app({}, true, "{}", atNoon);
    Node root;
    ASSERT_NO_FATAL_FAILURE(openPopover(app, root));
    // The popover holds the keyboard: no other client can take it.
    EXPECT_TRUE(waitFor([&] { return !keys.keyboardFree(); }, 5)) << "the popover did not take the keyboard";

    // Tab walks to "More" with the real keyboard, one control a press.
    bool reached = false;
    std::string previous;
    for (int i = 0; i < 40 && !reached; ++i) {
        keys.press(XK_Tab);
        std::string now;
        ASSERT_TRUE(waitFor(
            [&] {
                auto focused = focusedControl(everything(root));
                now = focused ? focused->name() : std::string();
                return !now.empty() && now != previous;
            },
            10))
            << "Tab " << i + 1 << " did not move the focus";
        previous = now;
        reached = now == "More";
    }
    ASSERT_TRUE(reached) << "Tab never reached \"More\"";
    const auto more = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "More");
    ASSERT_TRUE(more);
    const auto button = more->extents();
    ASSERT_TRUE(button);

    // Return opens its menu under the button, not at the pointer.
    keys.press(XK_Return);
    std::optional<AtspiRect> item;
    ASSERT_TRUE(waitFor(
        [&] {
            auto quit = named(everything(root), ATSPI_ROLE_MENU_ITEM, "Quit Tamboro");
            if (quit) item = quit->extents();
            return item && item->width > 0;
        },
        10))
        << "the menu did not open";
    EXPECT_GE(item->y, button->y + button->height) << "the menu is not under its button";
    EXPECT_LT(item->y, button->y + button->height + 200) << "the menu is not under its button";
    EXPECT_LT(std::abs(item->x - button->x), 200) << "the menu is not beside its button";
    EXPECT_TRUE(more->has(ATSPI_STATE_EXPANDED));

    // Escape closes the menu, the focus stays on its button; then the popover.
    keys.press(XK_Escape);
    EXPECT_TRUE(waitFor(
        [&] {
            auto quit = named(everything(root), ATSPI_ROLE_MENU_ITEM, "Quit Tamboro");
            auto now = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "More");
            return !quit && now && !now->has(ATSPI_STATE_EXPANDED);
        },
        10))
        << "Escape left the menu open";
    auto focused = focusedControl(everything(root));
    ASSERT_TRUE(focused);
    EXPECT_EQ(focused->name(), "More") << "the focus did not come back to the menu's button";
    keys.press(XK_Escape);
    EXPECT_TRUE(waitFor([&] { return !named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "More"); }, 10))
        << "the second Escape left the popover open";
    // The keyboard goes back to whoever had it.
    EXPECT_TRUE(waitFor([&] { return keys.keyboardFree(); }, 5)) << "the popover kept the keyboard";
}

namespace {

bool focusedEntryIs(const Node& root, const std::string& name) {
    return waitFor([&] { return focusedEntry(root) == name; }, 10);
}

// The countdowns shown ("m:ss"), in seconds.
std::vector<int> clocks(const Node& root) {
    std::vector<int> out;
    for (const Node& n : everything(root)) {
        if (!n.has(ATSPI_STATE_SHOWING)) continue;
        // A label reads its clock as its name; the break's countdown is a
        // timer named for what it counts, with the clock as its value.
        const std::string text = n.role() == ATSPI_ROLE_TIMER ? n.attribute("value") : n.name();
        int minutes = 0, seconds = 0;
        char end = 0;
        if (std::sscanf(text.c_str(), "%d:%2d%c", &minutes, &seconds, &end) == 2 && text.size() <= 6)
            out.push_back(minutes * 60 + seconds);
    }
    return out;
}

}  // namespace

TEST(AtSpiTree, ThePopoversMenusAreChosenFromTheKeyboardAsGtkMenusAre) {
    ATSPI_IN_SESSION(240);
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    keys.movePointer(20, 780);
    App app({}, true, "{}", atNoon);
    Node root;
    ASSERT_NO_FATAL_FAILURE(openPopover(app, root));

    // "More": KP_Enter on "Restart break timers" restarts the countdown.
    int before = 0;
    ASSERT_TRUE(waitFor(
        [&] {
            const auto shown = clocks(root);
            if (!shown.empty() && before == 0) before = shown.front();
            return !shown.empty() && shown.front() <= before - 2;
        },
        20))
        << "no countdown runs in the popover";
    ASSERT_TRUE(tabTo(keys, root, "More"));
    keys.press(XK_Return);
    ASSERT_TRUE(focusedEntryIs(root, "Restart break timers")) << "the menu's first entry did not take the focus";
    {
        const auto entry = named(everything(root), ATSPI_ROLE_MENU_ITEM, "Restart break timers");
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->parent().role(), ATSPI_ROLE_MENU) << "the entries are not inside a menu";
    }
    keys.press(XK_KP_Enter);
    EXPECT_TRUE(waitFor([&] { return !menuShows(root); }, 10)) << "KP_Enter left the menu open";
    EXPECT_TRUE(waitFor(
        [&] {
            const auto shown = clocks(root);
            return !shown.empty() && shown.front() >= before;
        },
        10))
        << "the timers did not restart";
    EXPECT_EQ(focusedControl(everything(root)).value_or(Node{}).name(), "More");

    // "Pause": the arrows go round, Home and End reach the ends, Escape puts
    // the menu away with the focus back on its button.
    ASSERT_TRUE(tabTo(keys, root, "Pause"));
    keys.press(XK_Return);
    ASSERT_TRUE(waitFor([&] { return menuShows(root); }, 10)) << "Return did not open the pause menu";
    keys.press(XK_End);
    EXPECT_TRUE(focusedEntryIs(root, "Until I resume"));
    keys.press(XK_Down);
    const std::string first = (waitFor([&] { return focusedEntry(root) != "Until I resume"; }, 10), focusedEntry(root));
    keys.press(XK_End);
    keys.press(XK_Home);
    EXPECT_TRUE(focusedEntryIs(root, first)) << "Home did not go back to the first entry";
    keys.press(XK_Up);
    EXPECT_TRUE(focusedEntryIs(root, "Until I resume")) << "Up at the top did not go round";
    keys.press(XK_Escape);
    EXPECT_TRUE(waitFor([&] { return !menuShows(root); }, 10)) << "Escape left the menu open";
    EXPECT_TRUE(waitFor([&] { return focusedControl(everything(root)).value_or(Node{}).name() == "Pause"; }, 10))
        << "the focus did not come back to \"Pause\"";
    // Opened again, a typed digit reaches "30 minutes" and Return pauses.
    keys.press(XK_Return);
    ASSERT_TRUE(waitFor([&] { return menuShows(root); }, 10));
    keys.press(XK_3);
    EXPECT_TRUE(focusedEntryIs(root, "30 minutes")) << "a typed character did not reach its entry";
    keys.press(XK_Return);
    EXPECT_TRUE(waitFor([&] { return !menuShows(root); }, 10)) << "Return left the menu open";
    EXPECT_TRUE(waitFor([&] { return named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Resume now").has_value(); }, 10))
        << "Return on \"30 minutes\" did not pause";
    // At noon the pause ends the same day: the card counts it down. (One
    // that ends tomorrow is the menu window's test, at a quarter to midnight.)
    EXPECT_TRUE(waitFor(
        [&] {
            const auto shown = clocks(root);
            return !shown.empty() && shown.front() > 29 * 60 && shown.front() <= 30 * 60;
        },
        10))
        << "not paused for 30 minutes";
    ASSERT_TRUE(tabTo(keys, root, "Resume now"));
    keys.press(XK_space);
    ASSERT_TRUE(waitFor([&] { return !named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Resume now"); }, 10));

    // "Other breaks": a letter reaches the first entry it starts, Down the
    // next, and Space starts a 5-minute break.
    ASSERT_TRUE(tabTo(keys, root, "Other breaks"));
    keys.press(XK_Return);
    ASSERT_TRUE(waitFor([&] { return menuShows(root); }, 10)) << "Return did not open the breaks menu";
    keys.press(XK_b);
    EXPECT_TRUE(focusedEntryIs(root, "Break \u00B7 2 min"));
    keys.press(XK_Down);
    EXPECT_TRUE(focusedEntryIs(root, "Break \u00B7 5 min"));
    keys.press(XK_space);
    EXPECT_TRUE(waitFor([&] { return !named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "More"); }, 10))
        << "the popover stayed up";
    EXPECT_TRUE(waitFor(
        [&] {
            for (int shown : clocks(root))
                if (shown > 4 * 60 && shown <= 5 * 60) return true;
            return false;
        },
        20))
        << "no 5-minute break started";
}

TEST(AtSpiTree, AScreenReaderIsToldWhereTheFocusGoesAndWhatSpaceChanged) {
    ATSPI_IN_SESSION(200);
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    Listener listener({"object:state-changed:focused", "object:state-changed:checked"});
    // Tab to the first segment that is not chosen; each step is told with
    // the element that took the keys.
    std::optional<Node> segment;
    for (int i = 0; i < 40 && !segment; ++i) {
        const std::size_t before = listener.heard.size();
        keys.press(XK_Tab);
        // The control that took the keys (the window and the view's own
        // panel may be told of the focus too).
        std::optional<Node> told;
        ASSERT_TRUE(waitFor(
            [&] {
                told = listener.toldSince(before, "object:state-changed:focused", pressable);
                return told.has_value();
            },
            5))
            << "Tab " << i + 1 << " was not told";
        EXPECT_FALSE(told->name().empty()) << "the focus went to an unnamed " << told->roleName();
        if (told->role() == ATSPI_ROLE_RADIO_BUTTON && !told->has(ATSPI_STATE_CHECKED)) segment = told;
    }
    ASSERT_TRUE(segment) << "Tab reached no unchosen segment";
    // Space chooses it, and the change is told.
    const std::size_t before = listener.heard.size();
    keys.press(XK_space);
    EXPECT_TRUE(waitFor(
        [&] {
            return listener
                .toldSince(before, "object:state-changed:checked",
                           [&](const Node& n) { return n.name() == segment->name(); })
                .has_value();
        },
        5))
        << "choosing " << segment->name() << " with Space was not told";
}
