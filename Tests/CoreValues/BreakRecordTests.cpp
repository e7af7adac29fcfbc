/*
 * Checks what a break record counts for and how it is stored: which records earn growth, how the
 * rested time is bounded, and which JSON objects read back as records. The tests build their
 * records with one helper that fixes the id and derives the end from the start, so a case differs
 * only in the arguments it names. The storage tests start from a record or line that reads well
 * and then alter one thing at a time.
 */
#include <gtest/gtest.h>

#include "PlumiCore/History/BreakRecord.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

using namespace plumi;

namespace {
// Dereferences the parse result unchecked, so `text` must be a well-formed ISO 8601 time.
Time utc(const char* text) { return *parseISO8601(text); }

// The planned duration and the span from start to end are both `seconds`, so the break ran exactly
// as long as scheduled. Leaving `honest` out keeps the field empty, which earns growth where false
// does not.
BreakRecord record(BreakKind kind, BreakOutcome outcome, const char* start, double seconds,
                   std::optional<bool> honest = std::nullopt) {
    BreakRecord r;
    r.id = *Uuid::parse("00000000-0000-4000-8000-000000000001");
    r.kind = kind;
    r.outcome = outcome;
    r.start = utc(start);
    r.end = r.start + seconds;
    r.scheduledDuration = seconds;
    r.honestlyRested = honest;
    return r;
}
}  // namespace

TEST(BreakRecord, EarnsGrowthTable) {
    const Calendar cal("UTC", "en_US");
    using K = BreakKind;
    using O = BreakOutcome;
    struct Case {
        BreakRecord r;
        bool earns;
        const char* why;
    };
    // A natural break is judged by its length and day: 300 s earns and 299 s does not, 14340 s
    // earns and 14400 s does not. Starting at 23:50, 1200 s ends at 00:10 the next day, so that
    // length fails for its date alone.
    const Case cases[] = {
        {record(K::short_, O::completed, "2026-01-05T10:00:00Z", 20), true, "completed short"},
        {record(K::short_, O::completed, "2026-01-05T10:00:00Z", 20, true), true, "honestly rested"},
        {record(K::short_, O::completed, "2026-01-05T10:00:00Z", 20, false), false, "not honestly rested"},
        {record(K::long_, O::skipped, "2026-01-05T10:00:00Z", 300), false, "skipped"},
        {record(K::custom, O::endedEarly, "2026-01-05T10:00:00Z", 300), false, "ended early"},
        {record(K::natural, O::completed, "2026-01-05T10:00:00Z", 300), true, "away exactly 5 min"},
        {record(K::natural, O::completed, "2026-01-05T10:00:00Z", 299), false, "away too short"},
        {record(K::natural, O::completed, "2026-01-05T10:00:00Z", 14400), false, "away 4 hours"},
        {record(K::natural, O::completed, "2026-01-05T10:00:00Z", 14340), true, "away 3 h 59 min"},
        {record(K::natural, O::completed, "2026-01-05T23:50:00Z", 1200), false, "away across midnight"},
        {record(K::natural, O::completed, "2026-01-05T10:00:00Z", 600, false), true, "away ignores honesty"},
        {record(K::natural, O::skipped, "2026-01-05T10:00:00Z", 600), false, "away skipped"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.r.earnsGrowth(cal), c.earns) << c.why;
}

// One record is judged by two calendars, so the midnight that matters comes from the calendar
// passed in and not from the UTC times stored.
TEST(BreakRecord, MidnightFollowsTheCalendarZone) {
    // 23:50-00:10 in UTC is 00:50-01:10 in Berlin: one day there.
    const auto r = record(BreakKind::natural, BreakOutcome::completed, "2026-01-05T23:50:00Z", 1200);
    EXPECT_FALSE(r.earnsGrowth(Calendar("UTC")));
    EXPECT_TRUE(r.earnsGrowth(Calendar("Europe/Berlin")));
}

TEST(BreakRecord, RestDurationNeverNegative) {
    auto r = record(BreakKind::short_, BreakOutcome::completed, "2026-01-05T10:00:00Z", 20);
    // The end now lies 5 s before the start; the plain difference would be -5, and the result must
    // stop at 0.
    r.end = r.start - 5;
    EXPECT_EQ(r.restDuration(), 0);
}

TEST(BreakRecord, LineRoundTripWithSortedKeys) {
    auto r = record(BreakKind::long_, BreakOutcome::completed, "2026-01-05T10:00:00Z", 300);
    r.snoozes = 2;
    // The text is compared whole: keys in alphabetical order, 300 without a fraction, and no
    // honestlyRested key while that field is empty.
    EXPECT_EQ(json::dump(r.toJson()),
              R"({"end":"2026-01-05T10:05:00Z","id":"00000000-0000-4000-8000-000000000001","kind":"long",)"
              R"("outcome":"completed","scheduledDuration":300,"snoozes":2,"start":"2026-01-05T10:00:00Z"})");
    EXPECT_EQ(BreakRecord::fromJson(r.toJson()), r);
    // False must come back as false, since an empty field means something else to growth.
    r.honestlyRested = false;
    EXPECT_EQ(BreakRecord::fromJson(r.toJson()), r);
}

TEST(BreakRecord, UnreadableLines) {
    // Three oddities must be accepted here: an unknown key, a fractional duration and a null
    // honestlyRested, which reads as empty and is left out when written again.
    const char* good =
        R"({"end":"2026-01-05T10:05:00Z","id":"00000000-0000-4000-8000-000000000001","kind":"long",)"
        R"("outcome":"completed","scheduledDuration":300.5,"snoozes":2,"start":"2026-01-05T10:00:00Z","extra":1,"honestlyRested":null})";
    auto base = *json::parse(good);
    auto r = BreakRecord::fromJson(base);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->scheduledDuration, 300.5);
    EXPECT_FALSE(r->honestlyRested);
    EXPECT_FALSE(r->toJson().contains("honestlyRested"));

    struct Case {
        const char* key;
        json::Json value;
    };
    // Each value spoils one key: raw values match by exact case, times take no fractional seconds,
    // snoozes must be a whole number and not text, and honestlyRested takes no number.
    const Case cases[] = {
        {"kind", "Short"},     {"kind", "medium"}, {"outcome", "done"},  {"start", "2026-01-05T10:00:00.5Z"},
        {"snoozes", 1.5},      {"snoozes", "2"},   {"id", "not-a-uuid"}, {"scheduledDuration", "x"},
        {"honestlyRested", 1},
    };
    for (const auto& c : cases) {
        // A fresh copy each time keeps the other keys good, so a refusal can only come from the
        // one changed.
        auto broken = base;
        broken[c.key] = c.value;
        EXPECT_FALSE(BreakRecord::fromJson(broken)) << c.key << "=" << c.value;
    }
    // honestlyRested is not in this list because a record without it reads well, as the round trip
    // above shows.
    for (const char* key : {"id", "kind", "outcome", "start", "end", "scheduledDuration", "snoozes"}) {
        auto missing = base;
        missing.erase(key);
        EXPECT_FALSE(BreakRecord::fromJson(missing)) << key;
    }
    EXPECT_FALSE(BreakRecord::fromJson(json::Json::array()));
}

TEST(BreakKind, CasesTitlesAndRawValues) {
    EXPECT_EQ(allBreakKinds[0], BreakKind::short_);
    EXPECT_EQ(allBreakKinds[3], BreakKind::natural);
    EXPECT_STREQ(title(BreakKind::short_), "Quick break");
    EXPECT_STREQ(title(BreakKind::natural), "Time away");
    EXPECT_EQ(breakKindFrom("long"), BreakKind::long_);
    EXPECT_FALSE(breakKindFrom("Short"));
    EXPECT_EQ(breakOutcomeFrom("endedEarly"), BreakOutcome::endedEarly);
    EXPECT_FALSE(breakOutcomeFrom("ended_early"));
}
