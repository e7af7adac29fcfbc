/*
 * Starts the app in each test, reaches one of its windows over the accessibility bus and compares
 * what is exposed there with what is expected. For the table checks, the showing part of the tree
 * is flattened once into a list of records with role, name and holder, and the statements are then
 * judged against that list without asking for a new one. The list therefore has to be taken after
 * the page has drawn, and the waiting comes first. The other checks act on the app with presses,
 * keys or set values and poll the tree until the effect shows, because the app answers in its own
 * time from another process.
 */
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AtSpi/AtSpiFinding.hpp"
#include "AtSpi/AtSpiFocus.hpp"
#include "AtSpi/AtSpiListener.hpp"
#include "Support/PinnedClock.hpp"

// What the settings window says of itself to a screen reader, row by row:
// each statement of how a row, a list entry or a control reads, checked in
// the live tree of the running app (its clock pinned, so every detail line
// is the same at any hour of the run).

using namespace atspitest;

namespace {

// The tests that seed their data with twoPlumis leave this out and take their dates from
// pinnedNowSeconds instead.
constexpr std::time_t atNoon = 1773144000;  // 2026-03-10 12:00 UTC

// Every showing node under `root` with the node that holds it.
struct Seen {
    // Still asked for its value and states when a statement is checked, whereas the role and name
    // beside it are copies from the moment of the walk.
    Node node;
    std::string holder;  // the name of the element it sits in; empty at the window's top
    AtspiRole role;
    std::string name;
};

// Walks depth first and lists a parent before its children, so the order of `out` is the order of
// the tree. Host nodes are walked through but not listed: with frame, unnamed panel, panel
// "Volume" and slider "Volume" nested in that order, the list gets the panel with holder "" and
// the slider with holder "Volume".
void gather(const Node& at, const std::string& holder, std::vector<Seen>& out, int depth = 0) {
    // Bounds the walk on a very deep or very large tree. The size is tested on entry only, so the
    // list can end somewhat past 5000, as the loops already open still add their own children.
    if (depth > 24 || out.size() > 5000) return;
    for (Node& c : at.children()) {
        // Skipping a node drops its whole subtree, even if something below it claims to be
        // showing.
        if (!c.has(ATSPI_STATE_SHOWING)) continue;
        const AtspiRole role = c.role();
        const std::string name = c.name();
        // The host's own panels are no element of the page.
        const bool element = !(role == ATSPI_ROLE_PANEL && name.empty()) && role != ATSPI_ROLE_FRAME &&
                             role != ATSPI_ROLE_FILLER && role != ATSPI_ROLE_DRAWING_AREA;
        if (element) out.push_back({c, holder, role, name});
        // A skipped host node hands down the holder it was given. A listed element hands down its
        // own name, so what sits in an element without a name gets the holder "", just as at the
        // window's top.
        gather(c, element ? name : holder, out, depth + 1);
    }
}

std::vector<Seen> seen(const Node& app) {
    // The AT-SPI client library keeps names, states and children it has read before. Without this,
    // a snapshot taken after a press or a page change could repeat the old tree.
    atspi_accessible_clear_cache(app.get());
    std::vector<Seen> out;
    gather(app, "", out);
    return out;
}

std::string describe(const std::vector<Seen>& all) {
    std::string out;
    for (const Seen& s : all)
        out += "\n  " + s.node.roleName() + " \"" + s.name + "\" in \"" + s.holder + "\" value \"" +
               s.node.attribute("value") + "\"";
    return out;
}

// One statement: the element a screen reader meets, what holds it, and what
// it reads besides its name.
struct Statement {
    // An empty text marks a row that carries on the statement above it in the table.
    const char* says;  // the statement, for the failure message
    AtspiRole role;
    std::string name;                                  // verbatim
    // Left unset, any holder will do. That differs from "", which demands that no named element
    // holds it.
    std::optional<std::string> holder = std::nullopt;  // the element it sits in; "" for none
    std::optional<std::string> value = std::nullopt;   // the "value" it says
    std::optional<bool> checked = std::nullopt;
};

// A missing element ends this call alone, so the callers' loops go on and report the other
// statements of the page too.
void expectStatement(const std::vector<Seen>& all, const Statement& s) {
    SCOPED_TRACE(s.says);
    // The first match in tree order is the one whose value and state are checked. Where a role and
    // name occur twice, only the holder can pick the right one.
    const auto it = std::find_if(all.begin(), all.end(), [&](const Seen& e) {
        return e.role == s.role && e.name == s.name && (!s.holder || e.holder == *s.holder);
    });
    // The tree is described only when the assertion fails, so the extra value queries cost nothing
    // while the statements hold.
    ASSERT_NE(it, all.end()) << "no " << atspi_role_get_name(s.role) << " \"" << s.name << "\""
                             << (s.holder ? " in \"" + *s.holder + "\"" : std::string())
                             << "; the page reads:" << describe(all);
    if (s.value) {
        EXPECT_EQ(it->node.attribute("value"), *s.value);
    }
    if (s.checked) {
        EXPECT_EQ(it->node.has(ATSPI_STATE_CHECKED), *s.checked);
    }
}

// Words that belong to an element and must not be read on their own.
void expectNotAlone(const std::vector<Seen>& all, const std::vector<std::string>& words) {
    for (const std::string& w : words) {
        for (const Seen& e : all) {
            // The role matters because the same words may rightly name a control: "Blink with
            // Plumi" is listed as not alone and is also the name of its row's switch. Names are
            // compared whole, so "every" does not object to "Quick breaks every".
            EXPECT_FALSE(e.name == w && e.role == ATSPI_ROLE_LABEL) << "\"" << w << "\" is read on its own";
        }
    }
}

// Ignores the holder, unlike expectStatement, and returns a copy of the first match in tree order.
std::optional<Seen> find(const std::vector<Seen>& all, AtspiRole role, const std::string& name) {
    for (const Seen& e : all)
        if (e.role == role && e.name == name) return e;
    return std::nullopt;
}

}  // namespace

// Unfolds the page's "more options", when it has one; true once open.
bool unfold(const Node& root) {
    // The text stops before the plural, so "1 more option" and "3 more options" both match. After
    // a successful press the result is whether "fewer options" appeared in time; when no such
    // button takes a press, the loop falls through to true, which is how a page without a fold
    // passes.
    for (const Node& n : withRole(everything(root), ATSPI_ROLE_PUSH_BUTTON))
        if (n.name().find(" more option") != std::string::npos && n.press())
            return waitFor([&] { return named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "fewer options").has_value(); },
                           10);
    return true;
}

TEST(AtSpiSettingsStatements, EveryRowReadsAsItsStatementSays) {
    ATSPI_IN_SESSION(400);
    App app({"--open-settings"}, true, "{}", atNoon);
    Node root;
    // A fatal assertion inside a helper returns from that helper alone. The wrapper is what stops
    // the test before it goes on with an empty root.
    ASSERT_NO_FATAL_FAILURE(showSettingsPage(app, root, "General"));
    // The dark look: there the title fields draw placeholders of their own.
    const auto dark = namedShown(root, ATSPI_ROLE_RADIO_BUTTON, "Appearance: Dark", 10);
    ASSERT_TRUE(dark);
    ASSERT_TRUE(dark->press());
    // The button is looked up afresh on each poll, so the answer does not hang on the node found
    // before the press. The General table further down expects "Appearance: Dark" to be checked,
    // which relies on this step.
    ASSERT_TRUE(waitFor(
        [&] {
            const auto now = named(everything(root), ATSPI_ROLE_RADIO_BUTTON, "Appearance: Dark");
            return now && now->has(ATSPI_STATE_CHECKED);
        },
        10));

    // A row's name is its title and detail joined by a comma. Each of these strings serves both as
    // the name of the row's panel and as the holder its controls must have. The details are
    // spelled out again in the notAlone lists, where wording left behind after a change would go
    // on passing while testing nothing.
    const std::string quick = "Quick breaks, A moment to rest your eyes.";
    const std::string longRow = "Long breaks, About every hour.";
    const std::string nudges = "Nudges, Blink, sit up, breathe.";
    const std::string blink = "Blink with Plumi, Three slow, full blinks.";
    const std::string appearance = "Appearance, The break screen is dark in all three.";
    struct Page {
        std::string name;
        // Must not be empty: its last entry is the one the loop below waits for, so that should be
        // something that shows once the page is complete.
        std::vector<Statement> reads;
        std::vector<std::string> notAlone;  // words read only as part of an element
    };
    // The fields of a statement are positional, with holder, value and checked last. A switch or
    // radio therefore passes std::nullopt for the value to reach its checked state, while a combo
    // box stops at the value, as with "20 min".
    const Page pages[] = {
        {"Breaks",
         {
             {"a row not combined is a group of its title and detail", ATSPI_ROLE_PANEL, quick, ""},
             {"holding its choosers, each named for what it sets", ATSPI_ROLE_COMBO_BOX, "Quick breaks every", quick,
              "20 min"},
             {"", ATSPI_ROLE_COMBO_BOX, "Quick break length", quick, "45 sec"},
             {"", ATSPI_ROLE_PANEL, longRow, ""},
             {"", ATSPI_ROLE_COMBO_BOX, "Long break every", longRow, "3rd break"},
             {"", ATSPI_ROLE_PANEL, nudges, ""},
             {"the nudge count's segments", ATSPI_ROLE_RADIO_BUTTON, "Nudges between breaks: one", nudges, std::nullopt,
              true},
             {"a combined row of segments is one group named by its title and detail", ATSPI_ROLE_PANEL,
              "Plumi peeks in first, A heads-up 1 min before.", ""},
             {"holding them", ATSPI_ROLE_RADIO_BUTTON, "Plumi peeks in first: long only",
              "Plumi peeks in first, A heads-up 1 min before."},
             {"a combined row is its one control, named by its title and detail", ATSPI_ROLE_COMBO_BOX,
              "Countdown by your pointer, The last seconds before the break.", "", "5 sec"},
             {"a combined row without a detail", ATSPI_ROLE_TOGGLE_BUTTON, "Cover all displays", "", std::nullopt,
              true},
             {"a title list's button says the Part's word", ATSPI_ROLE_PUSH_BUTTON, "Add", ""},
             {"its field says which list", ATSPI_ROLE_ENTRY, "Add a title for quick breaks", ""},
         },
         {"A moment to rest your eyes.", "About every hour.", "Plumi peeks in first", "Cover all displays",
          "The last seconds before the break.", "every", "for", "between breaks", "e.g. \"Look at the mango tree\"",
          "e.g. \"Walk to the kitchen\""}},
        {"Nudges",
         {
             {"a combined row of two controls is one group", ATSPI_ROLE_PANEL, blink, ""},
             {"holding the preview button, named as the Part names it", ATSPI_ROLE_PUSH_BUTTON, "Preview", blink},
             {"and the row's switch", ATSPI_ROLE_TOGGLE_BUTTON, "Blink with Plumi", blink, std::nullopt, true},
             {"a combined row with one switch", ATSPI_ROLE_TOGGLE_BUTTON,
              "Dim the screen behind them, Just while one's up, so it's hard to miss.", ""},
             {"a combined row with one dropdown", ATSPI_ROLE_COMBO_BOX, "Size, Clicks pass straight through them.", "",
              "Medium"},
         },
         {"Three slow, full blinks.", "Blink with Plumi", "Size", "Clicks pass straight through them."}},
        {"Auto-pause",
         {
             {"a switch row", ATSPI_ROLE_TOGGLE_BUTTON, "On a call, When an app is using your microphone.", "",
              std::nullopt, true},
             {"an app's name stack is one element", ATSPI_ROLE_LABEL, "Claude, not installed", ""},
             {"its remove button", ATSPI_ROLE_PUSH_BUTTON, "Remove Claude", ""},
             {"a list's button says the Part's words", ATSPI_ROLE_PUSH_BUTTON, "Add an app", ""},
         },
         {"not installed", "Claude", "When an app is using your microphone."}},
        {"General",
         {
             {"a combined row of segments is one group", ATSPI_ROLE_PANEL, appearance, ""},
             {"holding its segments", ATSPI_ROLE_RADIO_BUTTON, "Appearance: Dark", appearance, std::nullopt, true},
             {"the volume row", ATSPI_ROLE_PANEL, "Volume", ""},
             {"its slider reads a percentage", ATSPI_ROLE_SLIDER, "Volume", "Volume"},
             {"", ATSPI_ROLE_PUSH_BUTTON, "Play", "Volume"},
             {"a sound switch says its row's title", ATSPI_ROLE_TOGGLE_BUTTON, "Nudges", ""},
         },
         {"The break screen is dark in all three."}},
    };
    for (const Page& page : pages) {
        SCOPED_TRACE(page.name);
        ASSERT_TRUE(openPage(root, page.name));
        ASSERT_TRUE(unfold(root));
        // Once the page's last statement reads, the page has drawn.
        std::vector<Seen> all;
        // The result is dropped on purpose. If the last statement never reads, `all` still holds
        // the latest snapshot, and the checks below then name each missing element and print the
        // tree.
        waitFor(
            [&] {
                all = seen(root);
                return find(all, page.reads.back().role, page.reads.back().name).has_value();
            },
            10);
        for (const Statement& s : page.reads) expectStatement(all, s);
        expectNotAlone(all, page.notAlone);
        // No control's words are made up: none says more than its Part.
        for (const Seen& e : all) {
            // The fragments are searched for anywhere in a name, and their punctuation and spaces
            // are what let the proper names through: "Preview" lacks the colon of "Preview: ", and
            // "Add an app" does not go on with " to ".
            for (const char* added : {"What makes a sound: ", "Preview: ", "Add to ", "Add an app to ",
                                      ", in the sidebar", ", in the page header"})
                EXPECT_EQ(e.name.find(added), std::string::npos) << e.name;
        }
    }
    // The tag toggles of the alerts read selected while on.
    ASSERT_TRUE(openPage(root, "Auto-pause"));
    // Waits for the page to show, so "Games" can then be looked up once without a wait. The two
    // tags are expected in opposite states, so a toggle that always read selected would fail.
    const auto calls = namedShown(root, ATSPI_ROLE_TOGGLE_BUTTON, "Calls", 10);
    ASSERT_TRUE(calls);
    EXPECT_TRUE(calls->has(ATSPI_STATE_SELECTED));
    const auto games = named(everything(root), ATSPI_ROLE_TOGGLE_BUTTON, "Games");
    ASSERT_TRUE(games);
    EXPECT_FALSE(games->has(ATSPI_STATE_SELECTED));
}

// A page's controls as Tab meets them, round the window: each named within
// what holds it ("Blink with Plumi, …/Preview").
TEST(AtSpiSettingsStatements, TabAndTheTreeMeetEachControlOfAPageOnce) {
    ATSPI_IN_SESSION(300);
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    App app({"--open-settings"}, true, "{}", atNoon);
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettingsPage(app, root, "Nudges"));
    ASSERT_TRUE(unfold(root));
    // Looks at the direct parent only, while gather carries a holder down through unnamed panels.
    // Controls of the same name stay apart here only if their own parents are panels with
    // different names; otherwise they share a key and are counted together.
    const auto keyOf = [](const Node& n) {
        const Node holder = n.parent();
        const bool grouped = holder && holder.role() == ATSPI_ROLE_PANEL && !holder.name().empty();
        return (grouped ? holder.name() + "/" : std::string()) + n.name();
    };
    // What the tree offers the keys: the page's focusable controls.
    std::map<std::string, int> inTree;
    // Counts instead of a plain set, because two controls may share a key, and Tab must then stop
    // at that key twice.
    for (const Seen& e : seen(root))
        if (pressable(e.node) && e.node.has(ATSPI_STATE_FOCUSABLE)) ++inTree[keyOf(e.node)];
    // The comparison below loops over this map and would pass without checking anything if the
    // tree had come back empty.
    ASSERT_GT(inTree.size(), 10u);
    // One round of Tab.
    std::map<std::string, int> stops;
    std::string first, previous, order;
    // The limit ends the loop if the focus never comes round. The round closes when the first key
    // is met again, so that key has to belong to a single control: stops A, B, C, A count A, B and
    // C once each.
    for (int i = 0; i < 150; ++i) {
        keys.press(XK_Tab);
        std::string now;
        waitFor(
            [&] {
                const auto focused = focusedControl(everything(root));
                now = focused && focused->has(ATSPI_STATE_FOCUSABLE) ? keyOf(*focused) : std::string();
                // Right after the key press the tree may still report the old focus, so only a key
                // other than the previous one counts as the new stop.
                return !now.empty() && now != previous;
            },
            3);
        // A Tab with no new stop to show for it is not counted, but it does use up one of the 150
        // presses. Two neighbouring stops with the same key would count as one.
        if (now.empty() || now == previous) continue;
        previous = now;
        order += "\n  " + now;
        // The break comes before the counting, so the stop that closes the round is not added a
        // second time.
        if (first.empty()) first = now;
        else if (now == first) break;
        ++stops[now];
    }
    // Each element once (the day's Plumi is two: the sidebar's and the header's).
    for (const auto& [key, count] : inTree)
        EXPECT_EQ(stops[key], count) << key << " met " << stops[key] << " times by Tab in the round:" << order;
    // The loop above adds a zero entry for each key Tab never met. Those keys come from inTree and
    // pass here, so what fails is a real stop that the tree did not offer.
    for (const auto& [key, count] : stops) EXPECT_TRUE(inTree.contains(key)) << key << " is a stop not in the tree";
}

namespace {

// The General page's volume slider, read afresh.
std::optional<Node> volumeSlider(const Node& root) {
    // Narrowed to sliders first, because the row's panel is named "Volume" too.
    return named(withRole(everything(root), ATSPI_ROLE_SLIDER), "Volume");
}

// Empty both when the slider is not in the tree and when it gives no reading, so a poll can simply
// try again.
std::optional<double> volumeNow(const Node& root) {
    const auto slider = volumeSlider(root);
    if (!slider) return std::nullopt;
    const auto reading = valueOf(*slider);
    return reading ? std::optional<double>(reading->current) : std::nullopt;
}

// AT-SPI runs actions by index, so the name has to be searched for. The result is false if the
// node has no actions, none has this name, or the app refuses the action. The interface and each
// name are the caller's to release, hence the unref and the g_free on every pass.
bool doNamedAction(const Node& n, const std::string& name) {
    AtspiAction* action = atspi_accessible_get_action_iface(n.get());
    if (!action) return false;
    bool done = false;
    const int count = atspi_action_get_n_actions(action, nullptr);
    for (int i = 0; i < count && !done; ++i) {
        gchar* its = atspi_action_get_action_name(action, i, nullptr);
        // The null test comes first because comparing a std::string with a null pointer is
        // undefined.
        if (its && name == its) done = atspi_action_do_action(action, i, nullptr);
        g_free(its);
    }
    g_object_unref(action);
    return done;
}

}  // namespace

TEST(AtSpiSettingsStatements, TheVolumeSliderMovesByItsStepsAndByAValueSetThroughTheTree) {
    ATSPI_IN_SESSION(200);
    App app({"--open-settings"}, true, "{}", atNoon);
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettingsPage(app, root, "General"));
    ASSERT_TRUE(waitFor([&] { return volumeSlider(root).has_value(); }, 10)) << "no \"Volume\" slider";

    // A value set as a screen reader sets it (SetCurrentValue).
    {
        const auto slider = volumeSlider(root);
        AtspiValue* value = atspi_accessible_get_value_iface(slider->get());
        ASSERT_NE(value, nullptr);
        EXPECT_TRUE(atspi_value_set_current_value(value, 0.3, nullptr));
        g_object_unref(value);
    }
    // The value arrives as a double that may have gone through arithmetic, so it is compared
    // within a small tolerance. The steps below start from this 0.3, so it has to be in place
    // before they run.
    ASSERT_TRUE(waitFor([&] { return volumeNow(root) && std::abs(*volumeNow(root) - 0.3) < 1e-6; }, 10))
        << "the value set through the tree did not move the slider";
    EXPECT_EQ(volumeSlider(root)->attribute("value"), "30 percent");

    // Its increment and decrement actions step it by a tenth, within its bounds.
    const struct {
        // Each target builds on the step before it: 0.3 goes up to 0.4, back to 0.3 and down to
        // 0.2. The order of the entries matters, and so does the wait after each one, since the
        // next action starts from the value the app then holds.
        const char* action;
        double to;
    } steps[] = {{"increment", 0.4}, {"decrement", 0.3}, {"decrement", 0.2}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.action);
        ASSERT_TRUE(doNamedAction(*volumeSlider(root), step.action)) << "the slider has no " << step.action;
        EXPECT_TRUE(waitFor([&] { return volumeNow(root) && std::abs(*volumeNow(root) - step.to) < 1e-6; }, 10))
            << "it reads " << volumeNow(root).value_or(-1);
    }
    // A value past its end stops at the end.
    {
        AtspiValue* value = atspi_accessible_get_value_iface(volumeSlider(root)->get());
        ASSERT_NE(value, nullptr);
        // The return value is left unchecked, as what counts is where the slider ends up: asked
        // for 7 from 0.2, it has to stop at 1.
        atspi_value_set_current_value(value, 7, nullptr);
        g_object_unref(value);
    }
    // Compared exactly, since the end is set and not stepped to. An empty reading never equals
    // 1.0, so a slider missing for a moment just keeps the wait going.
    EXPECT_TRUE(waitFor([&] { return volumeNow(root) == 1.0; }, 10)) << volumeNow(root).value_or(-1);
    EXPECT_EQ(volumeSlider(root)->attribute("value"), "100 percent");
}

TEST(AtSpiSettingsStatements, TheCustomIntervalsValueReadsAsAPoliteLiveValue) {
    ATSPI_IN_SESSION(200);
    App app({"--open-settings"}, true, "{}", atNoon);
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettingsPage(app, root, "Breaks"));
    // "custom…" of the quick breaks' interval opens the stepper.
    const auto every = namedShown(root, ATSPI_ROLE_COMBO_BOX, "Quick breaks every", 10);
    ASSERT_TRUE(every);
    ASSERT_TRUE(every->press());
    // The name ends in the single ellipsis character, which three dots would not match.
    const auto custom = namedShown(root, ATSPI_ROLE_MENU_ITEM, "custom\u2026", 10);
    ASSERT_TRUE(custom) << "the menu has no \"custom\u2026\"";
    ASSERT_TRUE(custom->press());
    const auto more = namedShown(root, ATSPI_ROLE_PUSH_BUTTON, "More", 10);
    ASSERT_TRUE(more) << "the stepper has no \"More\"";
    // The value between "Less" and "More": a text that reads as a polite live region.
    std::optional<Node> value;
    // Found by its attribute and not by its words, so the expectation on "20 min" below reports a
    // wrong text as such instead of as a missing element.
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Node& n : withRole(everything(root), ATSPI_ROLE_LABEL))
                if (n.attribute("live") == "polite") value = n;
            return value.has_value();
        },
        10))
        << "no live value in the stepper";
    EXPECT_EQ(value->name(), "20 min");
    EXPECT_EQ(value->attribute("container-live"), "polite");

    // A step changes its words, and the change is told of it.
    Listener listener({"object:text-changed:insert", "object:property-change:accessible-name"});
    // Pressed only after the listener exists; otherwise the event could pass before anything
    // listens for it.
    ASSERT_TRUE(more->press());
    // Asks the node found before the press, so the same element must change its words from 20 to
    // 21 min; a new element put in its place would not satisfy this.
    EXPECT_TRUE(waitFor([&] { return value->name() == "21 min"; }, 10)) << value->name();
    EXPECT_TRUE(waitFor(
        [&] {
            // Both kinds of event are listened for, but only the text insertion counts. The
            // source's name is read while polling, so it is the present name of the element and
            // not the text carried by the event.
            return std::any_of(listener.heard.begin(), listener.heard.end(), [&](const Heard& h) {
                return h.type == "object:text-changed:insert" && h.source && h.source.name() == "21 min";
            });
        },
        10))
        << "the new value was not told";
}

namespace {

// Today's Plumi and the day before's, so the week shows two days.
std::string twoPlumis() {
    // Dates come from the pinned clock and not from the system's, and one day is taken as 86400
    // seconds.
    const std::time_t now = testsupport::pinnedNowSeconds();
    const std::time_t before = now - 86400;
    char today[16], yesterday[16];
    // std::localtime hands back shared storage that the next call may overwrite, so each result is
    // formatted before the next one is asked for. "%F" needs 11 bytes with its terminator, as in
    // "2026-03-10", and fits the 16.
    std::strftime(today, sizeof today, "%F", std::localtime(&now));
    std::strftime(yesterday, sizeof yesterday, "%F", std::localtime(&before));
    // Writes one member of the object, with the date both as its key and in its "day" field, such
    // as "2026-03-10":{"day":"2026-03-10","base":"yuzu", and so on. The two have to stay the same
    // date.
    const auto day = [](const std::string& key, const char* base) {
        return R"(")" + key + R"(":{"day":")" + key + R"(","base":")" + base +
               R"(","rests":3,"traits":{"personality":"playful"}})";
    };
    // The bases differ on purpose of the counting: the crew test tallies its stops by name alone,
    // and two days with one name would be added together.
    return "{" + day(yesterday, "mango") + "," + day(today, "yuzu") + "}";
}

}  // namespace

TEST(AtSpiSettingsStatements, ACrewDayIsOneElementAndOneTabStop) {
    ATSPI_IN_SESSION(300);
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    App app({"--open-collage"}, true, twoPlumis());
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    // Each day reads once, by its Plumi; its name tag is no control of its own.
    std::vector<std::string> days;
    ASSERT_TRUE(waitFor(
        [&] {
            // Emptied on each poll, or a day seen in two polls would be listed twice and satisfy
            // the size test by itself.
            days.clear();
            for (const Node& n : everything(root))
                if (n.has(ATSPI_STATE_SHOWING) && pressable(n) && n.name().find(" Plumi") != std::string::npos)
                    days.push_back(n.name());
            return days.size() >= 2;
        },
        20))
        << "the shelf does not show two days";
    for (const Node& n : everything(root)) {
        if (!n.has(ATSPI_STATE_SHOWING)) continue;
        EXPECT_NE(n.name(), "Today") << "today's name tag reads as a " << n.roleName();
    }
    // A round of Tab meets each day once.
    std::map<std::string, int> stops;
    std::string first, previous;
    for (int i = 0; i < 120; ++i) {
        keys.press(XK_Tab);
        std::string now;
        waitFor(
            [&] {
                auto focused = focusedControl(everything(root));
                now = focused ? focused->name() : std::string();
                return !now.empty() && now != previous;
            },
            5);
        // Only an empty name is skipped here. A focus that stays where it was is counted again
        // once the wait runs out, unless it is on the first stop, which ends the round. A day that
        // takes two Tabs to leave thus shows up as two stops.
        if (now.empty()) continue;
        previous = now;
        if (first.empty()) first = now;
        else if (now == first) break;
        ++stops[now];
    }
    for (const std::string& day : days) {
        // A day Tab never met reads as 0 through the map's default and fails here too.
        EXPECT_EQ(stops[day], 1) << day << " is a stop " << stops[day] << " times in a round";
    }
}

TEST(AtSpiSettingsStatements, TheShareSheetsStatusWordsLeaveTheTreeOnceFaded) {
    ATSPI_IN_SESSION(300);
    App app({"--open-collage"}, true, twoPlumis());
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    ASSERT_NO_FATAL_FAILURE(pressShare(root));
    ASSERT_TRUE(waitFor([&] { return named(everything(root), "Preview of the picture").has_value(); }, 30))
        << "the sheet did not open";
    const auto copy = named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Copy");
    ASSERT_TRUE(copy);
    clickOn(*copy);
    // Whatever the copy says, it is said, and 3 s later it is gone.
    const std::set<std::string> words{"Copied the picture", "Couldn't copy. Try again."};
    // Keeps the words that were actually seen, because the next wait has to watch for exactly
    // those to vanish. Whether the copy succeeded makes no difference to this test.
    std::string said;
    ASSERT_TRUE(waitFor(
        [&] {
            for (const Node& n : withRole(everything(root), ATSPI_ROLE_LABEL))
                if (words.contains(n.name())) said = n.name();
            return !said.empty();
        },
        30))
        << "the copy said nothing";
    // Closing the sheet would take the words away as well, which is why the preview is looked up
    // once more afterwards.
    EXPECT_TRUE(waitFor([&] { return !named(everything(root), said).has_value(); }, 10))
        << "\"" << said << "\" stays in the tree";
    // The sheet is still open.
    EXPECT_TRUE(named(everything(root), "Preview of the picture").has_value());
}

TEST(AtSpiSettingsStatements, TheWelcomesRowsHoldTheirPickersAndReturnStartsBreaksWhereverTheFocusIs) {
    ATSPI_IN_SESSION(300);
    Keyboard keys;
    ASSERT_TRUE(keys.ready());
    // The only test here that passes false and no arguments; the window it then expects is the
    // welcome.
    App app({}, false, "{}", atNoon);
    Node root = applicationOf(app, 60);
    ASSERT_TRUE(root);
    ASSERT_TRUE(namedShown(root, ATSPI_ROLE_PUSH_BUTTON, "Start breaks", 30)) << "no welcome";
    // Taken once, as soon as "Start breaks" shows, and before the fold is opened, so the rows
    // below describe the folded welcome.
    const std::vector<Seen> all = seen(root);
    const std::string quick = "Quick breaks, 45 sec to rest your eyes";
    // All three intervals are listed with their state, so the test also fails if more than the "20
    // min" radio reads as checked. The two panels name no holder and may sit anywhere.
    const Statement rows[] = {
        {"the quick row is one container labelled title, detail", ATSPI_ROLE_PANEL, quick},
        {"its radios are named by their segments", ATSPI_ROLE_RADIO_BUTTON, "20 min", quick, std::nullopt, true},
        {"", ATSPI_ROLE_RADIO_BUTTON, "30 min", quick, std::nullopt, false},
        {"", ATSPI_ROLE_RADIO_BUTTON, "45 min", quick, std::nullopt, false},
        {"the long row", ATSPI_ROLE_PANEL, "Long breaks, 5 min to stand up, about every hour"},
        {"", ATSPI_ROLE_RADIO_BUTTON, "3rd", "Long breaks, 5 min to stand up, about every hour", std::nullopt, true},
    };
    for (const Statement& s : rows) expectStatement(all, s);
    expectNotAlone(all, {"Quick breaks", "every", "break", "45 sec to rest your eyes"});

    // Space presses the focused control: "customize" unfolds the rows.
    ASSERT_TRUE(tabTo(keys, root, "customize"));
    keys.press(XK_space);
    ASSERT_TRUE(namedShown(root, ATSPI_ROLE_PUSH_BUTTON, "fewer options", 10)) << "Space did not press the fold";
    // Return presses "Start breaks", also with the focus on "Preview a break".
    ASSERT_TRUE(tabTo(keys, root, "Preview a break"));
    keys.press(XK_Return);
    EXPECT_TRUE(waitFor([&] { return !named(everything(root), ATSPI_ROLE_PUSH_BUTTON, "Start breaks"); }, 20))
        << "Return did not start breaks: the welcome stays";
    // An app that had quit would have lost its "Start breaks" button too, so the wait above proves
    // a started break only together with this.
    EXPECT_TRUE(app.running());
}
