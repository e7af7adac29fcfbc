/*
 * Checks the text key of a calendar day both ways: a time becomes a key by the calendar's zone,
 * and a key becomes the start of that day there.
 */
#include <gtest/gtest.h>

#include "PlumiCore/Mascot/DayKey.hpp"

using namespace plumi;

TEST(DayKey, FollowsTheCalendarZone) {
    const Time lateEvening = *parseISO8601("2026-01-05T23:30:00Z");
    EXPECT_EQ(DayKey::string(lateEvening, Calendar("UTC")), "2026-01-05");
    // Etc/GMT-1 is an hour ahead of UTC despite its sign, so 23:30 is already 00:30 the next day.
    EXPECT_EQ(DayKey::string(lateEvening, Calendar("Etc/GMT-1")), "2026-01-06");
    // The key keeps the Gregorian year even under a Buddhist calendar.
    EXPECT_EQ(DayKey::string(lateEvening, Calendar("UTC", "th_TH@calendar=buddhist")), "2026-01-05");
}

TEST(DayKey, ReadsOnlyThreeIntegers) {
    const Calendar cal("America/New_York");
    EXPECT_EQ(DayKey::date("2026-01-05", cal), parseISO8601("2026-01-05T05:00:00Z"));
    // The empty piece between the doubled dashes is not counted.
    EXPECT_EQ(DayKey::date("2026--01-05", cal), parseISO8601("2026-01-05T05:00:00Z"));
    for (const char* bad : {"sample-ramune-playful", "2026-01", "2026-01-05-1", "", "99999999999999999999-01-01"})
        EXPECT_FALSE(DayKey::date(bad, cal)) << bad;
    // New York's clocks change on 2026-03-08 and 2026-11-01, so those days are not 24 hours long.
    for (const char* key : {"2026-01-05", "2026-03-08", "2026-11-01", "1999-12-31"})
        EXPECT_EQ(DayKey::string(*DayKey::date(key, cal), cal), key);
}
