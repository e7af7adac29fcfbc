#include <cstdlib>
#include <string>
#include <vector>

#include "AtSpi/AtSpiFinding.hpp"

// What a screen reader is told of the settings' chosen things: the auto-pause
// "For" chips read as toggles pressed while on, the time grid's hour and
// minute cells read selected while they are the set time's (an hour read as
// "10 AM" in the 12-hour layout), the crew's chosen day reads selected, and
// each loses the state once another is chosen. The rhythm's connector words
// are not read at all. Choices are made by clicks of the real pointer.

using namespace atspitest;

namespace {

// One control of the table: found by role and name, `state` on or off.
struct Reads {
    AtspiRole role;
    std::string name;
    AtspiStateType state;
    bool on;
};

std::string stateName(AtspiStateType state) {
    return state == ATSPI_STATE_CHECKED ? "checked" : state == ATSPI_STATE_SELECTED ? "selected" : "a state";
}

// Waits until every row of the table reads as it says; then fails for each
// row that does not (a missing control, or the state the wrong way).
void expectReads(const Node& app, const std::vector<Reads>& table, double seconds = 15) {
    std::vector<std::string> wrong;
    waitFor(
        [&] {
            wrong.clear();
            const std::vector<Node> nodes = everything(app);
            for (const Reads& r : table) {
                const auto n = named(nodes, r.role, r.name);
                if (!n) wrong.push_back("no " + std::string(atspi_role_get_name(r.role)) + " \"" + r.name + "\"");
                else if (n->has(r.state) != r.on)
                    wrong.push_back("\"" + r.name + "\" reads " + (r.on ? "not " : "") + stateName(r.state));
            }
            return wrong.empty();
        },
        seconds);
    for (const std::string& w : wrong) ADD_FAILURE() << w;
}

// The names of the showing nodes of a role, for a failure's message.
std::string namesOf(const std::vector<Node>& nodes, AtspiRole role) {
    std::string out;
    for (const Node& n : withRole(nodes, role)) out += "\n  \"" + n.name() + "\"";
    return out;
}

// The window that shows the node, on the screen.
std::optional<AtspiRect> windowOf(const Node& n) {
    for (Node at = n.parent(); at; at = at.parent()) {
        const AtspiRole role = at.role();
        if (role == ATSPI_ROLE_FRAME || role == ATSPI_ROLE_WINDOW || role == ATSPI_ROLE_DIALOG) return at.extents();
        if (role == ATSPI_ROLE_APPLICATION) break;
    }
    return std::nullopt;
}

// A turn of the real pointer's wheel over the middle of `box`, down or up.
void wheel(const AtspiRect& box, bool down) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return;
    XTestFakeMotionEvent(display, DefaultScreen(display), box.x + box.width / 2, box.y + box.height / 2, 0);
    const unsigned button = down ? 5 : 4;
    XTestFakeButtonEvent(display, button, True, 0);
    XTestFakeButtonEvent(display, button, False, 0);
    XSync(display, False);
    XCloseDisplay(display);
}

// Clicks what a user clicks to get on: the node of that role whose name is
// `name`, or ends with it when `ending` ("9 more options"), scrolled into
// its window first with the wheel, as a user scrolls to it.
void clickNamed(const Node& app, AtspiRole role, const std::string& name, bool ending = false) {
    const auto find = [&] {
        std::optional<Node> found;
        for (const Node& n : withRole(everything(app), role)) {
            const std::string shown = n.name();
            if (shown == name || (ending && shown.ends_with(name))) found = n;
        }
        return found;
    };
    std::optional<Node> found;
    waitFor(
        [&] {
            found = find();
            return found.has_value();
        },
        15);
    ASSERT_TRUE(found) << "no " << atspi_role_get_name(role) << " \"" << name
                       << "\"; there are:" << namesOf(everything(app), role);
    for (int turns = 0; turns < 80; ++turns) {
        const auto box = found->extents();
        const auto window = windowOf(*found);
        ASSERT_TRUE(box && window) << name << " is not on the screen";
        // Clear of the window's title bar and its bottom edge.
        const bool below = box->y + box->height > window->y + window->height - 8;
        const bool above = box->y < window->y + 48;
        if (!below && !above) {
            clickOn(*found);
            return;
        }
        wheel(*window, below);
        waitFor(
            [&] {
                const auto now = find();
                const auto moved = now ? now->extents() : std::nullopt;
                if (!moved || moved->y == box->y) return false;
                found = now;
                return true;
            },
            2);
    }
    FAIL() << name << " never scrolled into its window";
}

}  // namespace

TEST(AtSpiSelectedStates, ChosenChipsAndTimesReadSoAndLoseItWhenAnotherIsChosen) {
    ATSPI_IN_SESSION(300);
    // The C locale's clock: 12 hours, "AM" and "PM".
    ::setenv("LC_ALL", "C.UTF-8", 1);
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettingsPage(app, root, "Auto-pause"));

    // The "For" chips show with the page's fold open (alerts are on by
    // default, for calls and sharing).
    ASSERT_NO_FATAL_FAILURE(clickNamed(root, ATSPI_ROLE_PUSH_BUTTON, " more options", true));
    const auto chip = [](const char* name, bool on) {
        return Reads{ATSPI_ROLE_TOGGLE_BUTTON, name, ATSPI_STATE_CHECKED, on};
    };
    expectReads(root, {chip("Calls", true), chip("Sharing", true), chip("Video", false), chip("Games", false),
                       chip("Focus apps", false)});
    ASSERT_NO_FATAL_FAILURE(clickNamed(root, ATSPI_ROLE_TOGGLE_BUTTON, "Video"));
    expectReads(root, {chip("Video", true), chip("Calls", true)});
    ASSERT_NO_FATAL_FAILURE(clickNamed(root, ATSPI_ROLE_TOGGLE_BUTTON, "Calls"));
    expectReads(root, {chip("Calls", false), chip("Video", true), chip("Sharing", true)});

    // Monday's start, 10:00 AM by default, in its grid.
    ASSERT_TRUE(openPage(root, "General"));
    ASSERT_NO_FATAL_FAILURE(clickNamed(root, ATSPI_ROLE_TOGGLE_BUTTON, "Only during work hours"));
    ASSERT_NO_FATAL_FAILURE(clickNamed(root, ATSPI_ROLE_PUSH_BUTTON, "Monday: from"));
    const auto cell = [](const char* name, bool on) {
        return Reads{ATSPI_ROLE_PUSH_BUTTON, name, ATSPI_STATE_SELECTED, on};
    };
    expectReads(root, {cell("10 AM", true), cell("9 AM", false), cell("12 AM", false), cell("11 AM", false),
                       cell(":00", true), cell(":15", false), cell(":45", false)});
    // An hour keeps the grid open: the new hour reads selected, the old not.
    ASSERT_NO_FATAL_FAILURE(clickNamed(root, ATSPI_ROLE_PUSH_BUTTON, "9 AM"));
    expectReads(root, {cell("9 AM", true), cell("10 AM", false), cell(":00", true)});
    // The half of the day is a segment, the morning chosen; the sidebar's
    // page shown is the page chosen.
    expectReads(root, {{ATSPI_ROLE_RADIO_BUTTON, "AM", ATSPI_STATE_SELECTED, true},
                       {ATSPI_ROLE_RADIO_BUTTON, "PM", ATSPI_STATE_SELECTED, false},
                       {ATSPI_ROLE_PAGE_TAB, "General", ATSPI_STATE_SELECTED, true},
                       {ATSPI_ROLE_PAGE_TAB, "Auto-pause", ATSPI_STATE_SELECTED, false}});
    // No hour reads as its number alone.
    const std::vector<Node> nodes = everything(root);
    for (const Node& n : withRole(nodes, ATSPI_ROLE_PUSH_BUTTON))
        EXPECT_TRUE(n.name() != "10" && n.name() != "9") << "an hour read without its half of the day";
}

TEST(AtSpiSelectedStates, TheCrewsChosenDayReadsSelectedAndTheOthersNot) {
    ATSPI_IN_SESSION(200);
    // Wednesday 16 December 2026, noon: Monday and Wednesday of the week have
    // a Plumi, the latest chosen as the page opens.
    ::setenv("TAMBORO_CLOCK_AT", "1797422400", 1);
    ::setenv("TZ", "UTC", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    const auto day = [](const std::string& key, const char* base) {
        return "\"" + key + R"(":{"day":")" + key + R"(","base":")" + base +
               R"(","rests":2,"traits":{"personality":"playful"}})";
    };
    App app({"--open-collage"}, true, "{" + day("2026-12-14", "yuzu") + "," + day("2026-12-16", "plum") + "}");
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    const auto shelfDay = [&](const std::string& prefix) {
        std::optional<Node> found;
        waitFor(
            [&] {
                found.reset();
                for (const Node& n : everything(root))
                    if (n.has(ATSPI_STATE_SHOWING) && n.name().rfind(prefix, 0) == 0) found = n;
                return found.has_value();
            },
            20);
        return found;
    };
    const auto monday = shelfDay("Monday, Dec 14: "), wednesday = shelfDay("Wednesday, Dec 16: ");
    ASSERT_TRUE(monday && wednesday) << "the shelf's days are not in the tree";
    const auto reads = [&](bool mondayChosen) {
        return std::vector<Reads>{{monday->role(), monday->name(), ATSPI_STATE_SELECTED, mondayChosen},
                                  {wednesday->role(), wednesday->name(), ATSPI_STATE_SELECTED, !mondayChosen}};
    };
    expectReads(root, reads(false));
    clickOn(*monday);
    expectReads(root, reads(true));
}

// The rhythm reads as its choosers, each named for what it sets, without
// the words between them; a chooser's menu is called what the chooser is.
TEST(AtSpiSelectedStates, TheRhythmReadsItsChoosersNotItsConnectorWords) {
    ATSPI_IN_SESSION(200);
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettingsPage(app, root, "Breaks"));
    const auto quick = namedShown(root, ATSPI_ROLE_COMBO_BOX, "Quick breaks every", 15);
    ASSERT_TRUE(quick) << "no \"Quick breaks every\" dropdown; the dropdowns:"
                       << namesOf(everything(root), ATSPI_ROLE_COMBO_BOX);
    const std::vector<Node> nodes = everything(root);
    for (const char* word : {"every", "for", "between breaks"})
        EXPECT_FALSE(named(nodes, word)) << "the connector \"" << word << "\" is read";
    clickOn(*quick);
    EXPECT_TRUE(namedShown(root, ATSPI_ROLE_MENU, "Quick breaks every", 15))
        << "the dropdown's menu is not called what the dropdown is; the menus:"
        << namesOf(everything(root), ATSPI_ROLE_MENU);
}
