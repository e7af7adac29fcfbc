/*
 * Tests time zone rules from their two sources, POSIX rule strings and binary zoneinfo files, and
 * the catalog that finds rules by zone id. Parsed rules answer offsetAt with seconds east of UTC,
 * and fromLocal turns a wall time into an instant. Real files are read from the system's zoneinfo
 * directory, which must be installed, then cut, patched or altered at random before parsing. Two
 * fixed moments, one in summer and one in winter, serve as the probes.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "PlumiCore/Foundation/TimeZoneCatalog.hpp"
#include "PlumiCore/Foundation/TimeZoneRules.hpp"

using namespace plumi;

namespace {

// A file that cannot be opened gives an empty string, so callers check the result before they
// write into it.
std::string zoneFile(const std::string& id) {
    std::ifstream file("/usr/share/zoneinfo/" + id, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Writes the highest byte first, by shifts of 24, 16, 8 and 0, as the file format stores its
// counts. Four bytes from `at` must already exist.
void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

constexpr std::int64_t summer2026 = 1'782'000'000;  // 2026-06-21, daylight time in Berlin
constexpr std::int64_t winter2026 = 1'767'300'000;  // 2026-01-01

}  // namespace

TEST(TimeZoneRules, PosixRulesOfTheFilesFooters) {
    struct Case {
        const char* text;
        std::int64_t at;
        std::int32_t offset;
    };
    const Case cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", summer2026, 7200},
        {"CET-1CEST,M3.5.0,M10.5.0/3", winter2026, 3600},
        {"EST5EDT,M3.2.0,M11.1.0", summer2026, -4 * 3600},
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", winter2026, 11 * 3600},  // southern summer, half-hour step
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", summer2026, 10 * 3600 + 1800},
        {"<+0545>-5:45", summer2026, 5 * 3600 + 45 * 60},
        {"<-03>3", winter2026, -3 * 3600},
        {"EST5EDT,0/0,J365/25", winter2026, -4 * 3600},  // daylight time all year (version 3)
        {"EST5EDT,0/0,J365/25", summer2026, -4 * 3600},
        {"IST-2IDT,M3.4.4/26,M10.5.0", summer2026, 3 * 3600},  // hours past midnight (version 3)
        {"UTC0", summer2026, 0},
    };
    for (const Case& c : cases) {
        const auto rule = PosixZoneRule::parse(c.text);
        ASSERT_TRUE(rule) << c.text;
        // POSIX strings count hours west of UTC, so the sign flips: CET-1 gives +3600 and EST5
        // gives -18000. In "0/0,J365/25", daylight time ends at hour 25 of December 31, which is
        // midnight standard time, just when the next year's begins, so no standard time is left.
        EXPECT_EQ(rule->offsetAt(c.at), c.offset) << c.text;
    }
    // Among the faults are a name under three letters, a start without an end, month 13, week 6,
    // J0 where J days begin at 1, trailing text and an unclosed bracket.
    for (const char* bad :
         {"", "CET", "C-1", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0", "CET-1CEST,M3.6.0,M10.5.0",
          "CET-1CEST,J0,J365", "CET-1CEST,M3.5.0,M10.5.0/3x", "<+01-1", "CET-999"})
        EXPECT_FALSE(PosixZoneRule::parse(bad)) << bad;
}

TEST(TimeZoneRules, VersionOneFileReadsItsThirtyTwoBitBlock) {
    // The first block of a real file, marked as version 1, is a file of its own.
    std::string bytes = zoneFile("Europe/Berlin");
    // The header alone takes 44 bytes, and the version byte at index 4 is overwritten next.
    ASSERT_GT(bytes.size(), 44u);
    bytes[4] = '\0';
    const auto rules = TimeZoneRules::parse(bytes);
    ASSERT_TRUE(rules);
    EXPECT_EQ(rules->offsetAt(summer2026), 7200);
    EXPECT_EQ(rules->offsetAt(winter2026), 3600);
    // 2026-03-29 02:30 does not exist: the change at 01:00 UTC is next.
    EXPECT_EQ(rules->fromLocal(1'774'751'400), 1'774'746'000);
}

// Truncated, forged and random files are refused without reading past their end.
TEST(TimeZoneRules, TruncatedAndGarbageFilesAreRefused) {
    const std::string real = zoneFile("America/New_York");
    ASSERT_TRUE(TimeZoneRules::parse(real));
    // Tries each length through the first 200 bytes, where the header lies, then every 37th to
    // keep the run short.
    for (std::size_t length = 0; length + 1 < real.size(); length += length < 200 ? 1 : 37) {
        // The footer's last newline alone may go; any shorter data block must not pass.
        const auto rules = TimeZoneRules::parse(real.substr(0, length));
        if (rules) {
            EXPECT_GE(length, real.size() - 40) << length;
        }
    }
    std::string forged = real;
    // The count claims over four thousand million entries, so sizes worked out from it must be
    // checked against the bytes at hand.
    putBigEndian(forged, 32, 0xFFFFFFFF);  // transition count
    EXPECT_FALSE(TimeZoneRules::parse(forged));
    forged = real;
    putBigEndian(forged, 36, 0);  // no local time types
    EXPECT_FALSE(TimeZoneRules::parse(forged));
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(44);
    for (int i = 0; i < 200; ++i) {
        std::string noise = "TZif2" + std::string(15, '\0');
        // Makes six big-endian counts from 0 to 7, small enough for the first block to fit in the
        // 400 random bytes that follow.
        for (int j = 0; j < 24; ++j) noise.push_back(static_cast<char>(j % 4 == 3 ? random() % 8 : 0));
        for (int j = 0; j < 400; ++j) noise.push_back(static_cast<char>(random()));
        if (const auto rules = TimeZoneRules::parse(noise)) {
            // Whatever passes must answer without fault.
            (void)rules->offsetAt(summer2026);
            (void)rules->fromLocal(summer2026);
        }
        std::string flipped = real;
        flipped[random() % flipped.size()] = static_cast<char>(random());
        // One changed byte may leave a valid file, so neither outcome is asserted; the calls only
        // have to return.
        if (const auto rules = TimeZoneRules::parse(flipped)) (void)rules->fromLocal(summer2026);
    }
}

TEST(TimeZoneRules, ZoneIdsAreLookedUpOnlyWhenWellFormed) {
    for (const char* good : {"Europe/Berlin", "America/Argentina/Buenos_Aires", "Etc/GMT+5", "Etc/GMT-14", "UTC"})
        EXPECT_TRUE(TimeZoneCatalog::isWellFormedId(good)) << good;
    // Ids name files under a directory, so path steps, hidden names and doubled slashes are
    // refused, as are entries there that are not zones, such as "posixrules".
    for (const char* bad : {"", "/etc/passwd", "../etc/passwd", "Europe/../../etc/passwd", "Europe//Berlin",
                            "Europe/Berlin/", "Europe/.hidden", "Europe/Ber lin", "Europe\\Berlin", "-Europe",
                            "Europe/-x", "posixrules", "right/UTC", "posix/UTC", "zone1970.tab"})
        EXPECT_FALSE(TimeZoneCatalog::isWellFormedId(bad)) << bad;
    EXPECT_FALSE(TimeZoneCatalog::rules("../../../etc/passwd"));
    // Well formed but unknown: the lookup itself must come back empty.
    EXPECT_FALSE(TimeZoneCatalog::rules("Nowhere/Atall"));
    ASSERT_TRUE(TimeZoneCatalog::rules("Europe/Berlin"));
    EXPECT_EQ(TimeZoneCatalog::rules("Europe/Berlin")->offsetAt(summer2026), 7200);
}
