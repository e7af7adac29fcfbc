#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "PlumiCore/Notes/NoteAnnouncement.hpp"
#include "PlumiCore/Notes/NudgePlacement.hpp"
#include "PlumiCore/Notes/PillPlacement.hpp"

namespace plumi {
namespace {

using notes::Point;
using notes::Rect;
using notes::Size;

TEST(NudgePlacement, CardOriginByNudgeSpot) {
    struct Row {
        NudgeSpot spot;
        Size card;
        Rect frame;
        Point expected;
    };
    const Row table[] = {
        {NudgeSpot::lower, {340, 146}, {0, 0, 1440, 900}, {550, 900 - 648 - 73}},
        {NudgeSpot::higher, {340, 146}, {0, 0, 1440, 900}, {550, 900 - 270 - 73}},
        {NudgeSpot::middle, {340, 146}, {0, 0, 1440, 900}, {550, 900 - 450 - 73}},
        // A second screen to the right and lower: the frame's own origin counts.
        {NudgeSpot::higher, {340, 146}, {1440, -200, 1000, 800}, {1770, 600 - 240 - 73}},
        // A card taller than the frame hangs from its top.
        {NudgeSpot::middle, {340, 500}, {0, 0, 800, 300}, {230, -200}},
        // Near the bottom it stops at the frame's bottom edge.
        {NudgeSpot::lower, {340, 146}, {0, 100, 800, 160}, {230, 100}},
    };
    for (const auto& row : table) {
        EXPECT_EQ(NudgePlacement::origin(row.card, row.spot, row.frame), row.expected)
            << "spot " << static_cast<int>(row.spot) << " frame y " << row.frame.y;
    }
    EXPECT_EQ(NudgePlacement::fraction(NudgeSpot::higher), 0.3);
    EXPECT_EQ(NudgePlacement::fraction(NudgeSpot::middle), 0.5);
    EXPECT_EQ(NudgePlacement::fraction(NudgeSpot::lower), 0.72);
}

TEST(NudgePlacement, ScreenHoldingTheLargerPartOfAWindow) {
    // Two 1000 x 800 screens side by side; the window list counts y down.
    const std::vector<Rect> screens{{0, 0, 1000, 800}, {1000, 0, 1000, 800}};
    struct Row {
        Rect window;
        std::optional<std::size_t> expected;
    };
    const Row table[] = {
        {{100, 100, 400, 300}, 0},
        {{1200, 100, 400, 300}, 1},
        {{900, 100, 400, 300}, 1},              // 100 on the first, 300 on the second
        {{900, 100, 200, 300}, 0},              // exactly equal parts: the first screen
        {{3000, 100, 400, 300}, std::nullopt},  // off every screen
        {{100, 900, 400, 300}, std::nullopt},   // below the screens (y down)
    };
    for (const auto& row : table)
        EXPECT_EQ(NudgePlacement::screen(row.window, 800, screens), row.expected) << row.window.x;
    EXPECT_EQ(NudgePlacement::screen({0, 0, 10, 10}, 800, {}), std::nullopt);

    // A screen above the first one (y up): window-list y of -500 is on it.
    const std::vector<Rect> stacked{{0, 0, 1000, 800}, {0, 800, 1000, 800}};
    EXPECT_EQ(NudgePlacement::screen({100, -500, 300, 300}, 800, stacked), 1u);
}

TEST(NudgePlacement, WorkingScreenSkipsSmallHiddenAndForeignWindows) {
    using NudgePlacement::ListedWindow;
    const std::vector<Rect> screens{{0, 0, 1000, 800}, {1000, 0, 1000, 800}};
    const Rect onSecond{1200, 100, 400, 300};
    const Rect onFirst{100, 100, 400, 300};

    const std::vector<ListedWindow> windows{
        {7, 0, 1.0, onSecond},                   // another app in front
        {42, 0, 1.0, Rect{1200, 100, 99, 300}},  // too narrow
        {42, 3, 1.0, onSecond},                  // another layer
        {42, 0, 0.0, onSecond},                  // invisible
        {42, 0, std::nullopt, std::nullopt},     // no bounds
        {42, std::nullopt, 1.0, onSecond},       // no layer
        {42, 0, std::nullopt, onFirst},          // the one: no alpha counts as visible
        {42, 0, 1.0, onSecond},
    };
    EXPECT_EQ(NudgePlacement::workingScreen(windows, 42, screens), 0u);
    EXPECT_EQ(NudgePlacement::workingScreen(windows, 7, screens), 1u);
    EXPECT_EQ(NudgePlacement::workingScreen(windows, 99, screens), std::nullopt);
    EXPECT_EQ(NudgePlacement::workingScreen({{42, 0, 1.0, Rect{5000, 0, 400, 400}}}, 42, screens), std::nullopt);
    EXPECT_EQ(NudgePlacement::workingScreen(windows, 42, {}), std::nullopt);
}

TEST(PillPlacement, StageRidesNextToThePointerInsideTheVisibleFrame) {
    const Rect visible{0, 0, 1440, 875};
    struct Row {
        Point pointer;
        std::optional<Rect> visible;
        Point expected;
    };
    const Row table[] = {
        {{500, 500}, visible, {518, 430}},
        {{1400, 500}, visible, {1440 - 244, 430}},  // right edge
        {{500, 20}, visible, {518, 0}},             // bottom edge
        {{500, 874}, visible, {518, 875 - 72}},     // top edge
        {{500, 500}, std::nullopt, {518, 430}},     // no screen: unclamped
        {{-50, 500}, visible, {0, 430}},            // left of the frame
        // A frame narrower and lower than the stage: the upper bounds win.
        {{10, 10}, Rect{0, 0, 200, 50}, {-44, -22}},
    };
    for (const auto& row : table)
        EXPECT_EQ(PillPlacement::stageOrigin(row.pointer, row.visible), row.expected) << row.pointer.x;
    EXPECT_EQ(PillPlacement::panelOrigin({518, 430}), (Point{504, 416}));
}

TEST(PillPlacement, ScreenUnderThePointerElseTheFirst) {
    using PillPlacement::ScreenArea;
    const std::vector<ScreenArea> screens{{{0, 0, 1000, 800}, {0, 0, 1000, 770}},
                                          {{1000, 0, 1000, 800}, {1000, 0, 1000, 800}}};
    EXPECT_EQ(PillPlacement::screenFor({1500, 400}, screens)->frame.x, 1000);
    EXPECT_EQ(PillPlacement::screenFor({500, 400}, screens)->frame.x, 0);
    // The left and top edges belong to a screen, the right and bottom do not.
    EXPECT_EQ(PillPlacement::screenFor({1000, 400}, screens)->frame.x, 1000);
    EXPECT_EQ(PillPlacement::screenFor({500, 800}, screens)->frame.x, 0);
    EXPECT_EQ(PillPlacement::screenFor({500, 0}, {screens[1]})->frame.x, 1000);  // outside: the first
    EXPECT_FALSE(PillPlacement::screenFor({0, 0}, {}).has_value());
}

TEST(PillPlacement, FollowingGlidesJumpsOrStays) {
    const Point target{100, 100};
    // First placement and Reduce Motion jump.
    EXPECT_EQ(PillPlacement::follow(std::nullopt, target, 1.0 / 60, false), target);
    EXPECT_EQ(PillPlacement::follow(Point{0, 0}, target, 1.0 / 60, true), target);
    // Within 0.05 points across plus up: no move.
    EXPECT_EQ(PillPlacement::follow(Point{99.97, 99.98}, target, 1.0 / 60, false), std::nullopt);
    // Otherwise a share of the way: after 0.14 s about 1 % is left.
    auto spot = PillPlacement::follow(Point{0, 0}, target, 0.14, false);
    ASSERT_TRUE(spot);
    EXPECT_NEAR(100 - spot->x, 1.005, 0.01);
    auto frame = PillPlacement::follow(Point{0, 0}, target, 1.0 / 60, false);
    ASSERT_TRUE(frame);
    EXPECT_NEAR(frame->x, 100 * (1 - std::exp(-(1.0 / 60) / (0.14 / 4.6))), 1e-9);
}

TEST(NoteAnnouncement, TitleAndSubtitleJoinAsSentences) {
    struct Row {
        std::string title;
        std::optional<std::string> subtitle;
        std::string expected;
    };
    const Row table[] = {
        {"Snoozed 5 min", std::nullopt, "Snoozed 5 min"},
        {"Nice!", std::string("Back at 10:05 \u00B7 2 snoozes left"), "Nice! Back at 10:05, 2 snoozes left"},
        {"Paused for 5 min", std::string("Plumi will nap until then."), "Paused for 5 min. Plumi will nap until then."},
        {"Really?", std::string("Yes"), "Really? Yes"},
        {"Done.", std::string("a \u00B7 b \u00B7 c"), "Done. a, b, c"},
        {"Wait\u2026", std::string("ok"), "Wait\u2026 ok"},
        {"", std::string("Only this"), ". Only this"},
        // A middle dot without its spaces is read as it stands.
        {"Title", std::string("a\u00B7b"), "Title. a\u00B7b"},
    };
    for (const auto& row : table) EXPECT_EQ(noteAnnouncement(row.title, row.subtitle), row.expected) << row.title;
}

}  // namespace
}  // namespace plumi
