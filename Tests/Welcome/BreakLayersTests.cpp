/*
 * Checks the wording that BreakLayers makes out of seconds and counts. One table runs the same
 * duration through the three label functions, since each words it by its own rounding and units,
 * and another covers ordinal endings. A last test feeds in values that are no sensible duration
 * and asks only that some text comes back. The tests share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Tamboro/UI/Settings/BreakLayers.hpp"

using namespace plumi;

TEST(BreakLayers, LabelsOfIntervalsAndLengths) {
    struct Case {
        double seconds;
        const char* move;
        const char* length;
        const char* about;
    };
    // The rows sit around the points where the wordings part. 90 seconds is rounded to "2 min" as
    // an interval but kept exact as a length; 3599 stays "59 min" in both, yet already reads
    // "hour" in aboutEvery.
    const Case cases[] = {
        {20, "20 sec", "20 sec", "0 hours"},
        {29, "29 sec", "29 sec", "0 hours"},
        {60, "1 min", "1 min", "1 min"},
        {90, "2 min", "90 sec", "2 min"},
        {119, "2 min", "119 sec", "2 min"},
        {120, "2 min", "2 min", "2 min"},
        {150, "3 min", "2 min", "3 min"},
        {1200, "20 min", "20 min", "20 min"},
        {1500, "25 min", "25 min", "25 min"},
        {3599, "59 min", "59 min", "hour"},
        {3600, "1 hr", "1 hr", "hour"},
        {4500, "75 min", "1 hr 15 min", "75 min"},
        {5400, "90 min", "1 hr 30 min", "90 min"},
        {7200, "2 hr", "2 hr", "2 hours"},
        {9000, "2 hr 30 min", "2 hr 30 min", "2 hr 30 min"},
        {10800, "3 hr", "3 hr", "3 hours"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(BreakLayers::moveLabel(c.seconds), c.move);
        EXPECT_EQ(BreakLayers::lengthLabel(c.seconds), c.length);
        EXPECT_EQ(BreakLayers::aboutEvery(c.seconds), c.about);
    }
}

TEST(BreakLayers, Ordinals) {
    // 11 to 13 take "th" despite their last digit, and so do 111 to 113, while 21, 101 and 121 go
    // back to "st".
    const std::pair<int, const char*> cases[] = {
        {0, "0th"},     {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},   {11, "11th"},
        {12, "12th"},   {13, "13th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"}, {101, "101st"},
        {111, "111th"}, {112, "112th"}, {113, "113th"}, {121, "121st"},
    };
    for (const auto& [n, text] : cases) EXPECT_EQ(BreakLayers::ordinal(n), text);
}

TEST(BreakLayers, ValuesOutsideTheirDomainDoNotCrash) {
    // NaN, the infinities and 1e300 fit no integer type, and converting them to one unchecked is
    // undefined behavior in C++.
    const double odd[] = {
        std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 1e300, -1e300,
        -90};
    for (double v : odd) {
        EXPECT_FALSE(BreakLayers::moveLabel(v).empty());
        EXPECT_FALSE(BreakLayers::lengthLabel(v).empty());
        EXPECT_FALSE(BreakLayers::aboutEvery(v).empty());
    }
}
