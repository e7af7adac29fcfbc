/*
 * Pins the exact words for when the user is due back and for what a held break is waiting on.
 */
#include <gtest/gtest.h>

#include "Tamboro/App/MenuLines.hpp"

using namespace plumi;

TEST(MenuLines, BackLineInATwelveHourLocale) {
    const Calendar cal("America/New_York", "en_US");
    const Time tuesdayAfternoon = *cal.date(2026, 12, 15, 15, 0);
    struct Case {
        std::optional<Time> back;
        const char* text;
    };
    // Measured from a Tuesday at 15:00: the same day gives only a time, the next date "tomorrow"
    // even at 0:30, just nine and a half hours on, and two days ahead the weekday's name.
    const Case cases[] = {
        {std::nullopt, "on your next workday"},
        {*cal.date(2026, 12, 15, 21, 0), "at 9:00\u202FPM"},
        {*cal.date(2026, 12, 15, 9, 0), "at 9:00\u202FAM"},  // earlier the same day
        {*cal.date(2026, 12, 16, 0, 30), "tomorrow at 12:30\u202FAM"},
        {*cal.date(2026, 12, 17, 9, 0), "Thursday at 9:00\u202FAM"},
    };
    for (const auto& c : cases) EXPECT_EQ(MenuLines::backLine(c.back, tuesdayAfternoon, cal), c.text);
}

TEST(MenuLines, WaitLine) {
    // Sharing, games and focus apps name the app when it is known; calls and videos leave the name
    // out.
    const std::pair<SmartActivity, const char*> cases[] = {
        {SmartActivity::meeting(), "until your call ends"},
        {SmartActivity::meeting("Zoom"), "until your call ends"},
        {SmartActivity::screenSharing(), "until you stop sharing"},
        {SmartActivity::screenSharing("OBS"), "until OBS stops sharing"},
        {SmartActivity::video("VLC"), "until the video stops"},
        {SmartActivity::game("Celeste"), "while you're in Celeste"},
        {SmartActivity::focusApp("Blender"), "while you're in Blender"},
    };
    for (const auto& [activity, text] : cases) EXPECT_EQ(MenuLines::waitLine(activity), text);
}
