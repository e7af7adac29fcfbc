/*
 * Pins down the text and number forms that values take when written out and read back: ISO 8601
 * times, doubles narrowed to 64-bit integers, JSON, UUIDs and SHA-256 digests. Each test calls the
 * library directly and shares no state with the others. Refusal takes two shapes: parsers and
 * checkedInt64 return an empty result, while the JSON field readers and json::number throw.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "PlumiCore/Foundation/Sha256.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Foundation/Uuid.hpp"

using namespace plumi;

TEST(ISO8601, WritesWholeSecondsInUtc) {
    struct Case {
        double unix;
        const char* text;
    };
    const Case cases[] = {
        {0, "1970-01-01T00:00:00Z"},
        {978307200, "2001-01-01T00:00:00Z"},
        {978307200.999, "2001-01-01T00:00:00Z"},  // fractions dropped
        {1797238800, "2026-12-14T09:00:00Z"},
        {-1, "1969-12-31T23:59:59Z"},
        {951782400, "2000-02-29T00:00:00Z"},
    };
    // The case at -1 guards times before 1970: one second back must borrow through minute, hour,
    // day and year.
    for (const auto& c : cases) EXPECT_EQ(formatISO8601(Time::fromUnix(c.unix)), c.text) << c.unix;
}

TEST(ISO8601, ReadsOnlyTheInternetForm) {
    EXPECT_EQ(parseISO8601("2026-12-14T09:00:00Z"), Time::fromUnix(1797238800));
    // The offset is taken off the written time: 10:00 at +01:00 is 09:00 UTC, the same instant as
    // the line above.
    EXPECT_EQ(parseISO8601("2026-12-14T10:00:00+01:00"), Time::fromUnix(1797238800));
    // Refused here are fractions, a space for the T, a missing zone, hour 24, and dates no
    // calendar has, such as February 29 in 2025.
    for (const char* bad :
         {"2026-12-14T09:00:00.5Z", "2026-12-14 09:00:00Z", "2026-12-14T09:00:00", "2026-02-30T00:00:00Z",
          "2025-02-29T00:00:00Z", "2026-13-01T00:00:00Z", "", "garbage", "2026-12-14T24:00:00Z"})
        EXPECT_FALSE(parseISO8601(bad).has_value()) << bad;
    EXPECT_TRUE(parseISO8601("2024-02-29T00:00:00Z").has_value());
}

TEST(ISO8601, ExtremeTimesStillFormat) {
    // Out-of-range times stop at the ends of the four-digit years, so the text keeps its fixed
    // width; NaN, which has no nearer end, becomes the Unix epoch.
    EXPECT_EQ(formatISO8601(Time{std::numeric_limits<double>::infinity()}), "9999-12-31T23:59:59Z");
    EXPECT_EQ(formatISO8601(Time{-1e300}), "0000-01-01T00:00:00Z");
    EXPECT_EQ(formatISO8601(Time{std::nan("")}), "1970-01-01T00:00:00Z");
}

TEST(CheckedConversion, RefusesWhatACastCannotHold) {
    EXPECT_EQ(checkedInt64(3.9), 3);
    EXPECT_EQ(checkedInt64(-3.9), -3);
    EXPECT_FALSE(checkedInt64(std::nan("")));
    EXPECT_FALSE(checkedInt64(std::numeric_limits<double>::infinity()));
    // The largest 64-bit integer is about 9.22e18, so 9.3e18 is finite but already too big.
    EXPECT_FALSE(checkedInt64(9.3e18));
    EXPECT_EQ(clampedInt64(9.3e18), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(clampedInt64(-1e300), std::numeric_limits<std::int64_t>::min());
    // NaN lies near neither limit, so the caller's second argument is the answer.
    EXPECT_EQ(clampedInt64(std::nan(""), 7), 7);
}

TEST(JsonCoding, WholeNumbersHaveNoFraction) {
    EXPECT_EQ(json::dump(json::number(300.0)), "300");
    EXPECT_EQ(json::dump(json::number(-0.0)), "0");
    EXPECT_EQ(json::dump(json::number(2.5)), "2.5");
    EXPECT_EQ(json::dump(json::number(1e300)), "1e+300");
    // JSON has no spelling for NaN or infinity, so the error comes when the number is made, before
    // any dump.
    EXPECT_THROW(json::number(std::nan("")), json::EncodeError);
    EXPECT_THROW(json::number(-std::numeric_limits<double>::infinity()), json::EncodeError);
}

TEST(JsonCoding, ObjectsAreCompactWithSortedKeys) {
    json::Json j;
    j["zeta"] = 1;
    j["alpha"] = json::Json{{"b", true}, {"a", nullptr}};
    EXPECT_EQ(json::dump(j), R"({"alpha":{"a":null,"b":true},"zeta":1})");
}

TEST(JsonCoding, ReadersRejectWrongForms) {
    const auto j = *json::parse(
        R"({"i":3,"f":3.0,"h":3.5,"s":"x","n":null,"b":true,"big":1e30,"u":18446744073709551615})");
    EXPECT_EQ(json::requireInt(j, "i"), 3);
    // What counts is the value, not the spelling: 3.0 reads as 3, while 3.5 would lose its half.
    EXPECT_EQ(json::requireInt(j, "f"), 3);
    EXPECT_THROW(json::requireInt(j, "h"), json::DecodeError);
    // 1e30 is whole and "u" is 2^64 - 1, yet both exceed a signed 64-bit integer and must throw,
    // not wrap.
    EXPECT_THROW(json::requireInt(j, "big"), json::DecodeError);
    EXPECT_THROW(json::requireInt(j, "u"), json::DecodeError);
    EXPECT_THROW(json::requireInt(j, "s"), json::DecodeError);
    EXPECT_THROW(json::requireString(j, "n"), json::DecodeError);
    EXPECT_THROW(json::requireBool(j, "missing"), json::DecodeError);
    // Null counts as absent for an optional field, but a value of the wrong type still throws.
    EXPECT_FALSE(json::optionalBool(j, "n").has_value());
    EXPECT_THROW(json::optionalBool(j, "s"), json::DecodeError);
    EXPECT_FALSE(json::parse("{\"a\":").has_value());
}

TEST(Uuid, TextIsUpperCaseAndReadsEitherCase) {
    auto id = Uuid::parse("e621e1f8-c36c-495a-93fc-0c247a3e6e5f");
    ASSERT_TRUE(id);
    EXPECT_EQ(id->text(), "E621E1F8-C36C-495A-93FC-0C247A3E6E5F");
    EXPECT_EQ(Uuid::parse(id->text()), id);
    // Several of these have the right length of 36 and fail on content alone: a hyphen one place
    // early, a hyphen among the last digits, and a two-byte UTF-8 letter.
    for (const char* bad : {"", "E621E1F8C36C495A93FC0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E5G",
                            "E621E1F8-C36C-495A-93FC-0C247A3E6E5F0", "G621E1F8-C36C-495A-93FC-0C247A3E6E5F",
                            "E621E1F-8C36C-495A-93FC-0C247A3E6E5F", "E621E1F8-C36C-495A-93FC-0C247A3E6E-F",
                            "E621E1F8-C36C-495A-93FC-0C247A3E6E\xC3\xA9"})
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    EXPECT_NE(Uuid::random(), Uuid::random());
    // Index 14 follows eight digits, a hyphen, four digits and another hyphen; it holds the
    // version, and 4 means random.
    EXPECT_EQ(Uuid::random().text()[14], '4');
}

// The standard's test vectors, one of them across the padding's block edge.
TEST(Sha256, KnownDigests) {
    EXPECT_EQ(sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes plus one padding byte and the eight-byte length make 65, one more than a
    // 64-byte block, so a second block is needed.
    EXPECT_EQ(sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    // A million bytes fill exactly 15625 blocks, which leaves the padding a block of its own.
    EXPECT_EQ(sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}
