// The crew page as a screen reader and a keyboard reach it: every control
// a pointer can press has a name and a place in Tab's order, and the days
// of the shelf answer the arrows.

#include <gtest/gtest.h>

#include <algorithm>

#include "CrewFixtures.hpp"
#include "Support/BundledFonts.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Crew/CollageView.hpp"
#include "Tamboro/UI/Design/Role.hpp"

using namespace crew;

namespace {

const int fontsForReading = testsupport::registerBundledFontsOnce();

std::vector<PlumiDay> someDays() {
    std::vector<PlumiDay> days;
    for (int i = 0; i < 6; ++i)
        days.push_back(plumiOn(at(2026, 12, 7 + i), 2 + i, PlumiPersonality::shy, PlumiBase::plain));
    return days;
}

}  // namespace

TEST(CrewReading, EveryPressableControlIsNamedAndInTabsOrder) {
    (void)fontsForReading;
    const Time now = at(2026, 12, 13, 15);
    CrewWorld world(now, someDays());
    CollageView page(*world.model, Recap::Period::week, at(2026, 12, 10));
    page.appeared();
    const platform::View view = page.view().padding(20).background(platform::Fill(Role::page()));
    platform::ViewResources resources(standingClock(now));
    platform::ViewLayout layout(view, {760, 980}, now, resources);
    const auto order = layout.focusableControls();
    const auto elements = layout.accessibleElements();
    int days = 0;
    for (const auto& e : elements) {
        if (!e.pressable) continue;
        EXPECT_FALSE(e.info.label.empty()) << e.id << " has no name";
        // A disabled control (no earlier week) is skipped, as a click on it does nothing.
        if (e.enabled) {
            EXPECT_NE(std::find(order.begin(), order.end(), e.id), order.end()) << e.id << " is out of Tab's reach";
        }
        if (e.info.label.find(" Plumi") != std::string::npos) ++days;
    }
    EXPECT_GE(days, 6) << "the days of the shelf are not named for their Plumis";
    for (const auto& arrow : {std::pair{"crew.previous", "Previous week"}, std::pair{"crew.next", "Next week"}}) {
        const std::string id = arrow.first, name = arrow.second;
        auto it = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.id == id; });
        ASSERT_NE(it, elements.end()) << id;
        EXPECT_EQ(it->info.label, name);
    }
    // The shelf's days form one arrow group.
    int grouped = 0;
    for (const auto& stop : layout.focusOrder()) grouped += stop.group.id == "crew.days";
    EXPECT_GE(grouped, 6);
}

namespace {

const platform::AccessibleElement* elementOf(const std::vector<platform::AccessibleElement>& elements,
                                             const std::string& id) {
    auto it = std::find_if(elements.begin(), elements.end(), [&](const auto& e) { return e.id == id; });
    return it == elements.end() ? nullptr : &*it;
}

}  // namespace

// The names, help and states the crew's buttons carry, in both periods and
// both states of the Wiggle/Still button, pressed as a pointer presses them.
TEST(CrewReading, TheButtonsCarryTheirWordsAndStates) {
    (void)fontsForReading;
    const Time now = at(2026, 12, 13, 15);
    CrewWorld world(now, someDays());
    CollageView page(*world.model, Recap::Period::week, at(2026, 12, 10));
    page.appeared();
    platform::ViewResources resources(standingClock(now));
    const auto read = [&] {
        return platform::ViewLayout(page.view().padding(20), {760, 980}, now, resources).accessibleElements();
    };
    const auto press = [&](const std::string& id) {
        platform::ViewLayout layout(page.view().padding(20), {760, 980}, now, resources);
        const auto control = layout.control(id);
        ASSERT_TRUE(control && control->actions && control->actions->onTap) << id;
        control->actions->onTap();
    };
    auto elements = read();
    struct Expected {
        const char* id;
        const char* label;
        const char* help;
    };
    for (const Expected& e : {Expected{"crew.sayHi", "Say hi", "Everyone says hi in their own way"},
                              Expected{"crew.silly", "Silly", "Everyone does something silly, all different"},
                              Expected{"crew.previous", "Previous week", "Previous week"},
                              Expected{"crew.next", "Next week", "Next week"}}) {
        const auto* element = elementOf(elements, e.id);
        ASSERT_TRUE(element) << e.id;
        EXPECT_EQ(element->info.label, e.label);
        EXPECT_EQ(element->info.hint, e.help);
    }
    // One switch, whatever its face says: on while the crew keeps still.
    const auto* still = elementOf(elements, "crew.ambient");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->info.role, platform::AccessibleRole::toggle);
    EXPECT_EQ(still->info.label, "Keep the Plumis still");
    EXPECT_EQ(still->info.value, "Off");
    EXPECT_EQ(still->info.hint, "Keep the Plumis still (they just breathe and blink)");
    press("crew.ambient");
    elements = read();
    still = elementOf(elements, "crew.ambient");
    ASSERT_TRUE(still);
    EXPECT_EQ(still->info.label, "Keep the Plumis still");
    EXPECT_EQ(still->info.value, "On");
    EXPECT_EQ(still->info.hint, "Let the Plumis wiggle and say hi to each other");

    // The totals' fold says whether it is open.
    if (const auto* more = elementOf(elements, "crew.moreNumbers")) {
        EXPECT_EQ(more->info.expanded, false);
        press("crew.moreNumbers");
        elements = read();
        more = elementOf(elements, "crew.moreNumbers");
        ASSERT_TRUE(more);
        EXPECT_EQ(more->info.expanded, true);
    }

    // A month's arrows say so.
    page.setPeriod(Recap::Period::month);
    elements = read();
    ASSERT_TRUE(elementOf(elements, "crew.previous"));
    EXPECT_EQ(elementOf(elements, "crew.previous")->info.label, "Previous month");
    EXPECT_EQ(elementOf(elements, "crew.next")->info.label, "Next month");
}
