// The work-hours time picker: the 12- or 24-hour grid as the locale has it,
// the half-day switch, hour and minute picks, and the popover in the window.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>

#include "Support/ViewResources.hpp"
#include "Support/SettingsWindowFixture.hpp"
#include "Platform/Resources.hpp"
#include "Platform/View/Views.hpp"
#include "Tamboro/UI/Settings/SettingsPageInfo.hpp"
#include "Tamboro/UI/Settings/SettingsWindow.hpp"
#include "Tamboro/UI/Settings/TimePicker.hpp"

namespace plumi {
namespace {

using namespace settingsui;
using namespace platform;

ViewResources& pickerResources() { return testsupport::sharedViewResources(); }

TEST(WindowTimePicker, HourCycleAndHourTexts) {
    EXPECT_FALSE(TimeGrid::twelveHours("de_DE"));
    EXPECT_TRUE(TimeGrid::twelveHours("en_US"));
    EXPECT_FALSE(TimeGrid::twelveHours("en_GB"));
    // The hour is the hour of the day, whatever the locale; only the text differs.
    struct Case {
        int hour;
        const char* locale;
        const char* text;
    };
    // The 12-hour text wraps (0 gives 12, 13 gives 1) and has no leading zero, while the German
    // one is padded to two digits. Hour 24 stays "24" and does not turn into "00".
    for (const Case& c : {Case{0, "en_US", "12"}, Case{13, "en_US", "1"}, Case{9, "en_US", "9"}, Case{9, "de_DE", "09"},
                          Case{23, "de_DE", "23"}, Case{0, "de_DE", "00"}, Case{24, "de_DE", "24"}})
        EXPECT_EQ(TimeGrid::hourText(c.hour, c.locale), c.text) << c.hour << " " << c.locale;
    EXPECT_EQ(TimeGrid::amPm("en_US"), std::make_pair(std::string("AM"), std::string("PM")));
}

TEST(WindowTimePicker, HoursHalvesAndPicks) {
    // Times are minutes since midnight: 615 is 10 * 60 + 15, or 10:15. With the second argument
    // false the minute does not narrow the list; with true it picks the half of the day to show.
    EXPECT_EQ(TimeGrid::hours(615, false).size(), 24u);
    EXPECT_EQ(TimeGrid::hours(615, true), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    // The border between the halves: 719 is 11:59 and still gives the hours from 0, 720 is 12:00
    // and gives those from 12.
    EXPECT_EQ(TimeGrid::hours(719, true).front(), 0);
    EXPECT_EQ(TimeGrid::hours(720, true).front(), 12);
    // A time, the half it is asked to move to, and the time expected back.
    struct Half {
        std::int64_t from;
        bool pm;
        std::int64_t to;
    };
    // Changing the half moves the time by 720 minutes (570 + 720 = 1290), and a time already in
    // that half stays put. Input outside the day acts as the nearest end of it: -40 counts as 0
    // and gives 720, 99999 counts as 1439 and gives 719.
    for (const Half& c : {Half{570, true, 1290}, Half{1290, false, 570}, Half{1290, true, 1290}, Half{5, true, 725},
                          Half{-40, true, 720}, Half{99999, false, 719}})
        EXPECT_EQ(TimeGrid::inHalf(c.from, c.pm), c.to) << c.from;
    // Each pick replaces one part and keeps the other: 14 * 60 + 15 = 855, then 14 * 60 + 45 =
    // 885. Below, 10:10 with hour 9 gives 9 * 60 + 10 = 550.
    EXPECT_EQ(TimeGrid::withHour(615, 14), 855);
    EXPECT_EQ(TimeGrid::withMinute(855, 45), 885);
    EXPECT_EQ(TimeGrid::withHour(610, 9), 550);  // off the quarter hour: the minutes stay
}

// What one locale and time should lay out: whether the half-day switch is there, the lowest hour
// cell, and how many hour cells in all.
struct GridCase {
    const char* locale;
    std::int64_t minute;
    bool half;
    int firstHour;
    int cellCount;
};

TEST(WindowTimePicker, GridFollowsTheLocale) {
    for (const GridCase& c : {GridCase{"de_DE", 615, false, 0, 24}, GridCase{"en_US", 615, true, 0, 12},
                              GridCase{"en_US", 720, true, 12, 12}}) {
        const Calendar calendar("UTC", c.locale);
        // A constant binding is enough, since this test only looks at the cells and taps none of
        // them.
        View grid = TimeGrid::view("g", Binding<std::int64_t>::constant(c.minute), calendar);
        ViewLayout layout(grid, {300, 400}, Time(), pickerResources());
        EXPECT_EQ(layout.find("g.half").has_value(), c.half) << c.locale;
        int hours = 0;
        // Cell ids carry the hour of the day, not the text shown, so all 24 are tried. The count
        // then shows that the 12-hour grid holds one half only, and the check after it shows which
        // half: 720 must start at g.hour.12.
        for (int h = 0; h < 24; ++h) hours += layout.control("g.hour." + std::to_string(h)) ? 1 : 0;
        EXPECT_EQ(hours, c.cellCount) << c.locale;
        EXPECT_TRUE(layout.control("g.hour." + std::to_string(c.firstHour)));
        for (int m : {0, 15, 30, 45}) EXPECT_TRUE(layout.control("g.minute." + std::to_string(m)));
        auto box = layout.find("g.grid");
        ASSERT_TRUE(box);
        // The grid keeps its own width inside the 300 offered, the same for 24 cells as for 12.
        EXPECT_EQ(box->frame.width, 208);
    }
}

// What a screen reader reads for each cell, and which reads selected: the
// 12-hour layout says the half of the day with the hour ("10 AM"), the
// 24-hour one the number; only the bound time's hour and minute are selected.
TEST(WindowTimePicker, CellsReadTheirHourAndTheirSelection) {
    struct Case {
        const char* locale;
        std::int64_t minute;
        std::map<int, std::string> hourNames;  // a few of the hours
        int selectedHour;
        // Empty when the time is off the quarter hours, because no minute cell stands for it.
        std::optional<int> selectedMinute;
    };
    // The minutes split into hour and minute: 1290 is 21:30, so cell 21 reads "9 PM" and is
    // selected along with 30. The 24-hour names are bare numbers, "9" and not the "09" that
    // hourText gives.
    const Case cases[] = {
        {"en_US", 615, {{0, "12 AM"}, {9, "9 AM"}, {10, "10 AM"}, {11, "11 AM"}}, 10, 15},
        {"en_US", 1290, {{12, "12 PM"}, {13, "1 PM"}, {21, "9 PM"}}, 21, 30},
        {"de_DE", 855, {{0, "0"}, {9, "9"}, {14, "14"}, {23, "23"}}, 14, 15},
        // Off the quarter hour: its hour, and no minute.
        {"de_DE", 610, {{10, "10"}}, 10, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " " + std::to_string(c.minute));
        const Calendar calendar("UTC", c.locale);
        const View grid = TimeGrid::view("g", Binding<std::int64_t>::constant(c.minute), calendar);
        const ViewLayout layout(grid, {300, 400}, Time(), pickerResources());
        // Keyed by id so that cells can be looked up in any order; if an id came twice, the later
        // element would replace the earlier.
        std::map<std::string, AccessibleElement> byId;
        for (const AccessibleElement& e : layout.accessibleElements()) byId[e.id] = e;
        for (const auto& [hour, name] : c.hourNames) {
            const auto it = byId.find("g.hour." + std::to_string(hour));
            ASSERT_NE(it, byId.end()) << "no cell for hour " << hour;
            EXPECT_EQ(it->second.info.label, name) << "hour " << hour;
        }
        int selected = 0;
        for (const auto& [id, e] : byId) {
            // The ids tell the cells apart from the grid's other elements, which this check passes
            // over.
            const bool hour = id.starts_with("g.hour."), minute = id.starts_with("g.minute.");
            if (!hour && !minute) continue;
            const bool expected = hour ? id == "g.hour." + std::to_string(c.selectedHour)
                                       : c.selectedMinute && id == "g.minute." + std::to_string(*c.selectedMinute);
            // Compared as an optional, so an unselected cell has to say false; one that says
            // nothing about selection fails.
            EXPECT_EQ(e.info.selected, std::optional<bool>(expected)) << id;
            selected += expected;
        }
        // Only cells that were found add to the sum, so this also fails when the cell that should
        // be selected is missing: two for 10:15, one for 10:10.
        EXPECT_EQ(selected, c.selectedMinute ? 2 : 1);
        const auto quarter = byId.find("g.minute.15");
        ASSERT_NE(quarter, byId.end());
        EXPECT_EQ(quarter->second.info.label, ":15");
    }
}

// A window on the general page with work hours on and the first day starting at 10:15, the time
// the sums in the tests below start from. The end minute keeps its default.
struct WindowFixture : testsupport::SettingsWindowFixture {
    const Size size{SettingsWindow::width, 900};

    WindowFixture() {
        model.update([](PlumiSettings& s) {
            s.officeHoursEnabled = true;
            s.officeHours[0].enabled = true;
            s.officeHours[0].startMinute = 615;
        });
        window.setTab(rawValue(SettingsPage::general));
    }
    // Taps a control by its id. The view is laid out afresh for each tap, because the tap before
    // may have opened, changed or closed the popover. A failed ASSERT in here leaves only this
    // helper, so the calling test runs on.
    void tap(const std::string& id) {
        ViewLayout layout(window.view(), size, world.clock, pickerResources());
        auto control = layout.control(id);
        ASSERT_TRUE(control) << id;
        ASSERT_TRUE(control->actions && control->actions->onTap) << id;
        control->actions->onTap();
    }
};

TEST(WindowTimePicker, DayRowOpensTheGridAndWritesThrough) {
    WindowFixture f;
    EXPECT_FALSE(f.window.popoverShown());
    // The popover's cells take the tapped row's id as their prefix, as in
    // settings.day.0.start.hour.11, where the bare grid above had "g".
    f.tap("settings.day.0.start");
    ASSERT_TRUE(f.window.popoverShown());
    {
        Image image = render(f.window.view(), f.size, 1, f.world.clock, {}, &pickerResources());
        std::string error;
        ASSERT_TRUE(image.writePNG(testsupport::rendersFolder("SettingsRenders") / "SettingsTimePicker.png", &error))
            << error;
    }
    // An hour pick writes at once and leaves the grid open, showing the new hour.
    // (Hour 11 is in the grid in either layout, with 10:15 set.)
    f.tap("settings.day.0.start.hour.11");
    // 11 * 60 + 15 = 675: the quarter set before the pick is kept.
    EXPECT_EQ(f.model.settings().officeHours[0].startMinute, 675);
    EXPECT_TRUE(f.window.popoverShown());
    // A minute pick writes and closes.
    f.tap("settings.day.0.start.minute.45");
    // 11 * 60 + 45 = 705, built on the hour just picked and not on the 10:15 the test began with.
    EXPECT_EQ(f.model.settings().officeHours[0].startMinute, 705);
    EXPECT_FALSE(f.window.popoverShown());
    // The fixture never sets the end, so a fresh PlumiSettings holds the value it must still have.
    EXPECT_EQ(f.model.settings().officeHours[0].endMinute, PlumiSettings().officeHours[0].endMinute);
}

TEST(WindowTimePicker, EscapeAndOutsideClickCloseWithoutWriting) {
    WindowFixture f;
    f.tap("settings.day.0.end");
    ASSERT_TRUE(f.window.popoverShown());
    // 0xff1b is the X11 keysym for Escape. The result tells whether the window took the key, which
    // it does only while the popover is open.
    EXPECT_TRUE(f.window.key(KeyEvent{0xff1b, ""}));
    EXPECT_FALSE(f.window.popoverShown());
    EXPECT_FALSE(f.window.key(KeyEvent{0xff1b, ""}));  // closed: Escape is not taken

    f.tap("settings.day.0.end");
    EXPECT_FALSE(f.window.key(KeyEvent{0x61, "a"}));  // other keys pass
    // The area outside the popover is a control with an id of its own, so a click beside the
    // popover is tested as a tap.
    f.tap("settings.popover.outside");
    EXPECT_FALSE(f.window.popoverShown());
    EXPECT_EQ(f.model.settings().officeHours[0].startMinute, 615);
}

}  // namespace
}  // namespace plumi
