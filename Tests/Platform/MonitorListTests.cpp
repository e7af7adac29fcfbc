// Which monitor list the screens come from, and how RandR's monitors are
// brought into GDK's layout pixels.

#include <gtest/gtest.h>

#include "Platform/Host/MonitorList.hpp"

using namespace plumi::platform;

namespace {

// One row of the table below: the two lists handed to chooseMonitors and the exact answer wanted
// from them.
struct MonitorCase {
    const char* name;
    // In layout pixels, with the work area the desktop leaves; an entry's scale says how many
    // device pixels make one layout pixel.
    std::vector<GdkMonitorShape> gdk;
    // In device pixels, as the scale 2 row shows, and without work areas: those have to come from
    // the GDK monitor underneath.
    std::vector<RandrMonitorShape> randr;
    // Order matters, because the test compares by index; the leading monitor is told by its place
    // at the front, not by a flag.
    std::vector<MonitorShape> expected;
};

// The panel is the 32 pixel strip at the top: 32 + 1048 = 1080. The split rows cut this work area
// by each half, so the right one, x 1280 to 2560, becomes {1280, 32, 1280, 1048}.
const GdkMonitorShape wideWithPanel{
    .geometry = {0, 0, 2560, 1080}, .workArea = {0, 32, 2560, 1048}, .scale = 1, .name = "DP-1", .primary = true};

}  // namespace

TEST(MonitorList, ChoosesAndConvertsMonitors) {
    // In the scale 2 row, B's device frame {1920, 0, 1920, 2160} is halved to {960, 0, 960, 1080},
    // and its share of the work area {0, 20, 1920, 1060} is {960, 20, 960, 1060}.
    const MonitorCase cases[] = {
        {"no monitors at all", {}, {}, {}},
        {"RandR knows no more than GDK: GDK's list, primary first",
         {{.geometry = {0, 0, 1920, 1080}, .workArea = {0, 0, 1920, 1040}, .name = "HDMI-1"},
          {.geometry = {1920, 0, 1280, 1024}, .workArea = {1920, 0, 1280, 1024}, .name = "DP-1", .primary = true}},
         {{.geometry = {0, 0, 1920, 1080}, .name = "HDMI-1"}, {.geometry = {1920, 0, 1280, 1024}, .name = "DP-1"}},
         {{.geometry = {1920, 0, 1280, 1024}, .workArea = {1920, 0, 1280, 1024}, .name = "DP-1"},
          {.geometry = {0, 0, 1920, 1080}, .workArea = {0, 0, 1920, 1040}, .name = "HDMI-1"}}},
        {"a wide screen split in two: each half its part of the work area",
         {wideWithPanel},
         {{.geometry = {0, 0, 1280, 1080}, .name = "DP-1~1"}, {.geometry = {1280, 0, 1280, 1080}, .name = "DP-1~2"}},
         {{.geometry = {0, 0, 1280, 1080}, .workArea = {0, 32, 1280, 1048}, .name = "DP-1~1"},
          {.geometry = {1280, 0, 1280, 1080}, .workArea = {1280, 32, 1280, 1048}, .name = "DP-1~2"}}},
        {"RandR's primary goes first even when listed last",
         {wideWithPanel},
         {{.geometry = {0, 0, 1280, 1080}, .name = "L"},
          {.geometry = {1280, 0, 1280, 1080}, .name = "R", .primary = true}},
         {{.geometry = {1280, 0, 1280, 1080}, .workArea = {1280, 32, 1280, 1048}, .name = "R"},
          {.geometry = {0, 0, 1280, 1080}, .workArea = {0, 32, 1280, 1048}, .name = "L"}}},
        {"device pixels become layout pixels at scale 2",
         {{.geometry = {0, 0, 1920, 1080}, .workArea = {0, 20, 1920, 1060}, .scale = 2, .primary = true}},
         {{.geometry = {0, 0, 1920, 2160}, .name = "A"}, {.geometry = {1920, 0, 1920, 2160}, .name = "B"}},
         {{.geometry = {0, 0, 960, 1080}, .workArea = {0, 20, 960, 1060}, .scale = 2, .name = "A"},
          {.geometry = {960, 0, 960, 1080}, .workArea = {960, 20, 960, 1060}, .scale = 2, .name = "B"}}},
        {"a monitor outside every GDK monitor keeps its frame as work area",
         {{.geometry = {0, 0, 1280, 800}, .workArea = {0, 0, 1280, 770}, .primary = true}},
         {{.geometry = {0, 0, 1280, 800}, .name = "A", .primary = true},
          {.geometry = {1280, 0, 640, 800}, .name = "B"}},
         {{.geometry = {0, 0, 1280, 800}, .workArea = {0, 0, 1280, 770}, .name = "A"},
          {.geometry = {1280, 0, 640, 800}, .workArea = {1280, 0, 640, 800}, .name = "B"}}},
        {"RandR's list without GDK's: no primary, the first leads",
         {},
         {{.geometry = {0, 0, 800, 600}, .name = "A"}},
         {{.geometry = {0, 0, 800, 600}, .workArea = {0, 0, 800, 600}, .name = "A"}}},
    };
    for (const MonitorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<MonitorShape> got = chooseMonitors(c.gdk, c.randr);
        // Must hold before the loop indexes both lists; a mismatch ends the whole test, so later
        // rows do not run.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // The message gives name, frame and work area but not the scale, so look there when
            // the printed numbers seem right.
            EXPECT_EQ(got[i], c.expected[i])
                << "monitor " << i << " " << got[i].name << " at " << got[i].geometry.x << "," << got[i].geometry.y
                << " " << got[i].geometry.width << "x" << got[i].geometry.height << " work " << got[i].workArea.x << ","
                << got[i].workArea.y << " " << got[i].workArea.width << "x" << got[i].workArea.height;
        }
    }
}
