/*
 * Checks how a view learns about its window: whether the window is in sight, and where the view
 * sits on screen. The first test takes a fake window through a chain of changes. Reports reach the
 * callback when the manual queue is run, so a step acts, checks that nothing has arrived yet, runs
 * the queue and then looks. The second test lays out one view tree with and without a window in
 * the environment and reads back the frame the anchor works out.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LivingMascotSupport.hpp"
#include "Tamboro/Plumi/PlumiViewAnchor.hpp"
#include "Tamboro/Plumi/WindowSight.hpp"

namespace plumi {
namespace {

using namespace plumi::testing;
using platform::Rect;

TEST(WindowSight, ReportsAsTheWindowChanges) {
    ManualQueue queue;
    std::vector<bool> reports;
    auto window = std::make_shared<FakeWindow>();
    {
        // Lives in an inner scope so that it is destroyed before the queue's last run, which the
        // closing check depends on.
        WindowSight sight(queue.post());
        sight.setOnChange([&reports](bool v) { reports.push_back(v); });

        sight.moveToWindow(nullptr);  // no window: in sight
        queue.run();
        EXPECT_EQ(reports, (std::vector<bool>{true}));
        EXPECT_TRUE(reports.back());

        struct Step {
            const char* what;
            std::function<void()> act;
            bool inSight;
        };
        // The steps share one window and build on each other, so their order matters: the cover
        // set while hidden is still set when the window is shown, yet showing reports true until
        // the cover is reported again.
        const Step steps[] = {
            {"shown, uncovered", [&] { sight.moveToWindow(window); }, true},
            {"hidden", [&] { window->setVisible(false); }, false},
            {"covered while hidden", [&] { window->setCovered(true); }, false},
            {"shown again: taken as uncovered", [&] { window->setVisible(true); }, true},
            {"the cover is reported", [&] { window->setCovered(true); }, false},
            {"uncovered", [&] { window->setCovered(false); }, true},
            {"covered again", [&] { window->setCovered(true); }, false},
            {"off every screen: never covered",
             [&] {
                 window->state.onScreen = false;
                 window->setCovered(true);
             },
             true},
        };
        for (const Step& step : steps) {
            reports.clear();
            step.act();
            EXPECT_TRUE(reports.empty()) << step.what << ": reports wait for the main loop";
            queue.run();
            // One report is due per step even when the value stays the same, as when the hidden
            // window becomes covered.
            ASSERT_EQ(reports.size(), 1u) << step.what;
            EXPECT_EQ(reports.back(), step.inSight) << step.what;
        }

        // Moving into a window that is covered already reports at once.
        auto covered = std::make_shared<FakeWindow>();
        covered->state = {true, true, false};
        sight.moveToWindow(covered);
        queue.run();
        EXPECT_FALSE(reports.back());
        EXPECT_FALSE(window->observed());  // the old window is let go
        sight.moveToWindow(nullptr);
        queue.run();
        EXPECT_TRUE(reports.back());
        window->state.onScreen = true;
        sight.moveToWindow(window);
        // The queue is not run again before the scope closes, so what this change posted is still
        // waiting when the sight goes away.
        window->setVisible(false);
    }
    // Reports still queued for a sight that is gone say nothing.
    reports.clear();
    queue.run();
    EXPECT_TRUE(reports.empty());
}

TEST(ScreenAnchor, PlacesTheViewOnScreenWhileItsWindowLives) {
    auto anchor = std::make_shared<ScreenAnchor>();
    EXPECT_EQ(anchor->frameOnScreen(), std::nullopt);

    auto window = std::make_shared<FakeWindow>();
    window->frame = {100, 200, 300, 300};
    // 20 from the window's left, 30 from its top, 50 × 40.
    platform::View placed =
        ScreenAnchorView(anchor).frame(platform::FrameSpec{50, 40}).padding(platform::EdgeInsets{30, 20, 0, 0});
    // The spacers take up the spare room and hold the placed view in the top left corner, so its
    // padding alone sets the offset.
    platform::View root = platform::VStack({platform::HStack({placed, platform::Spacer()}), platform::Spacer()});
    {
        // With the window in the environment the frame starts at x = 100 + 20 = 120. Its lower
        // edge is at y = 500 - 30 - 40 = 430.
        platform::ViewLayout layout(root, {300, 300}, Time{1}, sharedResources(),
                                    platform::Environment{}.with(viewWindowKey, std::shared_ptr<ViewWindow>(window)));
        // Screen y grows upwards: the top of the window is at 500.
        EXPECT_EQ(anchor->frameOnScreen(), (Rect{120, 430, 50, 40}));
        EXPECT_FALSE(layout.controlAt({40, 50}));  // it takes no hits
    }

    // Laid out in no window: nowhere.
    platform::ViewLayout offscreen(root, {300, 300}, Time{1}, sharedResources());
    EXPECT_EQ(anchor->frameOnScreen(), std::nullopt);

    // The anchor never keeps its window alive.
    {
        // The anchor gets its window back first, so the empty answers below come from the window's
        // end and not from the layout without one.
        platform::ViewLayout again(root, {300, 300}, Time{1}, sharedResources(),
                                   platform::Environment{}.with(viewWindowKey, std::shared_ptr<ViewWindow>(window)));
        EXPECT_TRUE(anchor->frameOnScreen());
    }
    // The layout that held a copy of the pointer ended with its block, so this drops the last
    // owner.
    window.reset();
    EXPECT_EQ(anchor->window(), nullptr);
    EXPECT_EQ(anchor->frameOnScreen(), std::nullopt);
}

}  // namespace
}  // namespace plumi
