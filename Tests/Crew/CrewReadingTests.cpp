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
    platform::ViewResources resources;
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
    for (const auto& arrow : {std::pair{"crew.previous", "Previous"}, std::pair{"crew.next", "Next"}}) {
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
