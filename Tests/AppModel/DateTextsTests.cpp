#include <gtest/gtest.h>

#include <string>

#include "PlumiCore/Foundation/LocaleFormat.hpp"
#include "Tamboro/App/DateTexts.hpp"

using namespace plumi;

namespace {

// ICU puts a narrow no-break space before AM/PM.
std::string plain(std::string s) {
    for (auto at = s.find("\u202f"); at != std::string::npos; at = s.find("\u202f")) s.replace(at, 3, " ");
    return s;
}

}  // namespace

// The remembered clock must still turn at the minute, and must never hand one
// calendar's text to another of a different locale (12/24 hours) or zone.
TEST(DateTexts, ShortTimeTurnsAtTheMinuteAndFollowsLocaleAndZone) {
    const Calendar us("America/New_York", "en_US");
    const Calendar gb("America/New_York", "en_GB");
    const Calendar tokyo("Asia/Tokyo", "en_US");
    const Calendar kathmandu("Asia/Kathmandu", "en_GB");  // 45 minutes past a whole hour
    const Time nineThirty = *us.date(2026, 12, 14, 21, 30, 0);
    struct Case {
        const Calendar* calendar;
        double after;
        const char* text;
    };
    const Case cases[] = {
        {&us, 0, "9:30 PM"},      {&us, 59.9, "9:30 PM"},   {&us, 60, "9:31 PM"},      {&us, -0.1, "9:29 PM"},
        {&gb, 0, "21:30"},        {&gb, 60, "21:31"},       {&us, 30, "9:30 PM"},      {&tokyo, 0, "11:30 AM"},
        {&tokyo, 61, "11:31 AM"}, {&kathmandu, 0, "08:15"}, {&kathmandu, 59, "08:15"}, {&kathmandu, 60, "08:16"},
    };
    for (int round = 0; round < 2; ++round)  // the second round reads what the first remembered
        for (const Case& c : cases) {
            const Time t = nineThirty + c.after;
            EXPECT_EQ(plain(DateTexts::shortTime(t, *c.calendar)), c.text)
                << c.calendar->localeId() << " " << c.calendar->timeZoneId() << " +" << c.after;
            EXPECT_EQ(DateTexts::shortTime(t, *c.calendar), LocaleFormat::shortTime(t, *c.calendar));
        }
}

// A calendar moved to another zone in place (the same object) formats afresh.
TEST(DateTexts, ACalendarReassignedToAnotherZoneIsNotServedItsOldText) {
    Calendar calendar("Europe/Berlin", "de_DE");
    const Time t = *calendar.date(2026, 7, 1, 8, 5, 0);
    EXPECT_EQ(DateTexts::shortTime(t, calendar), "08:05");
    EXPECT_EQ(DateTexts::skeleton(t, calendar, "EEEd"), "Mi., 1.");
    calendar = Calendar("America/Los_Angeles", "de_DE");
    EXPECT_EQ(DateTexts::shortTime(t, calendar), "23:05");
    EXPECT_EQ(DateTexts::skeleton(t, calendar, "EEEd"), "Di., 30.");
}

TEST(DateTexts, SkeletonKeepsEachPatternAndInstantApart) {
    const Calendar cal("America/New_York", "en_US");
    const Time day = *cal.date(2026, 12, 14);
    EXPECT_EQ(DateTexts::skeleton(day, cal, "d"), "14");
    EXPECT_EQ(DateTexts::skeleton(day, cal, "EEEd"), LocaleFormat::skeleton(day, cal, "EEEd"));
    EXPECT_EQ(DateTexts::skeleton(day, cal, "MMMd"), "Dec 14");
    EXPECT_EQ(DateTexts::skeleton(day + 86400, cal, "d"), "15");
    // Far more dates than a page shows: every one still right.
    for (int i = 0; i < 1200; ++i) {
        const Time t = day + 86400.0 * i;
        ASSERT_EQ(DateTexts::skeleton(t, cal, "yMMMd"), LocaleFormat::skeleton(t, cal, "yMMMd")) << i;
    }
}
