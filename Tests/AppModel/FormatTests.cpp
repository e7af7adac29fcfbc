/*
 * Checks the wording given to seconds and dates against literal strings. The number tests each run
 * a table of edge values through one formatter; the last test feeds fixed dates and two calendars
 * to the work-hours phrases, so the current time plays no part.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Tamboro/App/Format.hpp"

using namespace plumi;

TEST(Format, Clock) {
    // Fractions round up before the split into fields: 59.01 becomes 60 and reads 1:00. Negative,
    // NaN and infinite input give 0:00.
    const std::pair<double, const char*> cases[] = {
        {0, "0:00"},     {59.01, "1:00"},        {299.2, "5:00"},
        {3599, "59:59"}, {3599.5, "1:00:00"},    {3909, "1:05:09"},
        {-3, "0:00"},    {std::nan(""), "0:00"}, {std::numeric_limits<double>::infinity(), "0:00"},
    };
    for (auto [s, text] : cases) EXPECT_EQ(Format::clock(s), text) << s;
}

TEST(Format, MenuBar) {
    // Below 60 the clock form is used, from 60 on minutes rounded up, so 61 gives 2m.
    const std::pair<double, const char*> cases[] = {{59.2, "1:00"}, {60, "1m"}, {61, "2m"}, {90, "2m"}, {1500, "25m"}};
    for (auto [s, text] : cases) EXPECT_EQ(Format::menuBar(s), text) << s;
}

TEST(Format, Duration) {
    // Between 60 and 120 seconds are kept; from 120 on part minutes are dropped, so 150 gives 2
    // min.
    const std::pair<double, const char*> cases[] = {
        {45, "45 sec"},        {59.6, "1 min"}, {90, "90 sec"}, {119, "119 sec"},
        {120, "2 min"},        {150, "2 min"},  {60, "1 min"},  {3600, "1 hr"},
        {5400, "1 hr 30 min"}, {7200, "2 hr"},  {-5, "0 sec"},  {std::nan(""), "0 sec"},
    };
    for (auto [s, text] : cases) EXPECT_EQ(Format::duration(s), text) << s;
}

TEST(Format, Waited) {
    // Waits round down: 119 is still 1 min.
    const std::pair<double, const char*> cases[] = {
        {59.9, "a moment"}, {60, "1 min"}, {119, "1 min"}, {61 * 60, "1 hr 1 min"}, {-100, "a moment"}};
    for (auto [s, text] : cases) EXPECT_EQ(Format::waited(s), text) << s;
}

TEST(WorkHoursPhrases, BreaksOnUntilAndSeeYou) {
    const Calendar cal("America/New_York", "en_US");
    const Time mondayNoon = *cal.date(2026, 12, 14, 12, 0);
    EXPECT_EQ(breaksOnUntil(*cal.date(2026, 12, 14, 19, 0), mondayNoon, cal), "Breaks are on until 7:00\u202FPM.");
    // An end already past reads like no end at all.
    EXPECT_EQ(breaksOnUntil(*cal.date(2026, 12, 14, 11, 0), mondayNoon, cal), "Breaks are on.");
    EXPECT_EQ(breaksOnUntil(std::nullopt, mondayNoon, cal), "Breaks are on.");

    EXPECT_EQ(seeYou(std::nullopt, mondayNoon, cal), "soon");
    // Later today gives the time, the next day "tomorrow", a day beyond that its weekday.
    EXPECT_EQ(seeYou(*cal.date(2026, 12, 14, 22, 0), mondayNoon, cal), "at 10:00\u202FPM");
    EXPECT_EQ(seeYou(*cal.date(2026, 12, 15, 10, 0), mondayNoon, cal), "tomorrow");
    EXPECT_EQ(seeYou(*cal.date(2026, 12, 16, 10, 0), mondayNoon, cal), "Wednesday");

    const Calendar berlin("Europe/Berlin", "de_DE");
    EXPECT_EQ(seeYou(*berlin.date(2026, 12, 14, 22, 0), *berlin.date(2026, 12, 14, 12, 0), berlin), "at 22:00");
    EXPECT_EQ(seeYou(*berlin.date(2026, 12, 17, 10, 0), *berlin.date(2026, 12, 14, 12, 0), berlin), "Donnerstag");
}
