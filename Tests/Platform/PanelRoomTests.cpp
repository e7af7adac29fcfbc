// The work areas the notes keep to where the desktop publishes none: cut by
// the panels' struts, or kept a panel's height from the top and bottom when
// a panel is there unseen.

#include <gtest/gtest.h>

#include "Platform/Host/PanelRoom.hpp"

using namespace plumi::platform;

namespace {

// A work area equal to the frame stands for a monitor whose desktop told nothing about panels.
// Only such monitors get cut: the row with {0, 20, 1280, 1060} already has its own area and keeps
// it.
MonitorShape whole(Rect frame) { return {.geometry = frame, .workArea = frame}; }

// The size is the depth from the desktop's top edge, start and end the first and last pixel along
// it, so 0 to 1279 spans just the left monitor.
Strut topPanel(double size, double start, double end) { return {.top = {.size = size, .start = start, .end = end}}; }

// Two monitors side by side, the right one lower: a desktop of 2560 x 1080.
const Rect leftFrame{0, 0, 1280, 1080};
// Its bottom edge lies 56 pixels above the desktop's, which is what makes the bottom panel row
// differ from a plain subtraction.
const Rect rightFrame{1280, 0, 1280, 1024};
// Bottom and right struts count from these edges, not from the monitor's. A bottom strut of 100
// starts at y 980, so the right monitor loses only 1024 - 980 = 44; a right strut of 48 starts at
// x 2512 and leaves it 1232 wide.
const Rect desktop{0, 0, 2560, 1080};

}  // namespace

TEST(PanelRoom, WorkAreasLeavePanelsOut) {
    struct Case {
        const char* name;
        std::vector<MonitorShape> monitors;
        DesktopPanels panels;
        std::vector<Rect> expected;
    };
    // With a panel unseen, 32 goes from top and bottom alike: 1080 - 64 = 1016 and 1024 - 64 =
    // 960. A monitor 50 high would have less than nothing left, so it keeps its frame.
    const Case cases[] = {
        {"the desktop publishes its usable area: it stands, panels or not",
         {whole(leftFrame)},
         {.workAreaPublished = true, .panelUnseen = true, .struts = {topPanel(40, 0, 1279)}, .desktop = desktop},
         {leftFrame}},
        {"no panel at all: the whole monitor",
         {whole(leftFrame), whole(rightFrame)},
         {.workAreaPublished = false, .desktop = desktop},
         {leftFrame, rightFrame}},
        {"a top panel across the left monitor only",
         {whole(leftFrame), whole(rightFrame)},
         {.workAreaPublished = false, .struts = {topPanel(40, 0, 1279)}, .desktop = desktop},
         {{0, 40, 1280, 1040}, rightFrame}},
        {"a bottom panel reaches the lower right monitor from the desktop's bottom edge",
         {whole(leftFrame), whole(rightFrame)},
         {.workAreaPublished = false,
          .struts = {{.bottom = {.size = 100, .start = 1280, .end = 2559}}},
          .desktop = desktop},
         {leftFrame, {1280, 0, 1280, 980}}},
        {"a left dock and a right one on their monitors",
         {whole(leftFrame), whole(rightFrame)},
         {.workAreaPublished = false,
          .struts = {{.left = {.size = 64, .start = 0, .end = 1079}}, {.right = {.size = 48, .start = 0, .end = 1023}}},
          .desktop = desktop},
         {{64, 0, 1216, 1080}, {1280, 0, 1232, 1024}}},
        {"the larger of two top panels counts",
         {whole(leftFrame)},
         {.workAreaPublished = false, .struts = {topPanel(24, 0, 1279), topPanel(36, 0, 600)}, .desktop = desktop},
         {{0, 36, 1280, 1044}}},
        {"struts that would cover the whole monitor leave it its frame",
         {whole(leftFrame)},
         {.workAreaPublished = false, .struts = {topPanel(1200, 0, 1279)}, .desktop = desktop},
         {leftFrame}},
        {"a panel unseen: a panel's height off the top and the bottom",
         {whole(leftFrame), whole(rightFrame)},
         {.workAreaPublished = false, .panelUnseen = true, .desktop = desktop},
         {{0, 32, 1280, 1016}, {1280, 32, 1280, 960}}},
        {"known struts win over an unseen panel",
         {whole(leftFrame)},
         {.workAreaPublished = false, .panelUnseen = true, .struts = {topPanel(40, 0, 1279)}, .desktop = desktop},
         {{0, 40, 1280, 1040}}},
        {"a monitor with a work area of its own keeps it",
         {{.geometry = leftFrame, .workArea = {0, 20, 1280, 1060}}},
         {.workAreaPublished = false, .panelUnseen = true, .struts = {topPanel(40, 0, 1279)}, .desktop = desktop},
         {{0, 20, 1280, 1060}}},
        {"a monitor lower than two panels keeps its frame",
         {whole({0, 0, 800, 50})},
         {.workAreaPublished = false, .panelUnseen = true, .desktop = {0, 0, 800, 50}},
         {{0, 0, 800, 50}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Monitors come back in the order they went in, which lets the checks below pair them by
        // index.
        const std::vector<MonitorShape> out = keepClearOfPanels(c.monitors, c.panels);
        ASSERT_EQ(out.size(), c.expected.size());
        for (std::size_t i = 0; i < out.size(); ++i) {
            EXPECT_EQ(out[i].workArea, c.expected[i]) << "monitor " << i;
            // Only the work area may change; the frame has to match the input.
            EXPECT_EQ(out[i].geometry, c.monitors[i].geometry);
        }
    }
}
