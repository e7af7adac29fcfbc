// The popover's menu where no panel shows the app's item: this session has
// no StatusNotifier watcher and no XEmbed tray, so a second start opens the
// popover as a window of its own. Driven with the real keyboard (XTest) and
// through the accessibility tree, as a user and a screen reader reach it.

#include <chrono>

#include "AtSpi/AtSpiFinding.hpp"
#include "AtSpi/AtSpiFocus.hpp"
#include "AtSpi/AtSpiListener.hpp"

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

// Starts the app again until its menu shows: the running copy's listener
// reaches the bus a moment after its launch. Every start leaves quietly.
bool openMenuWindow(const App& app, const Node& root) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const SecondStart second = startAgain(app);
        EXPECT_EQ(second.status, 0) << second.err;
        EXPECT_EQ(second.out, "") << "a second start that opens the menu has nothing to say";
        if (waitFor([&] { return menuWindowShows(root); }, 8)) return true;
    }
    return false;
}

// The app's node on the bus, its menu window opened by a second start.
void showMenuWindow(App& app, Node& root) {
    root = applicationOf(app, 60);
    ASSERT_TRUE(root) << "the app never showed on the accessibility bus";
    ASSERT_TRUE(openMenuWindow(app, root)) << "a second start opened no menu";
}

// Whether an element named `name` with `role` was told as taking the focus
// from the `from`th event on.
bool toldFocus(const Listener& heard, std::size_t from, const std::string& name, AtspiRole role) {
    return heard
        .toldSince(from, "object:state-changed:focused",
                   [&](const Node& n) { return n.role() == role && n.name() == name; })
        .has_value();
}

}  // namespace

TEST(AtSpiMenuWindow, WithoutATrayASecondStartOpensTheMenuWhoseCommandsWork) {
    ATSPI_IN_SESSION(320);
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    App app({});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showMenuWindow(app, root));
    // Near the top right of the screen, as a panel's menu would be.
    const auto more = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "More");
    ASSERT_TRUE(more);
    const auto where = more->extents();
    ASSERT_TRUE(where);
    EXPECT_GT(where->x, keys.screenWidth() / 2) << "the menu is not near the top right";
    EXPECT_LT(where->y, 700);

    // Pause for 30 minutes with the keyboard. The menu opened from the
    // keyboard is called what its button is, and its highlighted entry is told.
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
    // "Pause" went with the choice: the focus is on the nearest control
    // still shown, and a screen reader hears where.
    std::optional<Node> focused;
    ASSERT_TRUE(waitFor(
        [&] {
            focused = focusedControl(everything(root));
            return focused && focused->name() != "Pause";
        },
        10))
        << "after the choice nothing has the focus";
    EXPECT_FALSE(focused->name().empty());
    EXPECT_TRUE(waitFor([&] { return toldFocus(heard, mark, focused->name(), focused->role()); }, 5))
        << "the focus on \"" << focused->name() << "\" was not told";

    // "Resume now" through the tree: the focus again lands on a control shown.
    const auto resume = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Resume now");
    ASSERT_TRUE(resume);
    mark = heard.heard.size();
    ASSERT_TRUE(resume->press());
    ASSERT_TRUE(waitFor([&] { return !named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Resume now"); }, 10))
        << "\"Resume now\" did not resume";
    ASSERT_TRUE(waitFor(
        [&] {
            focused = focusedControl(everything(root));
            return focused.has_value();
        },
        10))
        << "after \"Resume now\" nothing has the focus";
    EXPECT_TRUE(waitFor([&] { return toldFocus(heard, mark, focused->name(), focused->role()); }, 5))
        << "the focus on \"" << focused->name() << "\" was not told";

    // Escape closes the window; losing the focus does too.
    keys.press(XK_Escape);
    EXPECT_TRUE(waitFor([&] { return !menuWindowShows(root); }, 10)) << "Escape left the menu window open";
    ASSERT_TRUE(openMenuWindow(app, root));
    // The window takes the keyboard once it shows: only then can it lose it.
    ASSERT_TRUE(waitFor([&] { return focusedControl(everything(root)).has_value(); }, 10))
        << "the menu window never took the keyboard";
    // As a user clicks elsewhere again when a click came while the window was
    // still taking the keyboard (its hold ends a moment after it shows).
    auto lastMove = std::chrono::steady_clock::now();
    keys.focusAnotherWindow();
    EXPECT_TRUE(waitFor(
        [&] {
            if (std::chrono::steady_clock::now() - lastMove > std::chrono::seconds(2)) {
                keys.focusAnotherWindow();
                lastMove = std::chrono::steady_clock::now();
            }
            return !menuWindowShows(root);
        },
        15))
        << "the menu window stayed when it lost the focus";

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

TEST(AtSpiMenuWindow, WithoutATrayABreakStartsFromTheMenuWindowThroughTheTree) {
    ATSPI_IN_SESSION(240);
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    App app({});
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
