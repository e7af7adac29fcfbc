// When the settings window draws again: a bare tick of the model lays
// nothing out again (the sidebar's status line reads the model by itself),
// while a switch the user flips, or a change of the moment the window
// shows (a pause, Plumi turned off), draws it at once. Off screen, and in a
// real window on a private X server.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

#include "Support/SettingsWindowFixture.hpp"
#include "Support/SettingsWindowInArea.hpp"
#include "Support/ViewResources.hpp"
#include "Platform/Host/ViewArea.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

// Last: X11's names would clash with the headers above.
#include "Support/GtkOnPrivateDisplay.hpp"
#include "ViewKit/KeyPresses.hpp"

#include <atk/atk.h>

namespace plumi {
namespace {

using namespace settingsui;
using namespace platform;
using testsupport::pump;

const Size windowSize{SettingsWindow::width, SettingsWindow::minHeight};
const std::string meetingsSwitch = "settings.sp.meetings";

bool showsText(const ViewLayout& layout, const std::string& text) {
    const auto texts = layout.texts();
    return std::any_of(texts.begin(), texts.end(), [&](const InspectedText& t) { return t.text == text; });
}

// The window with its requests to draw again counted.
struct Counted : testsupport::SettingsWindowFixture {
    int redraws = 0;
    Counted() : SettingsWindowFixture([this](Services& services) { services.invalidate = [this] { ++redraws; }; }) {}
};

TEST(WindowRedraw, BareTicksDrawNothingAgainAndTheStatusLineReadsThemItself) {
    Counted f;
    ViewLayout layout = f.layout(windowSize);
    const std::string before = f.model.statusLine();
    ASSERT_TRUE(showsText(layout, before)) << before;
    const int redraws = f.redraws;
    f.world.ticks(5);
    EXPECT_EQ(f.redraws, redraws);
    const std::string after = f.model.statusLine();
    ASSERT_NE(after, before);
    // The line's next step shows the new time without a new layout.
    ASSERT_TRUE(layout.advance(f.world.clock + 1, {}));
    EXPECT_TRUE(showsText(layout, after)) << after;
    EXPECT_FALSE(showsText(layout, before));
}

TEST(WindowRedraw, AFlippedSwitchDrawsAgainAtOnce) {
    Counted f;
    f.window.setTab(rawValue(SettingsPage::smartPause));
    const ViewLayout layout = f.layout(windowSize);
    const int redraws = f.redraws;
    const bool was = f.model.settings().smartPauseMeetings;
    testsupport::clickThroughHitTest(layout, meetingsSwitch);
    EXPECT_NE(f.model.settings().smartPauseMeetings, was);
    EXPECT_GT(f.redraws, redraws);
}

TEST(WindowRedraw, AChangeOfTheMomentThatShowsDrawsAgain) {
    struct Case {
        const char* name;
        std::function<void(AppModel&)> change;
        // A control the window shows after it, if one tells.
        const char* shows;
    };
    const Case cases[] = {
        {"a pause puts the sidebar's Plumi to sleep", [](AppModel& m) { m.pause(std::nullopt); }, nullptr},
        {"Plumi turned off", [](AppModel& m) { m.toggleRunning(); }, "settings.wake"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Counted f;
        (void)f.layout(windowSize);
        const int redraws = f.redraws;
        c.change(f.model);
        f.world.tick();
        EXPECT_GT(f.redraws, redraws);
        if (c.shows) {
            EXPECT_TRUE(f.layout(windowSize).control(c.shows));
        }
    }
}

// The window hosted as the app hosts it, in a top-level window.
class WindowRedrawOnXvfb : public testsupport::GtkDisplaySuite {
protected:
    struct Hosted : testsupport::SettingsWindowInArea {
        GtkWidget* top = gtk_window_new(GTK_WINDOW_TOPLEVEL);

        Hosted() {
            area->setSize(windowSize);
            gtk_container_add(GTK_CONTAINER(top), area->widget());
            gtk_widget_show_all(top);
        }
        ~Hosted() {
            gtk_widget_destroy(top);
            testsupport::pump(0.05);
        }
        // Frames that laid the whole window out again.
        std::uint64_t wholeDraws() const { return area->drawCount() - area->partialDrawCount(); }
        Point middleOf(const std::string& id) const {
            const auto control = area->lastLayout()->control(id);
            return control ? control->frame.center() : Point{-1, -1};
        }
    };  // The same window driven from the keyboard: real key events through
    // GTK's dispatch, and the accessible tree the toolkit bridge reads.
    struct Keyed : Hosted {
        Keyed() {
            testsupport::pumpUntil([&] { return area->lastLayout() != nullptr; }, 20);
        }
        const std::string& focused() const { return area->interaction().focused; }
        void key(guint keyval, guint state = 0) {
            testsupport::pressKey(top, keyval, state);
            // A frame for what the key changed, and one for the scrolling it asked for.
            testsupport::pump(0.03);
            testsupport::pump(0.03);
        }
        // The sidebar's rows, top to bottom.
        std::vector<std::string> rows() const {
            std::vector<std::string> out;
            for (const auto& id : area->lastLayout()->focusableControls())
                if (id.rfind("settings.sidebar.", 0) == 0 && id.find('.', 17) == std::string::npos) out.push_back(id);
            return out;
        }
        // Shows the page of the sidebar's row `index`, choosing it with the arrows.
        void showPage(std::size_t index) {
            const auto list = rows();
            ASSERT_GT(list.size(), index);
            ASSERT_TRUE(tabTo(list.front()));
            for (std::size_t i = 0; i < index; ++i) key(GDK_KEY_Down);
            ASSERT_EQ(focused(), list[index]);
            // Tab only focuses the first row: Space shows its page too.
            if (index == 0) key(GDK_KEY_space);
            testsupport::pump(0.5);  // the page fades in
        }
        // Tabs until `id` has the focus; false when a whole round misses it.
        bool tabTo(const std::string& id) {
            for (int i = 0; i < 200 && focused() != id; ++i) key(GDK_KEY_Tab);
            return focused() == id;
        }
        // The controls a pointer can press on the page shown.
        std::set<std::string> pressable() const {
            std::set<std::string> out;
            for (const AccessibleElement& e : area->lastLayout()->accessibleElements())
                if (!e.id.empty() && e.enabled && e.pressable) out.insert(e.id);
            return out;
        }
        bool inSight(const std::string& id) const {
            auto c = area->lastLayout()->control(id);
            if (!c) return false;
            const Rect f = c->frame;
            const auto size = area->allocatedSize();
            return f.minY() >= -0.5 && f.maxY() <= size.height + 0.5 && f.minX() >= -0.5 &&
                   f.maxX() <= size.width + 0.5;
        }
    };
};

TEST_F(WindowRedrawOnXvfb, TicksDrawOnlyTheStatusLineAndAClickDrawsTheWindow) {
    Hosted h;
    h.window.setTab(rawValue(SettingsPage::smartPause));
    ASSERT_TRUE(testsupport::pumpUntil(
        [&] { return h.area->lastLayout() && h.area->lastLayout()->control(meetingsSwitch); }, 20));
    // The first frames settle (the mascots learn their window and size):
    // half a second passes without a whole frame.
    std::uint64_t whole = h.wholeDraws();
    for (int i = 0; i < 20; ++i) {
        testsupport::pump(0.5);
        if (h.wholeDraws() == whole) break;
        whole = h.wholeDraws();
    }
    for (int i = 0; i < 3; ++i) {
        h.world.tick();
        const std::string line = h.model.statusLine();
        EXPECT_TRUE(testsupport::pumpUntil([&] { return showsText(*h.area->lastLayout(), line); }, 10)) << line;
    }
    EXPECT_EQ(h.wholeDraws(), whole);

    const bool was = h.model.settings().smartPauseMeetings;
    const Point at = h.middleOf(meetingsSwitch);
    h.area->pointerMoved(at);
    h.area->pointerPressed(at);
    h.area->pointerReleased(at);
    EXPECT_NE(h.model.settings().smartPauseMeetings, was);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return h.wholeDraws() > whole; }, 10));
}

TEST_F(WindowRedrawOnXvfb, KeysEachPageTabsThroughEveryPressableControlInSightAndBack) {
    Keyed h;
    h.key(GDK_KEY_Tab);
    const auto rows = h.rows();
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t page = 0; page < rows.size(); ++page) {
        SCOPED_TRACE(rows[page]);
        h.showPage(page);
        const auto order = h.area->lastLayout()->focusableControls();
        ASSERT_FALSE(order.empty());
        std::vector<std::string> forward;
        for (std::size_t i = 0; i < order.size(); ++i) {
            h.key(GDK_KEY_Tab);
            forward.push_back(h.focused());
            EXPECT_TRUE(h.inSight(h.focused())) << h.focused() << " is focused but out of sight";
        }
        // One round comes back where it started, having met every control once.
        EXPECT_EQ(forward.back(), rows[page]);
        std::set<std::string> met(forward.begin(), forward.end());
        EXPECT_EQ(met.size(), forward.size()) << "a control came twice in one round";
        for (const std::string& id : h.pressable()) {
            EXPECT_TRUE(met.count(id)) << id << " cannot be reached with Tab";
        }
        std::vector<std::string> back;
        for (std::size_t i = 0; i < order.size(); ++i) {
            h.key(GDK_KEY_ISO_Left_Tab, GDK_SHIFT_MASK);
            back.push_back(h.focused());
        }
        std::vector<std::string> expected(forward.rbegin() + 1, forward.rend());
        expected.push_back(forward.back());
        EXPECT_EQ(back, expected);
    }
}

TEST_F(WindowRedrawOnXvfb, KeysKindsOfControlDoWithSpaceAndReturnWhatAClickDoes) {
    Keyed h;
    // On the first page: a switch, a segment and a dropdown; each key press
    // must change what a click changes.
    const auto& settings = [&] { return h.model.settings(); };
    h.key(GDK_KEY_Tab);
    // The first page that holds a control of the role (an unchosen one for
    // segments); that page stays shown.
    auto findOn = [&](plumi::platform::AccessibleRole role) {
        const auto rows = h.rows();
        for (std::size_t page = 0; page < rows.size(); ++page) {
            h.showPage(page);
            for (const auto& e : h.area->lastLayout()->accessibleElements()) {
                if (e.info.role != role || !e.enabled || e.id.empty()) continue;
                if (role == plumi::platform::AccessibleRole::radioButton && e.info.checked != false) continue;
                return e.id;
            }
        }
        return std::string();
    };
    const std::string aSwitch = findOn(plumi::platform::AccessibleRole::toggle);
    ASSERT_FALSE(aSwitch.empty());
    auto recorded = [&] { return plumi::PlumiSettings(settings()); };

    const auto before = recorded();
    ASSERT_TRUE(h.tabTo(aSwitch));
    h.key(GDK_KEY_space);
    EXPECT_NE(recorded(), before) << "Space left the switch as it was";
    h.key(GDK_KEY_Return);
    EXPECT_EQ(recorded(), before) << "Return did not flip the switch back";

    const std::string aSegment = findOn(plumi::platform::AccessibleRole::radioButton);
    ASSERT_FALSE(aSegment.empty());
    ASSERT_TRUE(h.tabTo(aSegment));
    const auto beforeSegment = recorded();
    h.key(GDK_KEY_space);
    EXPECT_NE(recorded(), beforeSegment) << "Space did not choose the segment";
    auto checkedOf = [&](const std::string& id) {
        for (const auto& e : h.area->lastLayout()->accessibleElements())
            if (e.id == id) return e.info.checked.value_or(false);
        return false;
    };
    EXPECT_TRUE(checkedOf(aSegment));

    // A dropdown opens its menu on Space and on Return as on a click, and
    // Escape closes it with the focus back on the dropdown.
    const std::string aDropdown = findOn(plumi::platform::AccessibleRole::comboBox);
    ASSERT_FALSE(aDropdown.empty());
    // The menu in front holds the focus on one of its entries.
    const auto menuShown = [&] {
        return h.area->lastLayout()->focusTrap().has_value() && h.focused().rfind(aDropdown + ".item.", 0) == 0;
    };
    for (guint press : {guint(GDK_KEY_space), guint(GDK_KEY_Return)}) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(h.tabTo(aDropdown));
        EXPECT_FALSE(menuShown());
        h.key(press);
        EXPECT_TRUE(testsupport::pumpUntil(menuShown, 5)) << "the key did not open the menu";
        h.key(GDK_KEY_Escape);
        EXPECT_TRUE(testsupport::pumpUntil([&] { return !h.area->lastLayout()->focusTrap(); }, 5))
            << "Escape left the menu open";
        EXPECT_EQ(h.focused(), aDropdown);
    }
    // Return on another entry chooses it as a click does.
    const auto beforeChoice = recorded();
    h.key(GDK_KEY_space);
    ASSERT_TRUE(testsupport::pumpUntil(menuShown, 5));
    const std::string first = h.focused();
    h.key(GDK_KEY_Tab);
    ASSERT_NE(h.focused(), first);
    ASSERT_EQ(h.focused().rfind(aDropdown + ".item.", 0), 0u) << h.focused();
    h.key(GDK_KEY_Return);
    EXPECT_NE(recorded(), beforeChoice) << "Return did not choose the entry";
    EXPECT_TRUE(testsupport::pumpUntil([&] { return !h.area->lastLayout()->focusTrap(); }, 5));
}

TEST_F(WindowRedrawOnXvfb, KeysADropdownsMenuGoesRoundWithTheArrowsAndJumpsWithHomeEndAndLetters) {
    Keyed h;
    h.key(GDK_KEY_Tab);
    h.showPage(0);
    std::string dropdown;
    for (const auto& e : h.area->lastLayout()->accessibleElements())
        if (e.info.role == plumi::platform::AccessibleRole::comboBox && e.enabled && dropdown.empty()) dropdown = e.id;
    ASSERT_FALSE(dropdown.empty());
    ASSERT_TRUE(h.tabTo(dropdown));
    h.key(GDK_KEY_Return);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return h.area->lastLayout()->focusTrap().has_value(); }, 5));
    // The entries as a screen reader finds them: menu items, in order.
    std::vector<std::pair<std::string, std::string>> entries;
    std::string chosen;
    for (const auto& e : h.area->lastLayout()->accessibleElements()) {
        if (e.info.role != plumi::platform::AccessibleRole::menuItem) continue;
        entries.emplace_back(e.id, e.info.label);
        if (e.info.checked == true) chosen = e.id;
    }
    ASSERT_GE(entries.size(), 3u);
    const std::string first = entries.front().first, last = entries.back().first;
    // It opens on the entry the dropdown shows, as GTK's menus do.
    ASSERT_FALSE(chosen.empty()) << "no entry is checked";
    ASSERT_NE(chosen, first) << "the check is on the first entry: the test tells nothing";
    EXPECT_EQ(h.focused(), chosen);
    h.key(GDK_KEY_Home);
    EXPECT_EQ(h.focused(), first);
    h.key(GDK_KEY_Up);
    EXPECT_EQ(h.focused(), last) << "Up at the top did not go round";
    h.key(GDK_KEY_Down);
    EXPECT_EQ(h.focused(), first) << "Down at the bottom did not go round";
    h.key(GDK_KEY_Down);
    EXPECT_EQ(h.focused(), entries[1].first);
    h.key(GDK_KEY_End);
    EXPECT_EQ(h.focused(), last);
    h.key(GDK_KEY_Home);
    EXPECT_EQ(h.focused(), first);
    // A letter goes to the next entry whose name starts with it (the
    // second's: the last may open a popover of its own).
    const std::string& target = entries[1].second;
    ASSERT_FALSE(target.empty());
    const guint letter = gdk_unicode_to_keyval(g_unichar_tolower(g_utf8_get_char(target.c_str())));
    std::string expected;
    for (std::size_t i = 1; i <= entries.size() && expected.empty(); ++i) {
        const auto& entry = entries[i % entries.size()];
        if (g_unichar_tolower(g_utf8_get_char(entry.second.c_str())) == gdk_keyval_to_unicode(letter))
            expected = entry.first;
    }
    h.key(letter);
    EXPECT_EQ(h.focused(), expected);
    // Space chooses it and the menu closes, the focus back on the dropdown.
    h.key(GDK_KEY_space);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return !h.area->lastLayout()->focusTrap(); }, 5));
    EXPECT_EQ(h.focused(), dropdown);
}

TEST_F(WindowRedrawOnXvfb, KeysTheAccessibleTreeNamesEveryActionableNodeAndReportsStates) {
    Keyed h;
    h.key(GDK_KEY_Tab);
    const auto rows = h.rows();
    ASSERT_EQ(rows.size(), 5u);
    for (std::size_t page = 0; page < rows.size(); ++page) {
        SCOPED_TRACE(rows[page]);
        h.showPage(page);
        AtkObject* root = gtk_widget_get_accessible(h.area->widget());
        ASSERT_GT(atk_object_get_n_accessible_children(root), 0);
        int checkedSegments = 0, selectedTabs = 0, comboBoxes = 0;
        // Every node, those a row's group holds too.
        const std::function<void(AtkObject*)> walk = [&](AtkObject* holder) {
            const int n = atk_object_get_n_accessible_children(holder);
            for (int i = 0; i < n; ++i) {
                AtkObject* child = atk_object_ref_accessible_child(holder, i);
                const char* name = atk_object_get_name(child);
                const int actions = ATK_IS_ACTION(child) ? atk_action_get_n_actions(ATK_ACTION(child)) : 0;
                AtkStateSet* states = atk_object_ref_state_set(child);
                const AtkRole role = atk_object_get_role(child);
                if (actions > 0) {
                    EXPECT_TRUE(name && *name) << "an unnamed " << atk_role_get_name(role);
                }
                if (role == ATK_ROLE_RADIO_BUTTON && atk_state_set_contains_state(states, ATK_STATE_CHECKED) &&
                    atk_state_set_contains_state(states, ATK_STATE_SELECTED))
                    ++checkedSegments;
                if (role == ATK_ROLE_PAGE_TAB && atk_state_set_contains_state(states, ATK_STATE_SELECTED))
                    ++selectedTabs;
                if (role == ATK_ROLE_COMBO_BOX) {
                    ++comboBoxes;
                    // Named by its row, not by the value it shows.
                    const std::string said = name ? name : "";
                    EXPECT_EQ(said.find(" min"), std::string::npos) << said;
                }
                g_object_unref(states);
                walk(child);
                g_object_unref(child);
            }
        };
        walk(root);
        EXPECT_EQ(selectedTabs, 1);
        if (page == 0) {
            EXPECT_GT(checkedSegments, 0);
            EXPECT_GT(comboBoxes, 0);
        }
    }
}

TEST_F(WindowRedrawOnXvfb, KeysTheArrowsWalkTheTimeGridAndSpaceOrReturnPickAsAClickDoes) {
    Keyed h;
    h.key(GDK_KEY_Tab);
    // The page with the work-hours switch; the switch turned on shows the days.
    const std::string hoursSwitch = "settings.officeHours";
    const auto rows = h.rows();
    for (std::size_t page = 0; page < rows.size() && !h.area->lastLayout()->control(hoursSwitch); ++page)
        h.showPage(page);
    ASSERT_TRUE(h.tabTo(hoursSwitch)) << "no page shows work hours";
    if (!h.model.settings().officeHoursEnabled) h.key(GDK_KEY_space);
    ASSERT_TRUE(h.model.settings().officeHoursEnabled);
    // The first working day's start time.
    std::string start;
    std::size_t day = 0;
    for (std::size_t d = 0; d < 7 && start.empty(); ++d) {
        const std::string id = "settings.day." + std::to_string(d) + ".start";
        if (h.area->lastLayout()->control(id)) start = id, day = d;
    }
    ASSERT_FALSE(start.empty()) << "no working day";
    const auto startMinute = [&] { return h.model.settings().officeHours.at(day).startMinute; };
    ASSERT_TRUE(h.tabTo(start));
    // The grid's cells in reading order, hours then minutes.
    const auto cellsOf = [&](const std::string& kind) {
        std::string prefix = start;
        prefix.append(".").append(kind).append(".");
        std::vector<std::string> out;
        for (const auto& id : h.area->lastLayout()->focusableControls())
            if (id.rfind(prefix, 0) == 0) out.push_back(id);
        return out;
    };
    const auto gridOpen = [&] { return !cellsOf("minute").empty(); };
    h.key(GDK_KEY_space);
    ASSERT_TRUE(testsupport::pumpUntil(gridOpen, 5)) << "Space did not open the grid";
    const auto hourCells = cellsOf("hour");
    ASSERT_GE(hourCells.size(), 12u);
    ASSERT_TRUE(h.tabTo(hourCells[0]));
    // Right and left by a cell, down and up by a row of six; at the edges
    // the focus stays.
    struct Step {
        guint key;
        std::size_t to;
    };
    for (const Step& step :
         {Step{GDK_KEY_Right, 1}, Step{GDK_KEY_Down, 7}, Step{GDK_KEY_Left, 6}, Step{GDK_KEY_Up, 0},
          Step{GDK_KEY_Up, 0}, Step{GDK_KEY_Left, 0}, Step{GDK_KEY_Down, 6}, Step{GDK_KEY_Right, 7}}) {
        h.key(step.key);
        EXPECT_EQ(h.focused(), hourCells[step.to]) << "after key " << step.key;
    }
    EXPECT_TRUE(h.inSight(hourCells[7]));
    // Space picks the focused hour and keeps the grid open with the focus on it.
    const int hour = std::stoi(hourCells[7].substr(hourCells[7].rfind('.') + 1));
    const auto before = startMinute();
    h.key(GDK_KEY_space);
    EXPECT_EQ(startMinute(), hour * 60 + before % 60);
    EXPECT_EQ(h.focused(), hourCells[7]);
    ASSERT_TRUE(gridOpen());

    // Return on a minute cell picks it, closes the grid and hands the focus
    // back to the time button.
    const auto minuteCells = cellsOf("minute");
    ASSERT_EQ(minuteCells.size(), 4u);
    ASSERT_TRUE(h.tabTo(minuteCells[0]));
    h.key(GDK_KEY_Right);
    h.key(GDK_KEY_Down);  // a single row: down stays
    ASSERT_EQ(h.focused(), minuteCells[1]);
    h.key(GDK_KEY_Return);
    EXPECT_EQ(startMinute(), hour * 60 + 15);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return !gridOpen(); }, 5)) << "the grid stayed open";
    EXPECT_EQ(h.focused(), start);
}

}  // namespace
}  // namespace plumi
