/*
 * Checks the timeline of gestures played in a shared week or month. A script is made for the
 * period, and reactions() takes a recap, the seconds elapsed and a base time, and gives a map from
 * day to the gesture that day's Plumi began last. A day is missing until its hello, then moves on
 * to a silly move and, for some, an encore. Tests therefore ask at chosen moments between these
 * phases and measure starts as offsets from the base.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "CrewFixtures.hpp"
#include "PlumiCore/Mascot/PlumiPersonality.hpp"
#include "Tamboro/UI/Crew/ShareScript.hpp"

using namespace crew;

namespace {

// Seven days with equal rests, so only the place in the week tells them apart. The default of 6
// gives paws; 2 gives none.
Recap fullWeek(std::int64_t rests = 6) {
    std::vector<std::pair<int, std::int64_t>> days;
    for (int i = 0; i < 7; ++i) days.push_back({i, rests});
    return recapWith(Recap::Period::week, at(2026, 12, 16), days);
}

}  // namespace

TEST(ShareScript, WorkedWeekOfSevenWithPaws) {
    const Recap recap = fullWeek();
    const ShareScript script = ShareScript::forPeriod(Recap::Period::week);
    const Time base;
    const auto present = recap.presentPlumis();
    struct Row {
        double hello, silly;
        PlumiGesture sillyGesture;
        std::optional<double> encore;
        std::optional<PlumiGesture> encoreGesture;
    };
    using G = PlumiGesture;
    // Hellos start 0.16 s apart. Silly moves start at 3.20 plus 0.12 times (2 * i) % 5, so
    // neighbours do not move together: place 3 gives 6 % 5 = 1 and 3.32, place 4 gives 8 % 5 = 3
    // and 3.56. Only places 1 and 4 have an encore.
    const Row rows[] = {
        {0.50, 3.20, G::dizzy, {}, {}},   {0.66, 3.44, G::bow, 5.60, G::spin},    {0.82, 3.68, G::flop, {}, {}},
        {0.98, 3.32, G::stretch, {}, {}}, {1.14, 3.56, G::tidy, 5.50, G::giggle}, {1.30, 3.20, G::hop, {}, {}},
        {1.46, 3.44, G::okay, {}, {}},
    };
    for (std::size_t i = 0; i < 7; ++i) {
        const auto& day = present[i];
        const Row& row = rows[i];
        // Asked a hair after the start, so that rounding in the sum of delays cannot leave the
        // hello just ahead.
        auto hello = script.reactions(recap, row.hello + 1e-9, base);
        // Must come before the lookups by [], which would insert a default reaction for a missing
        // day.
        ASSERT_TRUE(hello.count(day.day)) << i;
        EXPECT_EQ(hello[day.day].gesture, greeting(day.traits.personality)) << i;
        EXPECT_NEAR(hello[day.day].started - base, row.hello, 1e-9);
        // 5.0 lies between the last silly start, 3.68, and the first encore, 5.50, so this one
        // moment shows the silly move of all seven.
        auto silly = script.reactions(recap, 5.0, base);
        EXPECT_EQ(silly[day.day].gesture, row.sillyGesture) << i;
        EXPECT_NEAR(silly[day.day].started - base, row.silly, 1e-9) << i;
        auto late = script.reactions(recap, 8.0, base);
        if (row.encore) {
            EXPECT_EQ(late[day.day].gesture, *row.encoreGesture) << i;
            EXPECT_NEAR(late[day.day].started - base, *row.encore, 1e-9) << i;
        } else {
            EXPECT_EQ(late[day.day], silly[day.day]) << i;  // stays on its silly move
        }
    }
}

TEST(ShareScript, MonthEncoresAndPawlessDecks) {
    std::vector<std::pair<int, std::int64_t>> days;
    for (int i = 0; i < 17; ++i) days.push_back({i, 6});
    const Recap month = recapWith(Recap::Period::month, at(2026, 3, 10), days);
    const auto present = month.presentPlumis();
    const auto late = ShareScript::forPeriod(Recap::Period::month).reactions(month, 8.0, Time{});
    // Keyed by place among the Plumis present. The last encore starts at 5.5 and the ones before
    // it 0.1 s later each, back to 5.8 at place 7. Places 13 and 16 repeat the spin and giggle of
    // places 1 and 4 in the week.
    const std::pair<std::size_t, std::pair<double, PlumiGesture>> encores[] = {{7, {5.8, PlumiGesture::hop}},
                                                                               {10, {5.7, PlumiGesture::okay}},
                                                                               {13, {5.6, PlumiGesture::spin}},
                                                                               {16, {5.5, PlumiGesture::giggle}}};
    for (const auto& [i, expected] : encores) {
        EXPECT_EQ(late.at(present[i].day).gesture, expected.second) << i;
        EXPECT_NEAR(late.at(present[i].day).started - Time{}, expected.first, 1e-9) << i;
    }

    // Without paws: hello is a boop, the deck has five moves, encores three.
    const Recap pawless = fullWeek(2);
    const auto p = pawless.presentPlumis();
    const ShareScript week = ShareScript::forPeriod(Recap::Period::week);
    EXPECT_EQ(week.reactions(pawless, 0.5, Time{}).at(p[0].day).gesture, PlumiGesture::boop);
    EXPECT_EQ(week.reactions(pawless, 5.0, Time{}).at(p[0].day).gesture, PlumiGesture::dizzy);   // deck[3]
    EXPECT_EQ(week.reactions(pawless, 5.0, Time{}).at(p[1].day).gesture, PlumiGesture::dizzy);   // deck[8 % 5]
    EXPECT_EQ(week.reactions(pawless, 8.0, Time{}).at(p[1].day).gesture, PlumiGesture::giggle);  // encores[4 % 3]
}

TEST(ShareScript, NothingBeforeTheFirstHelloAndPureInBase) {
    const Recap recap = fullWeek();
    const ShareScript script = ShareScript::forPeriod(Recap::Period::week);
    EXPECT_TRUE(script.reactions(recap, 0.49, Time{}).empty());
    EXPECT_TRUE(script.reactions(recap, -3, Time{}).empty());
    // NaN compares false with everything, so a test of the form "not yet started" would let it
    // through; it must give no reactions either.
    EXPECT_TRUE(script.reactions(recap, std::numeric_limits<double>::quiet_NaN(), Time{}).empty());
    // A start belongs to its gesture: at exactly 0.5 the first hello is there, and the second
    // waits until 0.66.
    const auto first = script.reactions(recap, 0.5, Time{});
    ASSERT_EQ(first.size(), 1u);
    EXPECT_NEAR(first.begin()->second.started - Time{}, 0.5, 1e-12);
    // Moving the base by 100 s may shift the starts only. By 4.0 all seven are on their silly
    // moves, so the whole week is compared.
    const auto shifted = script.reactions(recap, 4.0, Time{} + 100);
    const auto plain = script.reactions(recap, 4.0, Time{});
    ASSERT_EQ(shifted.size(), plain.size());
    for (const auto& [key, r] : plain) {
        EXPECT_EQ(shifted.at(key).gesture, r.gesture);
        EXPECT_NEAR(shifted.at(key).started - r.started, 100, 1e-9);
    }
    // Asked at 4 s, when a Plumi would be in its silly move, so the empty result comes from the
    // empty week and not from the time.
    EXPECT_TRUE(script.reactions(recapWith(Recap::Period::week, at(2026, 12, 16), {}), 4, Time{}).empty());
}

TEST(ShareChoices, RawValuesAreExactAndCaseSensitive) {
    EXPECT_EQ(shareShapeFromRawValue("tall"), ShareShape::tall);
    EXPECT_EQ(shareShapeFromRawValue("wide"), ShareShape::wide);
    // An unknown spelling gives nullopt rather than a default, so the caller has to choose what to
    // fall back on.
    EXPECT_EQ(shareShapeFromRawValue("Wide"), std::nullopt);
    EXPECT_EQ(shareFormatFromRawValue("video"), ShareFormat::video);
    EXPECT_EQ(shareFormatFromRawValue("Picture"), std::nullopt);
    EXPECT_EQ(rawValue(ShareShape::tall), "tall");
    EXPECT_EQ(rawValue(ShareFormat::picture), "picture");
    EXPECT_EQ(allShareShapes[0], ShareShape::wide);
    EXPECT_EQ(ShareMoment::still(), (ShareMoment{false, {}}));
}
