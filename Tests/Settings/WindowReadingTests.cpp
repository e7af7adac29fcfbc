// The settings window as a screen reader reads it: on every page no two
// controls in one place share a name (a row's controls are told apart by
// their row), each name says what the control sets, the folds say
// whether they are open, the slider reads as a number, and a switch that
// cannot work here is out of reach and says why.

#include <gtest/gtest.h>

#include <map>

#include "Support/FakesWorld.hpp"
#include "Support/ViewResources.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/App/Services/LoginItem.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"

namespace plumi {
namespace {

using namespace settingsui;
using namespace platform;
using fakes::World;

// A copy started on a data folder of its own.
class OwnFolderLoginItem final : public app::LoginItem {
public:
    bool canRegister() const override { return false; }
    std::optional<std::string> set(bool) override { return std::string(refusal); }
    // An entry written by the installed copy is there.
    bool isEnabled() const override { return true; }
    std::string unavailableReason() const override { return ownFolder; }
};

constexpr Size readingSize{SettingsWindow::width, 4000};

std::vector<AccessibleElement> readSettingsPage(SettingsWindow& window, Time now) {
    ViewLayout layout(window.view(), readingSize, now, testsupport::sharedViewResources());
    return layout.accessibleElements();
}

void pressSettingsControl(SettingsWindow& window, Time now, const std::string& id) {
    ViewLayout layout(window.view(), readingSize, now, testsupport::sharedViewResources());
    const auto control = layout.control(id);
    ASSERT_TRUE(control && control->actions && control->actions->onTap) << id;
    control->actions->onTap();
}

const AccessibleElement* controlLabelled(const std::vector<AccessibleElement>& elements, const std::string& label) {
    for (const auto& e : elements)
        if (e.info.label == label && !e.id.empty()) return &e;
    return nullptr;
}

struct ReadingFixture {
    World world;
    AppModel& model = world.make();
    OwnFolderLoginItem login;
    SettingsWindow window{model, SettingsWindowServices{.scheduler = world.scheduler, .loginItem = &login}};

    ReadingFixture() {
        model.update([](PlumiSettings& s) {
            s.customShortTitles = {"Look at the mango tree"};
            s.customLongTitles = {"Walk to the kitchen"};
        });
    }
};

const SettingsPage everySettingsPage[] = {SettingsPage::breaks, SettingsPage::reminders, SettingsPage::smartPause,
                                          SettingsPage::general, SettingsPage::plumi};

TEST(WindowReading, OnEveryPageEachControlHasANameOfItsOwn) {
    ReadingFixture f;
    int folds = 0;
    for (SettingsPage page : everySettingsPage) {
        SCOPED_TRACE(pageInfo(page).title);
        f.window.setTab(rawValue(page));
        std::vector<AccessibleElement> elements = readSettingsPage(f.window, f.world.clock);
        // A page's fold says what it does and whether it is open; opened, it
        // shows the rest of the page for the walk below.
        const std::string foldId = "settings.fold." + std::to_string(static_cast<int>(page));
        if (const auto fold = std::find_if(elements.begin(), elements.end(), [&](auto& e) { return e.id == foldId; });
            fold != elements.end()) {
            ++folds;
            EXPECT_EQ(fold->info.hint, "Shows the rest of this page's settings");
            EXPECT_EQ(fold->info.expanded, false);
            pressSettingsControl(f.window, f.world.clock, foldId);
            elements = readSettingsPage(f.window, f.world.clock);
            const auto open = std::find_if(elements.begin(), elements.end(), [&](auto& e) { return e.id == foldId; });
            ASSERT_NE(open, elements.end());
            EXPECT_EQ(open->info.label, "fewer options");
            EXPECT_EQ(open->info.hint, "Hides the rest of this page's settings");
            EXPECT_EQ(open->info.expanded, true);
        }
        std::map<std::string, std::vector<std::string>> names;
        for (const auto& e : elements) {
            if (e.id.empty() || !(e.pressable || e.focusable || e.info.role == AccessibleRole::slider)) continue;
            EXPECT_FALSE(e.info.label.empty()) << e.id << " has no name";
            // The words the settings give a button under each of its lists,
            // and the day's Plumi, shown in the sidebar and the page header.
            if (e.info.label == "Add" || e.info.label == "Add an app" || e.id.rfind("plumi.view.", 0) == 0) continue;
            // Told apart by what holds them and by what they are ("Nudges",
            // the page, and "Nudges", the sound's switch).
            const std::string holder = e.container >= 0
                                           ? elements[static_cast<std::size_t>(e.container)].info.label + " / "
                                           : "";
            names[holder + e.info.label + " (" + std::to_string(static_cast<int>(e.info.role)) + ")"].push_back(e.id);
            if (e.info.role == AccessibleRole::slider) {
                ASSERT_TRUE(e.info.range) << e.id << " reads no number";
                EXPECT_LT(e.info.range->minimum, e.info.range->maximum);
                EXPECT_GT(e.info.range->step, 0);
            }
        }
        for (const auto& [name, ids] : names) {
            // The day's Plumi is named for its creature in the sidebar and
            // in the page's header alike.
            if (name.ends_with(" of 6 revealed")) continue;
            EXPECT_EQ(ids.size(), 1u) << "\"" << name << "\" names " << ids.size() << " controls, " << ids.front()
                                      << " first";
        }
    }
    EXPECT_GE(folds, 1);
}

TEST(WindowReading, NamesSayWhatEachControlSets) {
    ReadingFixture f;
    struct Case {
        SettingsPage page;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {SettingsPage::breaks,
         {"Quick breaks every", "Quick break length", "Long break every", "Long break length",
          "Nudges between breaks: none", "Nudges between breaks: one", "Nudges between breaks: two",
          "Remove Look at the mango tree", "Remove Walk to the kitchen", "Add"}},
        {SettingsPage::general, {"Appearance: System", "Appearance: Light", "Appearance: Dark", "Volume"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(pageInfo(c.page).title);
        f.window.setTab(rawValue(c.page));
        // The title lists stand behind the page's fold.
        const std::string fold = "settings.fold." + std::to_string(static_cast<int>(c.page));
        for (const auto& e : readSettingsPage(f.window, f.world.clock))
            if (e.id == fold && e.info.expanded == false) pressSettingsControl(f.window, f.world.clock, fold);
        const auto elements = readSettingsPage(f.window, f.world.clock);
        for (const std::string& name : c.names)
            EXPECT_TRUE(controlLabelled(elements, name)) << "no control named " << name;
    }
    // The dropdowns keep the choice they show as their value.
    f.window.setTab(rawValue(SettingsPage::breaks));
    const auto elements = readSettingsPage(f.window, f.world.clock);
    const auto* every = controlLabelled(elements, "Quick breaks every");
    ASSERT_TRUE(every);
    EXPECT_EQ(every->info.role, AccessibleRole::comboBox);
    EXPECT_EQ(every->info.value, "20 min");
}

// With quick breaks off the long breaks run on their own clock and nudges
// come at their own pace: those choosers are named for what they set too,
// and no name stays from the other layout.
TEST(WindowReading, TheRhythmChoosersWithQuickBreaksOffSayWhatTheySet) {
    ReadingFixture f;
    f.model.update([](PlumiSettings& s) {
        s.eyeBreaksEnabled = false;
        s.nudgeInterval = 1200;
    });
    f.window.setTab(rawValue(SettingsPage::breaks));
    const auto elements = readSettingsPage(f.window, f.world.clock);
    for (const char* name : {"Quick breaks every", "Long breaks every", "Long break length", "Nudges every"})
        EXPECT_TRUE(controlLabelled(elements, name)) << "no control named " << name;
    for (const char* gone : {"Quick break length", "Long break every", "Nudges between breaks: one"})
        EXPECT_FALSE(controlLabelled(elements, gone)) << gone;
    const auto* nudges = controlLabelled(elements, "Nudges every");
    ASSERT_TRUE(nudges);
    EXPECT_EQ(nudges->info.role, AccessibleRole::comboBox);
}

TEST(WindowReading, ASwitchThatCannotWorkHereIsOutOfReachAndSaysWhy) {
    ReadingFixture f;
    f.window.setTab(rawValue(SettingsPage::general));
    const auto elements = readSettingsPage(f.window, f.world.clock);
    const auto* login = controlLabelled(elements, "Open Tamboro when I log in");
    ASSERT_TRUE(login);
    EXPECT_FALSE(login->enabled);
    EXPECT_FALSE(login->focusable);
    EXPECT_EQ(login->info.hint, app::LoginItem::ownFolder);
    // The entry is another copy's: this one's switch reads off.
    EXPECT_EQ(login->info.checked, std::optional<bool>(false));
    const auto* volume = controlLabelled(elements, "Volume");
    ASSERT_TRUE(volume && volume->info.range);
    EXPECT_EQ(volume->info.range->minimum, 0);
    EXPECT_EQ(volume->info.range->maximum, 1);
    EXPECT_NEAR(volume->info.range->step, 0.1, 1e-12);
    EXPECT_EQ(volume->info.value,
              std::to_string(static_cast<int>(std::lround(volume->info.range->current * 100))) + " percent");
}

}  // namespace
}  // namespace plumi
