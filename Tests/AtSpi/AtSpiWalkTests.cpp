#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "AtSpi/AtSpiFinding.hpp"
#include "AtSpi/AtSpiListener.hpp"

// Every window of the app walked as a screen reader walks it: each window
// has a name, no two of its controls in one place share one (a row's
// controls are told apart by their row), every slider reads as a
// number with its bounds, and every button that unfolds something says
// whether it is unfolded.

using namespace atspitest;

namespace {

std::string description(const Node& n) {
    gchar* text = atspi_accessible_get_description(n.get(), nullptr);
    std::string out = text ? text : "";
    g_free(text);
    return out;
}

// A button that shows or hides more of its page.
bool disclosure(const Node& n) {
    const std::string name = n.name();
    return name == "fewer options" || name == "customize" || name == "more numbers" || name == "fewer numbers" ||
           name.find("more option") != std::string::npos;
}

// The app's windows now, each with everything in it.
struct WindowTree {
    Node frame;
    std::vector<Node> nodes;
};

std::vector<WindowTree> windowsOf(const Node& app) {
    atspi_accessible_clear_cache(app.get());
    std::vector<WindowTree> out;
    for (Node& w : app.children()) {
        if (!w.has(ATSPI_STATE_SHOWING) && !w.has(ATSPI_STATE_VISIBLE)) continue;
        WindowTree window{w, {}};
        collect(w, window.nodes);
        out.push_back(std::move(window));
    }
    return out;
}

// The rules every window keeps; `seen` counts what was checked.
struct Seen {
    int windows = 0, controls = 0, sliders = 0, disclosures = 0;
};

// The words the settings give a button in each list it adds to ("Add an
// app" under each list of apps, "Add" under each list of titles).
const std::set<std::string> sharedNames{"Add", "Add an app"};

void expectReadable(const WindowTree& window, Seen& seen) {
    const std::string title = window.frame.name();
    EXPECT_FALSE(title.empty()) << "a " << window.frame.roleName() << " window has no name";
    ++seen.windows;
    std::map<std::string, int> names;
    for (const Node& n : window.nodes) {
        if (!n.has(ATSPI_STATE_SHOWING) || !pressable(n)) continue;
        ++seen.controls;
        // Named within what holds it ("Preview" in each nudge's row) and
        // told apart by what it is ("Nudges", the page and the sound's
        // switch); the day's Plumi shows in the sidebar and a page's header.
        const Node holder = n.parent();
        const bool inGroup = holder && holder.role() == ATSPI_ROLE_PANEL && !holder.name().empty();
        const bool plumi = n.name().ends_with(" revealed");
        if (!sharedNames.contains(n.name()) && !plumi)
            ++names[(inGroup ? holder.name() + " / " : "") + n.name() + " (" + n.roleName() + ")"];
        if (n.role() == ATSPI_ROLE_SLIDER) {
            ++seen.sliders;
            const auto value = valueOf(n);
            EXPECT_TRUE(value) << n.name() << " reads no value";
            if (value) {
                EXPECT_LT(value->minimum, value->maximum) << n.name();
                EXPECT_GE(value->current, value->minimum) << n.name();
                EXPECT_LE(value->current, value->maximum) << n.name();
                EXPECT_GT(value->step, 0) << n.name();
            }
        }
        if (disclosure(n)) {
            ++seen.disclosures;
            EXPECT_TRUE(n.has(ATSPI_STATE_EXPANDABLE)) << n.name() << " does not say it unfolds";
        }
    }
    // The day's Plumi is named for its creature wherever it shows (the
    // sidebar and a page's header show the same one).
    const auto mascot = [](const std::string& name) { return name.ends_with(" of 6 revealed"); };
    for (const auto& [name, count] : names) {
        if (mascot(name)) continue;
        EXPECT_EQ(count, 1) << "\"" << name << "\" names " << count << " controls in the window \"" << title << "\"";
    }
}

}  // namespace

TEST(AtSpiWalk, EverySettingsPageReadsAsOneNamedWindowOfUniquelyNamedControls) {
    ATSPI_IN_SESSION(300);
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    Seen seen;
    bool sawLogin = false, sawAppearance = false, sawQuickEvery = false;
    for (const std::string& page : settingsPageNames(root)) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(openPage(root, page));
        // Every fold of the page open too, so what it hides is walked.
        for (const Node& n : withRole(everything(root), ATSPI_ROLE_PUSH_BUTTON)) {
            if (n.name().find("more option") == std::string::npos) continue;
            EXPECT_FALSE(n.has(ATSPI_STATE_EXPANDED)) << n.name();
            EXPECT_EQ(description(n), "Shows the rest of this page's settings");
            ASSERT_TRUE(n.press());
            std::optional<Node> fold;
            EXPECT_TRUE(waitFor(
                [&] {
                    fold = named(everything(root), "fewer options");
                    return fold && fold->has(ATSPI_STATE_EXPANDED);
                },
                10))
                << "the fold does not read expanded once open";
            if (fold) {
                EXPECT_EQ(description(*fold), "Hides the rest of this page's settings");
            }
        }
        for (const WindowTree& w : windowsOf(root)) expectReadable(w, seen);
        const std::vector<Node> nodes = everything(root);
        if (auto login = named(withRole(nodes, ATSPI_ROLE_TOGGLE_BUTTON), "Open Tamboro when I log in")) {
            // A copy on its own data folder cannot open at login: out of reach, and says why.
            sawLogin = true;
            EXPECT_FALSE(login->has(ATSPI_STATE_SENSITIVE));
            EXPECT_EQ(description(*login), "Not for a copy on its own data folder.");
        }
        sawAppearance = sawAppearance || named(nodes, "Appearance: System").has_value();
        sawQuickEvery = sawQuickEvery || (named(nodes, "Quick breaks every").has_value() &&
                                          named(nodes, "Quick break length").has_value());
    }
    EXPECT_TRUE(sawLogin) << "no \"Open Tamboro when I log in\" switch";
    EXPECT_TRUE(sawAppearance) << "the appearance choices do not say their row";
    EXPECT_TRUE(sawQuickEvery) << "the quick breaks' two dropdowns are not named for what they set";
    EXPECT_GE(seen.sliders, 1) << "no slider walked";
    EXPECT_GE(seen.disclosures, 1) << "no fold walked";
}

TEST(AtSpiWalk, AChangeOfTheVolumeIsToldAndReadAsANumber) {
    ATSPI_IN_SESSION(200);
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettingsPage(app, root, "General"));
    const std::optional<Node> volume = firstShown(root, ATSPI_ROLE_SLIDER, 10);
    ASSERT_TRUE(volume);
    EXPECT_EQ(volume->name(), "Volume");
    const auto before = valueOf(*volume);
    ASSERT_TRUE(before);
    EXPECT_EQ(before->minimum, 0);
    EXPECT_EQ(before->maximum, 1);
    EXPECT_NEAR(before->step, 0.1, 1e-9);
    EXPECT_FALSE(volume->attribute("valuetext").empty());

    // The keys reach the slider once it has the focus; an arrow moves it and
    // the new value is told.
    AtspiComponent* component = atspi_accessible_get_component_iface(volume->get());
    ASSERT_TRUE(component);
    EXPECT_TRUE(atspi_component_grab_focus(component, nullptr));
    g_object_unref(component);
    ASSERT_TRUE(waitFor(
        [&] {
            auto now = named(withRole(everything(root), ATSPI_ROLE_SLIDER), "Volume");
            return now && now->has(ATSPI_STATE_FOCUSED);
        },
        10));
    {
        Listener listener({"object:property-change:accessible-value"});
        typeKey(before->current > 0.5 ? XK_Left : XK_Right);
        EXPECT_TRUE(waitFor([&] { return !listener.heard.empty(); }, 10)) << "the volume's change was not told";
    }
    const auto after = valueOf(*named(withRole(everything(root), ATSPI_ROLE_SLIDER), "Volume"));
    ASSERT_TRUE(after);
    EXPECT_NEAR(std::abs(after->current - before->current), 0.1, 1e-6);
}

TEST(AtSpiWalk, TheCrewPageNamesItsArrowsForThePeriodAndItsButtonsAsThePartsSay) {
    ATSPI_IN_SESSION(200);
    App app({"--open-collage"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    std::vector<Node> nodes;
    ASSERT_TRUE(waitFor(
        [&] {
            nodes = everything(root);
            return named(nodes, "Previous week").has_value();
        },
        15))
        << "no \"Previous week\" arrow";
    EXPECT_TRUE(named(nodes, "Next week"));
    const auto still = named(nodes, "Keep the Plumis still");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->role(), ATSPI_ROLE_TOGGLE_BUTTON);
    EXPECT_EQ(still->attribute("value"), "Off");
    EXPECT_EQ(description(*still), "Keep the Plumis still (they just breathe and blink)");
    const auto hi = named(nodes, "Say hi");
    ASSERT_TRUE(hi);
    EXPECT_EQ(description(*hi), "Everyone says hi in their own way");
    Seen seen;
    for (const WindowTree& w : windowsOf(root)) expectReadable(w, seen);
    // The month's arrows say so.
    auto month = named(withRole(nodes, ATSPI_ROLE_RADIO_BUTTON), "Month");
    ASSERT_TRUE(month);
    ASSERT_TRUE(month->press());
    EXPECT_TRUE(waitFor([&] { return named(everything(root), "Previous month").has_value(); }, 10));
}

TEST(AtSpiWalk, ThePopoverIsNamedAndReadsItsProgress) {
    ATSPI_IN_SESSION(200);
    App app({});
    Node root = applicationOf(app, 60);
    ASSERT_TRUE(root);
    ASSERT_TRUE(waitFor([&] { return clickPanelItem(app.pid()); }, 20)) << "the panel item never showed on the bus";
    const std::optional<Node> bar = firstShown(root, ATSPI_ROLE_PROGRESS_BAR, 15);
    ASSERT_TRUE(bar) << "the popover's progress is not in the tree";
    const auto value = valueOf(*bar);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->minimum, 0);
    EXPECT_EQ(value->maximum, 100);
    EXPECT_FALSE(bar->name().empty());
    EXPECT_FALSE(bar->attribute("valuetext").empty()) << "the progress does not say the time it shows";
    Seen seen;
    bool popover = false;
    for (const WindowTree& w : windowsOf(root)) {
        expectReadable(w, seen);
        popover = popover || w.frame.name() == "Tamboro";
    }
    EXPECT_TRUE(popover) << "no window named \"Tamboro\"";
}

TEST(AtSpiWalk, TheBreakWindowIsNamedForTheBreakAndReadsItsTimeLeft) {
    ATSPI_IN_SESSION(200);
    App app({"--demo-break"});
    Node root = applicationOf(app, 60);
    ASSERT_TRUE(root);
    const std::optional<Node> timer = firstShown(root, ATSPI_ROLE_TIMER, 30);
    ASSERT_TRUE(timer) << "the break's countdown is not in the tree";
    const auto value = valueOf(*timer);
    ASSERT_TRUE(value);
    EXPECT_EQ(value->minimum, 0);
    EXPECT_GT(value->maximum, 0);
    EXPECT_LE(value->current, value->maximum);
    EXPECT_EQ(timer->name(), "Time left");
    Seen seen;
    bool titled = false;
    for (const WindowTree& w : windowsOf(root)) {
        expectReadable(w, seen);
        bool hasTimer = false;
        std::set<std::string> texts;
        for (const Node& n : w.nodes) {
            hasTimer = hasTimer || n.role() == ATSPI_ROLE_TIMER;
            if (n.role() == ATSPI_ROLE_LABEL) texts.insert(n.name());
        }
        // Named by the title the break shows.
        if (hasTimer) titled = texts.contains(w.frame.name());
    }
    EXPECT_TRUE(titled) << "the break's window is not named by the break's title";
}

TEST(AtSpiWalk, TheWelcomeSaysWhatItsFoldShowsAndWhyItCannotOpenAtLoginAndItsPrivacyPageReadsByLine) {
    ATSPI_IN_SESSION(200);
    App app({}, false);
    Node root = applicationOf(app, 60);
    ASSERT_TRUE(root);
    const std::optional<Node> customize = namedShown(root, ATSPI_ROLE_PUSH_BUTTON, "customize", 30);
    ASSERT_TRUE(customize) << "no welcome with its \"customize\" button";
    EXPECT_TRUE(customize->has(ATSPI_STATE_EXPANDABLE));
    EXPECT_FALSE(customize->has(ATSPI_STATE_EXPANDED));
    const auto login = named(withRole(everything(root), ATSPI_ROLE_TOGGLE_BUTTON), "Open Tamboro when I log in");
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->has(ATSPI_STATE_SENSITIVE));
    EXPECT_EQ(description(*login), "Not for a copy on its own data folder.");
    ASSERT_TRUE(customize->press());
    EXPECT_TRUE(waitFor(
        [&] {
            auto fewer = named(withRole(everything(root), ATSPI_ROLE_PUSH_BUTTON), "fewer options");
            return fewer && fewer->has(ATSPI_STATE_EXPANDED);
        },
        10))
        << "the unfolded welcome does not read expanded";
    Seen seen;
    for (const WindowTree& w : windowsOf(root)) expectReadable(w, seen);
    EXPECT_GE(seen.disclosures, 1);

    // The welcome's "privacy" link opens the legal page, whose text reads as
    // one text object, line by line; its headings read as headings; the
    // dot between the welcome's links and the page's bullets are not read.
    const auto privacy = named(withRole(everything(root), ATSPI_ROLE_PUSH_BUTTON), "privacy");
    ASSERT_TRUE(privacy) << "no privacy link on the welcome";
    ASSERT_TRUE(privacy->press());
    std::optional<Node> page;
    ASSERT_TRUE(waitFor(
        [&] {
            atspi_accessible_clear_cache(root.get());
            const auto texts = withRole(everything(root), ATSPI_ROLE_TEXT);
            if (texts.size() == 1) page = texts.front();
            return texts.size() == 1;
        },
        30))
        << "the legal page does not read as one text";
    AtspiText* text = atspi_accessible_get_text_iface(page->get());
    ASSERT_NE(text, nullptr);
    gchar* all = atspi_text_get_text(text, 0, -1, nullptr);
    const std::string whole = all ? all : "";
    g_free(all);
    EXPECT_EQ(whole.rfind("Privacy", 0), 0u) << whole.substr(0, 80);
    EXPECT_GT(std::count(whole.begin(), whole.end(), '\n'), 10) << "the page has too few lines";
    // Line by line from the top: each line is one of the page's, to its break.
    std::vector<std::string> lines;
    for (int at = 0, guard = 0; guard < 200; ++guard) {
        AtspiTextRange* line = atspi_text_get_string_at_offset(text, at, ATSPI_TEXT_GRANULARITY_LINE, nullptr);
        if (!line || line->end_offset <= at) {
            if (line) g_boxed_free(ATSPI_TYPE_TEXT_RANGE, line);
            break;
        }
        lines.emplace_back(line->content ? line->content : "");
        at = line->end_offset;
        g_boxed_free(ATSPI_TYPE_TEXT_RANGE, line);
    }
    g_object_unref(text);
    std::string joined;
    for (const std::string& l : lines) joined += l;
    EXPECT_EQ(joined, whole) << "the lines do not add up to the page";
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[1].rfind("Updated ", 0), 0u) << lines[1];
    for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(std::count(lines[i].begin(), lines[i].end(), '\n'), 1) << lines[i];
    const auto headings = withRole(everything(root), ATSPI_ROLE_HEADING);
    ASSERT_FALSE(headings.empty());
    EXPECT_EQ(headings.front().attribute("level"), "1");
    for (const Node& n : everything(root)) {
        const std::string name = n.name();
        EXPECT_TRUE(name != "\u2022" && name != "\u00B7") << "a " << n.roleName() << " reads \"" << name << "\"";
    }
    EXPECT_EQ(whole.find("\u2022"), std::string::npos);
}

// The rhythm card's choosers as a screen reader names them: each for what it
// sets, the nudge count's segments for the count.
TEST(AtSpiWalk, TheRhythmCardsChoosersAreNamedForWhatTheySet) {
    ATSPI_IN_SESSION(200);
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettingsPage(app, root, "Breaks"));
    std::vector<Node> nodes;
    ASSERT_TRUE(waitFor(
        [&] {
            nodes = everything(root);
            return named(nodes, ATSPI_ROLE_COMBO_BOX, "Quick breaks every").has_value();
        },
        10))
        << "no dropdown named \"Quick breaks every\"";
    for (const char* name : {"Quick breaks every", "Quick break length", "Long break every", "Long break length"})
        EXPECT_TRUE(named(nodes, ATSPI_ROLE_COMBO_BOX, name)) << "no dropdown named " << name;
    for (const char* name : {"Nudges between breaks: none", "Nudges between breaks: one", "Nudges between breaks: two"})
        EXPECT_TRUE(named(nodes, ATSPI_ROLE_RADIO_BUTTON, name)) << "no segment named " << name;
    for (const Node& n : nodes) EXPECT_EQ(n.name().find(": every"), std::string::npos) << n.name();
}

// A copy on a data folder of its own cannot open at login: its switch reads
// off even where the installed copy's autostart entry is there.
TEST(AtSpiWalk, TheLoginSwitchOfACopyOnItsOwnFolderReadsOffThoughAnEntryExists) {
    ATSPI_IN_SESSION(200);
    testsupport::TempFolder config;
    std::filesystem::create_directories(config / "autostart");
    std::ofstream(config / "autostart" / "tamboro.desktop")
        << "[Desktop Entry]\nType=Application\nName=Tamboro\nExec=/usr/bin/tamboro\n";
    // This run is the test's own process: the app it starts takes the folder.
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettingsPage(app, root, "General"));
    const std::optional<Node> login = namedShown(root, ATSPI_ROLE_TOGGLE_BUTTON, "Open Tamboro when I log in", 10);
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->has(ATSPI_STATE_SENSITIVE));
    EXPECT_FALSE(login->has(ATSPI_STATE_CHECKED)) << "the switch reads on, though it can do nothing here";
}

// With breaks off, the sidebar's card reads as one element that says both
// its lines.
TEST(AtSpiWalk, TheSidebarsOffCardReadsAsOneElement) {
    ATSPI_IN_SESSION(200);
    App app({"--open-settings"}, false);  // before the welcome is done, Plumi is off
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettings(app, root));
    const std::string combined = "Plumi is off, No breaks or nudges until you wake Plumi up.";
    std::vector<Node> nodes;
    ASSERT_TRUE(waitFor(
        [&] {
            nodes = everything(root);
            return named(nodes, combined).has_value();
        },
        20))
        << "no element reads \"" << combined << "\"";
    EXPECT_FALSE(named(nodes, "Plumi is off")) << "the card's title is read on its own";
    EXPECT_FALSE(named(nodes, "No breaks or nudges until you wake Plumi up.")) << "its line is read on its own";
    EXPECT_TRUE(named(withRole(nodes, ATSPI_ROLE_PUSH_BUTTON), "Wake Plumi up"));
}

// A dropdown opened from the keyboard starts on the entry it shows, as GTK's
// menus do; the arrows go on from there.
TEST(AtSpiWalk, ADropdownOpenedFromTheKeyboardStartsOnItsChosenEntry) {
    ATSPI_IN_SESSION(200);
    App app({"--open-settings"});
    Node root;
    ASSERT_NO_FATAL_FAILURE(showSettingsPage(app, root, "Breaks"));
    const std::optional<Node> dropdown = namedShown(root, ATSPI_ROLE_COMBO_BOX, "Long break length", 10);
    ASSERT_TRUE(dropdown);
    const std::string value = dropdown->attribute("value");
    AtspiComponent* component = atspi_accessible_get_component_iface(dropdown->get());
    ASSERT_TRUE(component);
    EXPECT_TRUE(atspi_component_grab_focus(component, nullptr));
    g_object_unref(component);
    ASSERT_TRUE(waitFor(
        [&] {
            auto now = named(everything(root), ATSPI_ROLE_COMBO_BOX, "Long break length");
            return now && now->has(ATSPI_STATE_FOCUSED);
        },
        10));
    typeKey(XK_space);
    std::optional<Node> focused;
    ASSERT_TRUE(waitFor(
        [&] {
            focused.reset();
            for (const Node& n : withRole(everything(root), ATSPI_ROLE_MENU_ITEM))
                if (n.has(ATSPI_STATE_FOCUSED)) focused = n;
            return focused.has_value();
        },
        10))
        << "no entry of the open menu has the keyboard";
    EXPECT_EQ(focused->name().rfind(value, 0), 0u) << focused->name() << " has the keyboard, not " << value;
    EXPECT_TRUE(focused->has(ATSPI_STATE_CHECKED)) << focused->name();
    EXPECT_GT(atspi_accessible_get_index_in_parent(focused->get(), nullptr), 0) << "the chosen entry is the first";
    // Down goes to the entry after it.
    const int at = atspi_accessible_get_index_in_parent(focused->get(), nullptr);
    typeKey(XK_Down);
    EXPECT_TRUE(waitFor(
        [&] {
            for (const Node& n : withRole(everything(root), ATSPI_ROLE_MENU_ITEM))
                if (n.has(ATSPI_STATE_FOCUSED)) return atspi_accessible_get_index_in_parent(n.get(), nullptr) != at;
            return false;
        },
        10));
    typeKey(XK_Escape);
}
