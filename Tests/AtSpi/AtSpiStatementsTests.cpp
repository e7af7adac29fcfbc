// What each design-system piece says to a screen reader, read from the live
// app's tree over the accessibility bus: each row names a window's element
// by role and name, and what it must say (its value, its hint, its states),
// and what must not be read beside it. The app's clock is pinned, and its
// data folder holds a six-day streak and a Plumi with three of six traits.

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "AtSpi/AtSpiFinding.hpp"
#include "AtSpi/AtSpiFocus.hpp"

using namespace atspitest;

namespace {

constexpr std::time_t atNoon = 1773144000;  // 2026-03-10 12:00 UTC

// Six days in a row with breaks up to today's: a yuzu Plumi, playful, with
// three of its six traits (paws among them) shown today.
std::string sixDayStreak() {
    std::string out = "{";
    for (int d = 5; d <= 10; ++d) {
        char day[16];
        std::snprintf(day, sizeof day, "2026-03-%02d", d);
        if (d > 5) out += ",";
        out.append("\"").append(day).append("\":{\"day\":\"").append(day);
        out.append("\",\"base\":\"yuzu\",\"rests\":").append(d == 10 ? "3" : "1");
        out.append(",\"traits\":{\"personality\":\"playful\"}}");
    }
    return out + "}";
}

const std::string mascotName = "Yuzu Plumi, playful, 3 of 6 revealed";

std::string description(const Node& n) {
    gchar* text = atspi_accessible_get_description(n.get(), nullptr);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// One statement: the element of `role` named `name` (verbatim), with its
// value text (a regular expression; empty: none is checked), its hint, and
// the states it must hold and must not.
struct Row {
    const char* statement;
    AtspiRole role;
    std::string name;
    std::string value;  // matched whole against the "value" attribute
    std::optional<std::string> hint;
    std::vector<AtspiStateType> states;
    std::vector<AtspiStateType> notStates;
};

// Names that must not be read (the words inside one element), each showing
// nowhere in the window.
struct Unread {
    const char* why;
    std::string name;
};

void expectRows(const Node& root, const std::vector<Row>& rows, const std::vector<Unread>& unread) {
    // The rows show once the window's frames are read (a celebration's
    // parts arrive one after another).
    std::vector<Node> nodes;
    waitFor(
        [&] {
            nodes = everything(root);
            return std::all_of(rows.begin(), rows.end(),
                               [&](const Row& row) { return named(nodes, row.role, row.name).has_value(); });
        },
        20);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.statement);
        const auto n = named(nodes, row.role, row.name);
        if (!n) {
            std::string shown;
            for (const Node& m : nodes)
                if (m.has(ATSPI_STATE_SHOWING)) shown += "\n  " + m.roleName() + " \"" + m.name() + "\"";
            ADD_FAILURE() << "no " << atspi_role_get_name(row.role) << " \"" << row.name << "\"; the tree:" << shown;
            continue;
        }
        if (!row.value.empty()) {
            EXPECT_TRUE(std::regex_match(n->attribute("value"), std::regex(row.value)))
                << "its value reads \"" << n->attribute("value") << "\"";
        }
        if (row.hint) {
            EXPECT_EQ(description(*n), *row.hint);
        }
        for (AtspiStateType s : row.states) EXPECT_TRUE(n->has(s)) << "lacks state " << s;
        for (AtspiStateType s : row.notStates) EXPECT_FALSE(n->has(s)) << "has state " << s;
        // One element: nothing inside it is read on its own.
        EXPECT_EQ(n->children().size(), 0u) << "it holds elements of its own";
    }
    for (const Unread& u : unread) EXPECT_FALSE(named(nodes, u.name)) << u.why << ": \"" << u.name << "\" is read";
    // Nothing that says something reads as an unknown thing (a chip's "5").
    for (const Node& n : nodes) {
        if (!n.has(ATSPI_STATE_SHOWING) || n.name().empty()) continue;
        EXPECT_NE(n.role(), ATSPI_ROLE_UNKNOWN) << "an unknown \"" << n.name() << "\"";
    }
}

// The menu as its own window: a second start opens it where no panel
// shows the app's item.
void showMenuWindow(App& app, Node& root) {
    root = applicationOf(app, 60);
    ASSERT_TRUE(root) << "the app never showed on the accessibility bus";
    testsupport::Child second({TAMBORO_EXECUTABLE}, app.environment());
    ASSERT_EQ(second.wait(30).value_or(-1), 0) << second.err();
    ASSERT_TRUE(namedShown(root, ATSPI_ROLE_PUSH_BUTTON, "More", 15)) << "a second start opened no menu";
}

// The names the focus stops at, Tab after Tab from where it is, until it
// comes round again (at most `most` stops).
std::vector<std::string> tabRound(Keyboard& keys, const Node& root, int most) {
    std::vector<std::string> round;
    std::optional<Node> focused = focusedControl(everything(root));
    if (!focused) return round;
    const std::string first = focused->name();
    round.push_back(first);
    for (int i = 0; i < most; ++i) {
        const std::string before = round.back();
        keys.press(XK_Tab);
        std::string now;
        waitFor(
            [&] {
                const auto f = focusedControl(everything(root));
                now = f ? f->name() : "";
                return !now.empty() && now != before;
            },
            5);
        if (now.empty() || now == first) break;
        round.push_back(now);
    }
    return round;
}

}  // namespace

TEST(AtSpiStatements, TheMenuWindowReadsEachPieceAsOneElementAndTabReachesEachControlOnce) {
    ATSPI_IN_SESSION(240);
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    App app({}, true, sixDayStreak(), atNoon);
    Node root;
    ASSERT_NO_FATAL_FAILURE(showMenuWindow(app, root));
    const std::vector<Row> rows{
        {"the mascot: one button named for the day's creature",
         ATSPI_ROLE_PUSH_BUTTON,
         mascotName,
         "",
         "Poke Plumi",
         {ATSPI_STATE_FOCUSABLE}},
        {"the streak chip: one element, its count spelled out", ATSPI_ROLE_LABEL, "6-day streak", "", std::nullopt},
        {"the reveal dots: the whole row one element", ATSPI_ROLE_LABEL, "3 of 6 revealed, next: rosy cheeks", "",
         std::nullopt},
        {"the card's progress bar: its value in per cent", ATSPI_ROLE_PROGRESS_BAR, "Quick break in", "[0-9]+ percent",
         std::nullopt},
    };
    const std::vector<Unread> unread{{"the dots' words are part of the row", "next: rosy cheeks"},
                                     {"the chip's number is part of the chip", "6"}};
    expectRows(root, rows, unread);

    // By keys: the focus goes round the window's controls, each once, and
    // they are the controls the tree says take the focus.
    ASSERT_TRUE(waitFor([&] { return keys.appHoldsFocus(); }, 10)) << "the menu window never took the keyboard";
    if (!focusedControl(everything(root))) keys.press(XK_Tab);
    ASSERT_TRUE(waitFor([&] { return focusedControl(everything(root)).has_value(); }, 10)) << "Tab focuses nothing";
    const std::vector<std::string> round = tabRound(keys, root, 30);
    std::map<std::string, int> stops;
    for (const std::string& name : round) ++stops[name];
    for (const auto& [name, count] : stops)
        EXPECT_EQ(count, 1) << "Tab stops at \"" << name << "\" " << count << " times";
    std::set<std::string> focusable;
    for (const Node& n : everything(root))
        if (n.has(ATSPI_STATE_SHOWING) && n.has(ATSPI_STATE_FOCUSABLE) && pressable(n)) focusable.insert(n.name());
    EXPECT_EQ(std::set<std::string>(round.begin(), round.end()), focusable)
        << "Tab's round and the tree's focusable controls differ";
    EXPECT_TRUE(stops.contains(mascotName)) << "Tab never reaches the mascot";
}

TEST(AtSpiStatements, TheSettingsWindowNamesItsMascotsAloneAndReadsItsSwitchesOnOrOff) {
    ATSPI_IN_SESSION(240);
    App app({"--open-settings"}, true, sixDayStreak(), atNoon);
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    expectRows(
        root,
        {{"the sidebar's mascot: its creature's name alone", ATSPI_ROLE_PUSH_BUTTON, mascotName, "", "Poke Plumi"}},
        {{"the sidebar adds no words of its own", mascotName + ", in the sidebar"}});
    // Every switch of every page reads "On" or "Off", as its checked state says.
    int switches = 0;
    for (const std::string& page : settingsPageNames(root)) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(openPage(root, page));
        for (const Node& n : withRole(everything(root), ATSPI_ROLE_TOGGLE_BUTTON)) {
            // The window's own menu button in its title bar is the toolkit's.
            if (n.name() == "Menu") continue;
            ++switches;
            EXPECT_EQ(n.attribute("value"), n.has(ATSPI_STATE_CHECKED) ? "On" : "Off") << n.name();
        }
        if (page == "Plumi") {
            expectRows(root,
                       {{"the page header's mascot: its creature's name alone", ATSPI_ROLE_PUSH_BUTTON, mascotName, "",
                         "Poke Plumi"},
                        // The dots are one text inside the combined row titled
                        // "Today", which reads its title and its dots as one.
                        {"today's reveal dots, in their combined row", ATSPI_ROLE_LABEL,
                         "Today, 3 of 6 revealed, next: rosy cheeks", ""}},
                       {{"the header adds no words of its own", mascotName + ", in the page header"}});
        }
    }
    EXPECT_GT(switches, 0);
}

TEST(AtSpiStatements, TheBreakScreenShowsItsMascotAsOneNamedPictureThatCannotBePoked) {
    ATSPI_IN_SESSION(200);
    App app({"--demo-break"}, true, sixDayStreak(), atNoon);
    Node root = applicationOf(app, 60);
    ASSERT_TRUE(root);
    ASSERT_TRUE(firstShown(root, ATSPI_ROLE_TIMER, 30)) << "no break screen";
    expectRows(root,
               {{"the break screen's mascot: a picture, no button",
                 ATSPI_ROLE_IMAGE,
                 mascotName,
                 "",
                 "",
                 {},
                 {ATSPI_STATE_FOCUSABLE}}},
               {});
}

TEST(AtSpiStatements, AfterACompletedBreakTheCelebrationReadsItsPiecesAsOneElementEach) {
    ATSPI_IN_SESSION(240);
    App app({}, true, sixDayStreak(), atNoon);
    Node root;
    ASSERT_NO_FATAL_FAILURE(showMenuWindow(app, root));
    const auto breakNow = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Break now");
    ASSERT_TRUE(breakNow);
    ASSERT_TRUE(breakNow->press());
    ASSERT_TRUE(firstShown(root, ATSPI_ROLE_TIMER, 20)) << "no break started";
    // The quick break ends; its celebration shows what grew for 3 s.
    const std::string grown = "Yuzu Plumi, playful, 4 of 6 revealed";
    ASSERT_TRUE(namedShown(root, ATSPI_ROLE_IMAGE, grown, 60)) << "no celebration with the grown Plumi";
    expectRows(root,
               {{"the celebration's mascot", ATSPI_ROLE_IMAGE, grown, "", ""},
                {"the celebration's large streak chip, with its hover help", ATSPI_ROLE_LABEL, "6-day streak", "",
                 "6 days in a row with a break. A few days off won't end it, but skipping every break in a day "
                 "will."},
                {"the celebration's reveal dots, which show no words", ATSPI_ROLE_LABEL,
                 "4 of 6 revealed, next: an accessory", ""}},
               {});
}
