// The popover's menu where no panel shows the app's item: this session has
// no StatusNotifier watcher and no XEmbed tray, so a second start opens the
// popover as a window of its own. Driven with the real keyboard (XTest) and
// through the accessibility tree, as a user and a screen reader reach it.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <optional>
#include <string>

#include "AtSpi/AtSpiFinding.hpp"
#include "AtSpi/AtSpiFocus.hpp"
#include "AtSpi/AtSpiListener.hpp"
#include "AtSpi/AtSpiScreen.hpp"
#include "Design/LeaningInk.hpp"

using namespace atspitest;

namespace {

// A second start on the app's data folder: its exit status and what it printed.
struct SecondStart {
    int status = -1;  // -1 when it did not end in time
    std::string out, err;
};

SecondStart startAgain(const App& app) {
    testsupport::Child second({TAMBORO_EXECUTABLE}, app.environment());
    const std::optional<int> status = second.wait(30);
    return {.status = status.value_or(-1), .out = second.out(), .err = second.err()};
}

bool menuWindowShows(const Node& root) { return named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "More").has_value(); }

// One second start opens the menu: the running copy listens from before it
// takes its data folder, so a start that finds the folder taken is heard.
// The start says where the running copy is.
bool openMenuWindow(const App& app, const Node& root) {
    const SecondStart second = startAgain(app);
    EXPECT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(second.out, "Tamboro is already running on " + app.folder().string() +
                              ". Set PLUMI_DATA_DIR to another folder to run a second copy.\n");
    return waitFor([&] { return menuWindowShows(root); }, 15);
}

// The app's node on the bus, its menu window opened by a second start at
// once.
void showMenuWindow(App& app, Node& root) {
    root = applicationOf(app, 60);
    ASSERT_TRUE(root) << "the app never showed on the accessibility bus";
    ASSERT_TRUE(openMenuWindow(app, root)) << "a second start right after the launch opened no menu";
}

// The control with the keyboard focus, once one has it and `done` holds for it.
std::optional<Node> focusOnceSettled(const Node& root, const std::function<bool(const Node&)>& done) {
    std::optional<Node> focused;
    waitFor(
        [&] {
            focused = focusedControl(everything(root));
            return focused && done(*focused);
        },
        10);
    return focused;
}

// Whether an element named `name` with `role` was told as taking the focus
// from the `from`th event on.
bool toldFocus(const Listener& heard, std::size_t from, const std::string& name, AtspiRole role) {
    return heard
        .toldSince(from, "object:state-changed:focused",
                   [&](const Node& n) { return n.role() == role && n.name() == name; })
        .has_value();
}

// The app's clock in these tests (UTC): a quarter to midnight, when a
// 30-minute pause ends tomorrow and the paused card is a line shorter, and
// five past, when it ends today.
constexpr std::time_t quarterToMidnight = 1773186300;  // 2026-03-10 23:45
constexpr std::time_t fivePastMidnight = 1773187500;   // 2026-03-11 00:05

// Pauses for 30 minutes with the keyboard, then, with the focus moved away,
// resumes through the tree. Each time the chosen control goes, the focus is
// on the control that took its place, and a screen reader hears it.
void pauseAndResume(Keyboard& keys, const Node& root, bool endsTomorrow) {
    // The menu opened from the keyboard is called what its button is, and
    // its highlighted entry is told.
    Listener heard({"object:state-changed:focused"});
    ASSERT_TRUE(tabTo(keys, root, "Pause")) << "Tab never reached \"Pause\": the window has not the keyboard";
    std::size_t mark = heard.heard.size();
    keys.press(XK_Return);
    ASSERT_TRUE(waitFor([&] { return !focusedEntry(root).empty(); }, 10)) << "the pause menu did not open";
    const std::string highlighted = focusedEntry(root);
    EXPECT_TRUE(waitFor([&] { return toldFocus(heard, mark, highlighted, ATSPI_ROLE_MENU_ITEM); }, 5))
        << "the highlighted entry \"" << highlighted << "\" was not told";
    {
        const auto entry = named(everything(root), ATSPI_ROLE_MENU_ITEM, highlighted);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->parent().role(), ATSPI_ROLE_MENU);
        EXPECT_EQ(entry->parent().name(), "Pause") << "the menu does not carry its button's name";
    }
    keys.press(XK_3);
    ASSERT_TRUE(waitFor([&] { return focusedEntry(root) == "30 minutes"; }, 10));
    mark = heard.heard.size();
    keys.press(XK_Return);
    ASSERT_TRUE(waitFor([&] { return named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Resume now").has_value(); }, 10))
        << "Return on \"30 minutes\" did not pause";
    EXPECT_FALSE(menuShows(root));
    EXPECT_EQ(named(everything(root), "until tomorrow").has_value(), endsTomorrow)
        << "the app's clock is not the pinned one";
    // "Pause" went with the choice: "Resume now" took its place.
    std::optional<Node> focused = focusOnceSettled(root, [](const Node& n) { return n.name() != "Pause"; });
    ASSERT_TRUE(focused) << "after the choice nothing has the focus";
    EXPECT_EQ(focused->name(), "Resume now");
    EXPECT_TRUE(waitFor([&] { return toldFocus(heard, mark, focused->name(), focused->role()); }, 5))
        << "the focus on \"" << focused->name() << "\" was not told";

    // The focus elsewhere, "Resume now" pressed through the tree: a screen
    // reader's press takes the focus there, and when the control goes the
    // focus is on what took its place.
    ASSERT_TRUE(tabTo(keys, root, "Settings"));
    const auto resume = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Resume now");
    ASSERT_TRUE(resume);
    mark = heard.heard.size();
    ASSERT_TRUE(resume->press());
    ASSERT_TRUE(waitFor([&] { return !named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Resume now"); }, 10))
        << "\"Resume now\" did not resume";
    focused = focusOnceSettled(root, [](const Node& n) { return n.name() != "Settings"; });
    ASSERT_TRUE(focused) << "after \"Resume now\" nothing has the focus";
    EXPECT_EQ(focused->name(), "Break now");
    EXPECT_TRUE(waitFor([&] { return toldFocus(heard, mark, focused->name(), focused->role()); }, 5))
        << "the focus on \"" << focused->name() << "\" was not told";
}

// The card's label as the screen shows it, once it has not changed for a
// second (the card's countdown redraws every second beside it).
std::optional<ScreenPart> settledLabel(const Node& root, const std::string& name) {
    std::optional<ScreenPart> last;
    auto since = std::chrono::steady_clock::now();
    waitFor(
        [&] {
            const auto label = named(everything(root), name);
            const auto where = label ? label->extents() : std::nullopt;
            if (!where) return false;
            // A pixel round the label's box, two above for the lean: its
            // ink, not its neighbours'.
            auto now = screenPart(
                {.x = where->x - 1, .y = where->y - 2, .width = where->width + 2, .height = where->height + 3});
            if (!now) return false;
            if (!last || now->x != last->x || now->y != last->y || now->pixels != last->pixels) {
                last = std::move(now);
                since = std::chrono::steady_clock::now();
                return false;
            }
            return std::chrono::steady_clock::now() - since >= std::chrono::seconds(1);
        },
        15);
    if (std::chrono::steady_clock::now() - since < std::chrono::seconds(1)) return std::nullopt;
    return last;
}

}  // namespace

TEST(AtSpiMenuWindow, TheCardsLabelLeansEvenlyWithTheCard) {
    ATSPI_IN_SESSION(240);
    App app({}, true, "{}", 1773144000);  // noon
    Node root;
    ASSERT_NO_FATAL_FAILURE(showMenuWindow(app, root));
    const auto label = settledLabel(root, "Quick break in");
    ASSERT_TRUE(label) << "no settled \"Quick break in\" on the screen";
    // The card leans a degree to the left, its label with it: the capitals'
    // tops climb to the right along one straight line, no glyph a step off.
    const auto coverage = leaningink::coverageOf(
        label->width, label->height, [&](int x, int y) { return static_cast<double>(label->luminance(x, y)); });
    const double slope = std::tan(-1.0 * M_PI / 180.0);
    const auto tops = leaningink::glyphTops(label->width, label->height, coverage, slope);
    ASSERT_GE(tops.size(), 10u) << "the label's glyphs were not found on the screen";
    const leaningink::Line line = leaningink::lineThrough(tops);
    EXPECT_NEAR(line.slope, slope, 0.006) << "the label does not lean with the card";
    // Read from the edges of single pixels the tops scatter by a few tenths;
    // a glyph a row off its neighbours would stand out by a whole one.
    EXPECT_LE(line.worst, 0.75) << "a glyph steps off the label's line";
}

TEST(AtSpiMenuWindow, WithoutATrayASecondStartOpensTheMenuWhoseCommandsWork) {
    ATSPI_IN_SESSION(320);
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    App app({}, true, "{}", quarterToMidnight);
    Node root;
    ASSERT_NO_FATAL_FAILURE(showMenuWindow(app, root));
    // Near the top right of the screen, as a panel's menu would be.
    const auto more = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "More");
    ASSERT_TRUE(more);
    const auto where = more->extents();
    ASSERT_TRUE(where);
    EXPECT_GT(where->x, keys.screenWidth() / 2) << "the menu is not near the top right";
    EXPECT_LT(where->y, 700);

    ASSERT_NO_FATAL_FAILURE(pauseAndResume(keys, root, true));

    // Escape closes the window; losing the focus does too.
    keys.press(XK_Escape);
    EXPECT_TRUE(waitFor([&] { return !menuWindowShows(root); }, 10)) << "Escape left the menu window open";
    ASSERT_TRUE(openMenuWindow(app, root));
    // The window takes the keyboard once it shows: only then can it lose it.
    ASSERT_TRUE(waitFor([&] { return focusedControl(everything(root)).has_value() && keys.appHoldsFocus(); }, 10))
        << "the menu window never took the keyboard";
    keys.focusAnotherWindow();
    EXPECT_TRUE(waitFor([&] { return !menuWindowShows(root); }, 15)) << "the menu window stayed when it lost the focus";

    // Quit with the keyboard: More, then its last entry.
    ASSERT_TRUE(openMenuWindow(app, root));
    ASSERT_TRUE(tabTo(keys, root, "More"));
    keys.press(XK_Return);
    ASSERT_TRUE(waitFor([&] { return menuShows(root); }, 10));
    keys.press(XK_End);
    ASSERT_TRUE(waitFor([&] { return focusedEntry(root) == "Quit Tamboro"; }, 10));
    keys.press(XK_Return);
    EXPECT_TRUE(waitFor([&] { return !app.running(); }, 20)) << "\"Quit Tamboro\" did not quit";
}

// Just after midnight the pause ends the same day: the card keeps its
// countdown, and the focus follows the same rule.
TEST(AtSpiMenuWindow, AfterMidnightTheFocusStaysOnWhatTookTheChosenControlsPlace) {
    ATSPI_IN_SESSION(240);
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    App app({}, true, "{}", fivePastMidnight);
    Node root;
    ASSERT_NO_FATAL_FAILURE(showMenuWindow(app, root));
    ASSERT_NO_FATAL_FAILURE(pauseAndResume(keys, root, false));
}

TEST(AtSpiMenuWindow, WithoutATrayABreakStartsFromTheMenuWindowThroughTheTree) {
    ATSPI_IN_SESSION(240);
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    // At noon: a break may start at any time of day, the clock pinned all the same.
    App app({}, true, "{}", 1773144000);
    Node root;
    ASSERT_NO_FATAL_FAILURE(showMenuWindow(app, root));
    const auto breakNow = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Break now");
    ASSERT_TRUE(breakNow);
    ASSERT_TRUE(breakNow->press());
    EXPECT_TRUE(waitFor([&] { return !menuWindowShows(root); }, 10)) << "the menu stayed over the break";
    EXPECT_TRUE(waitFor(
        [&] {
            for (const Node& n : withRole(everything(root), ATSPI_ROLE_TIMER))
                if (n.has(ATSPI_STATE_SHOWING)) return true;
            return false;
        },
        20))
        << "no break started";
}
