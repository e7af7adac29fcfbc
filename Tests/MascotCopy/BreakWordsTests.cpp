/*
 * Checks the text a break shows: fixed tables of titles and lines, the rules that decide which
 * entries fit the hour and the creature's growth, and the picker that draws from them. The picker
 * tests build a context with quick or longBreak and pass a scripted random function, whose
 * recorded bounds reveal how many entries were open at each draw. The picker keeps state between
 * calls, namely what is left of a round and which moments were shown that day, so the order of
 * calls inside a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "CopyFixtures.hpp"
#include "PlumiCore/Mascot/BreakWords.hpp"
#include "PlumiCore/Mascot/BreakWordsPicker.hpp"

using namespace plumi;
using namespace copytest;
using Keepsake = PlumiTraits::Keepsake;

namespace {

const Calendar utcCalendar("UTC", "en_US");

// 2026-12-15 is a Tuesday, 2026-12-18 a Friday.
BreakWords::Context quick(const char* when, const PlumiDay& plumi, bool moments = false, bool afterCall = false) {
    // The helper takes moments before afterCall, while the context takes afterCall first, so the
    // two flags cross over here.
    return BreakWords::Context{false, utc(when), plumi, afterCall, moments, utcCalendar};
}
BreakWords::Context longBreak(const char* when, const PlumiDay& plumi, bool moments = false) {
    return BreakWords::Context{true, utc(when), plumi, false, moments, utcCalendar};
}

}  // namespace

TEST(BreakWordsTables, LinesTitlesAndSignature) {
    for (const auto* table : {&BreakWords::quickTitles, &BreakWords::longTitles})
        for (const auto& entry : *table) EXPECT_EQ(entry.text.find(BreakWords::keepsakeSlot), std::string_view::npos);

    // The table joins 8 quick lines, 8 long lines and 6 moments. The indexes below are the first
    // of each group, 0, 8 and 16, and the last entry, 21, so a line added or moved shifts a probe.
    ASSERT_EQ(BreakWords::allLines.size(), 22u);
    EXPECT_EQ(BreakWords::allLines[0], "Plumi's looking too.");
    EXPECT_EQ(BreakWords::allLines[8], "Plumi's stretching. It's mostly just getting taller.");
    EXPECT_EQ(BreakWords::allLines[16], "Look far for both of you. Plumi's eyes aren't open yet.");
    EXPECT_EQ(BreakWords::allLines[21], "It's Friday. Plumi can feel it.");

    EXPECT_EQ(BreakWords::signature(), (BreakWords::Words{"Look at something far away", "Plumi's looking too."}));
}

TEST(BreakWordsTables, KeepsakeNounsDropTheArticle) {
    const std::vector<std::pair<Keepsake, std::string>> cases = {
        {Keepsake::book, "little book"},   {Keepsake::tea, "cup of tea"},       {Keepsake::heart, "plush heart"},
        {Keepsake::plant, "little plant"}, {Keepsake::crane, "paper crane"},    {Keepsake::pencil, "pencil"},
        {Keepsake::lantern, "lantern"},    {Keepsake::dango, "stick of dango"}, {Keepsake::onigiri, "onigiri"},
        {Keepsake::daruma, "daruma"},      {Keepsake::balloon, "balloon"},
    };
    for (const auto& [keepsake, noun] : cases) EXPECT_EQ(BreakWords::keepsakeNoun(keepsake), noun);

    EXPECT_EQ(BreakWords::filled(BreakWords::quickLines[3].text, Keepsake::tea),
              "Plumi's looking far away, its cup of tea tucked in close.");
    // Each slot in a text is replaced, not just the first, and a text without a slot comes back
    // unchanged.
    EXPECT_EQ(BreakWords::filled("{keepsake} and {keepsake}", Keepsake::onigiri), "onigiri and onigiri");
    EXPECT_EQ(BreakWords::filled("no slot", Keepsake::onigiri), "no slot");
}

TEST(BreakWordsNeeds, HourIsReadInTheCalendarsZone) {
    const PlumiDay plumi = day("2026-12-15", 0);
    struct Case {
        const char* when;
        const char* zone;
        bool day;
    };
    // Day includes 07:00 and stops short of 19:00. Two zoned rows share one instant with opposite
    // answers: 03:00Z is day in Tokyo and night in New York.
    const std::vector<Case> cases = {
        {"2026-12-15T06:59:59Z", "UTC", false},
        {"2026-12-15T07:00:00Z", "UTC", true},
        {"2026-12-15T18:59:59Z", "UTC", true},
        {"2026-12-15T19:00:00Z", "UTC", false},
        {"2026-12-15T03:00:00Z", "Asia/Tokyo", true},         // 12:00 in Tokyo
        {"2026-12-15T15:00:00Z", "America/New_York", true},   // 10:00 in New York
        {"2026-12-15T03:00:00Z", "America/New_York", false},  // 22:00 the evening before
    };
    for (const Case& c : cases) {
        const BreakWords::Context context{false, utc(c.when), plumi, false, false, Calendar(c.zone, "en_US")};
        EXPECT_EQ(BreakWords::holds(BreakWords::Needs::day, context), c.day) << c.when << " " << c.zone;
        EXPECT_EQ(BreakWords::holds(BreakWords::Needs::night, context), !c.day) << c.when << " " << c.zone;
    }
}

TEST(BreakWordsNeeds, GrowthNeeds) {
    using BreakWords::Needs;
    struct Case {
        std::int64_t rests;
        Keepsake keepsake;
        bool eyes, keepsakeShown, held;
    };
    // Eyes hold from the first rest and the keepsake from the sixth, so 5 and 6 straddle that
    // border. A balloon is shown at nine rests but does not count as held.
    const std::vector<Case> cases = {
        {0, Keepsake::tea, false, false, false},   {1, Keepsake::tea, true, false, false},
        {5, Keepsake::tea, true, false, false},    {6, Keepsake::tea, true, true, true},
        {9, Keepsake::balloon, true, true, false},
    };
    for (const Case& c : cases) {
        const auto context = quick("2026-12-15T12:00:00Z", day("2026-12-15", c.rests, traits({}, c.keepsake)));
        EXPECT_TRUE(BreakWords::holds(Needs::nothing, context));
        EXPECT_EQ(BreakWords::holds(Needs::eyes, context), c.eyes) << c.rests;
        EXPECT_EQ(BreakWords::holds(Needs::keepsake, context), c.keepsakeShown) << c.rests;
        EXPECT_EQ(BreakWords::holds(Needs::keepsakeHeld, context), c.held) << c.rests;
    }
}

TEST(BreakWordPicker, DaytimeTitlesAllComeBeforeOneRepeats) {
    BreakWordPicker picker;
    // Title answers 2, 1, 0, 1; every line answer 0.
    ScriptedRandom random({2, 0, 1, 0, 0, 0, 1, 0});
    const auto context = quick("2026-12-15T15:00:00Z", day("2026-12-15", 6));
    std::vector<std::string> titles;
    // Each call draws a title first and a line second, so the script and the bounds alternate
    // between the two.
    for (int i = 0; i < 4; ++i) titles.push_back(picker.next(context, random.function()).title);

    // Answer 2 of three takes the window, 1 of the remaining two takes the second title and 0
    // takes the last one left. After the refill, 1 of two lands on the window again.
    EXPECT_EQ(titles, (std::vector<std::string>{"Look out a window", "Let your eyes go far",
                                                "Look at something far away", "Look out a window"}));
    // The night title left in the bag is passed over: the fourth draw refills
    // at once and drops the third pick, so it chooses between two titles.
    EXPECT_EQ(random.bounds(), (std::vector<std::int64_t>{3, 8, 2, 7, 1, 6, 2, 5}));
}

TEST(BreakWordPicker, NightNeverShowsTheWindowTitle) {
    BreakWordPicker picker;
    // Three titles fit the night, so six calls go past one full round and cover a refill as well.
    ScriptedRandom random({0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 1, 0});
    std::set<std::string> titles;
    for (int i = 0; i < 6; ++i)
        titles.insert(picker.next(quick("2026-12-15T22:30:00Z", day("2026-12-15", 6)), random.function()).title);
    EXPECT_EQ(titles,
              (std::set<std::string>{"Look at something far away", "Let your eyes go far", "Look across the room"}));
}

TEST(BreakWordPicker, WithoutEyesTheFirstQuickBreakGetsTheNoEyesMoment) {
    BreakWordPicker picker;
    ScriptedRandom random;
    const PlumiDay plumi = day("2026-12-15", 0);

    const auto first = picker.next(quick("2026-12-15T10:00:00Z", plumi, true), random.function());
    EXPECT_EQ(first.line, "Look far for both of you. Plumi's eyes aren't open yet.");
    EXPECT_EQ(random.bounds(), (std::vector<std::int64_t>{3}));  // the title only

    // Later that day the line comes from the bag again, and never needs eyes.
    std::set<std::string> lines;
    // The empty script answers 0, so ten calls run through the five open lines twice.
    for (int i = 0; i < 10; ++i)
        lines.insert(picker.next(quick("2026-12-15T10:30:00Z", plumi, true), random.function()).line);
    EXPECT_EQ(lines.size(), 5u);
    // The picker returns lines with the slot filled in, so the table text has to be filled the
    // same way before the lookup; entry 3 would otherwise never match.
    for (std::size_t index : {0u, 2u, 3u})
        EXPECT_FALSE(lines.contains(BreakWords::filled(BreakWords::quickLines[index].text, Keepsake::tea)));
    EXPECT_FALSE(lines.contains("Look far for both of you. Plumi's eyes aren't open yet."));

    // A new creature day brings the moment back; a long break says it its own way.
    EXPECT_EQ(picker.next(longBreak("2026-12-16T10:00:00Z", day("2026-12-16", 0), true), random.function()).line,
              "Move for both of you. Plumi's still waking up.");
}

TEST(BreakWordPicker, MomentsComeInOrderOncePerDay) {
    BreakWordPicker picker;
    ScriptedRandom random;
    // On a Friday after a call, four rests leave two moments to show: the eyes are open and the
    // keepsake is not yet next.
    const PlumiDay fourRests = day("2026-12-18", 4);
    const char* friday = "2026-12-18T14:00:00Z";

    EXPECT_EQ(picker.next(quick(friday, fourRests, true, true), random.function()).line,
              "Call's over. Plumi hummed through the whole thing.");
    EXPECT_EQ(picker.next(quick(friday, fourRests, true, true), random.function()).line,
              "It's Friday. Plumi can feel it.");
    const auto drawn = picker.next(quick(friday, fourRests, true, true), random.function()).line;
    // The search stops at entry 8, the end of the quick lines, because the full table would also
    // accept a moment shown again. At four rests the keepsake line is not in play, so raw table
    // text can be compared.
    EXPECT_NE(std::find(BreakWords::allLines.begin(), BreakWords::allLines.begin() + 8, drawn),
              BreakWords::allLines.begin() + 8)
        << drawn;

    // At exactly five rests the keepsake moment comes before the others.
    BreakWordPicker fresh;
    // A fresh picker is needed because the first one has already spent these moments for the day.
    // Five rests is one short of the sixth, which reveals the keepsake.
    const PlumiDay fiveRests = day("2026-12-18", 5);
    EXPECT_EQ(fresh.next(quick(friday, fiveRests, true, true), random.function()).line,
              "Plumi's hiding something. You'll see when this is done.");
    EXPECT_EQ(fresh.next(quick(friday, fiveRests, true, true), random.function()).line,
              "Call's over. Plumi hummed through the whole thing.");
}

TEST(BreakWordPicker, AfterCallHugsTheKeepsakeUnlessItIsABalloon) {
    // A Tuesday keeps the Friday moment out of the way.
    const char* tuesday = "2026-12-15T14:00:00Z";
    {
        BreakWordPicker picker;
        EXPECT_EQ(picker.next(quick(tuesday, day("2026-12-15", 6), true, true), ScriptedRandom().function()).line,
                  "Call's over. Plumi hugged its cup of tea the whole time.");
    }
    BreakWordPicker picker;
    ScriptedRandom random;
    const PlumiDay balloon = day("2026-12-15", 7, traits({}, Keepsake::balloon));
    EXPECT_EQ(picker.next(quick(tuesday, balloon, true, true), random.function()).line,
              "Call's over. Plumi hummed through the whole thing.");
    std::set<std::string> lines;
    // Moments are off here, so 14 calls are two rounds of the seven lines left.
    for (int i = 0; i < 14; ++i) lines.insert(picker.next(quick(tuesday, balloon), random.function()).line);
    EXPECT_EQ(lines.size(), 7u);  // every quick line except the one that holds the keepsake
    EXPECT_FALSE(lines.contains("Plumi's looking far away, its balloon tucked in close."));
}

TEST(BreakWordPicker, PreviewsNeitherShowNorUseUpMoments) {
    BreakWordPicker picker;
    ScriptedRandom random;
    const PlumiDay plumi = day("2026-12-18", 0);
    // Moments are off although it is Friday, a call just ended and the eyes are closed. Answer 0
    // of five takes entry 1, the first line that needs no eyes.
    const auto preview = picker.next(quick("2026-12-18T10:00:00Z", plumi, false, true), random.function());
    EXPECT_EQ(preview.line, "Plumi's already picked something. It won't say what.");
    EXPECT_EQ(random.bounds(), (std::vector<std::int64_t>{3, 5}));
    // The preview left the moment unspent, and with three moments applying at once the closed eyes
    // come first.
    EXPECT_EQ(picker.next(quick("2026-12-18T10:05:00Z", plumi, true, true), random.function()).line,
              "Look far for both of you. Plumi's eyes aren't open yet.");
}

TEST(BreakWordPicker, LongLinesNameTheKeepsakeWithoutItsArticle) {
    BreakWordPicker picker;
    // Long lines: entry 2 needs the keepsake shown, so at six rests it is third in the bag.
    ScriptedRandom random({0, 2});
    const auto words = picker.next(
        longBreak("2026-12-15T10:00:00Z", day("2026-12-15", 6, traits({}, Keepsake::onigiri))), random.function());
    EXPECT_EQ(words, (BreakWords::Words{"Time to move", "Even the onigiri is getting a stretch."}));
    EXPECT_EQ(random.bounds(), (std::vector<std::int64_t>{4, 8}));
}

TEST(BreakWordPicker, AnswersOutsideTheBoundAreClamped) {
    BreakWordPicker picker;
    // With three titles open, 99 becomes index 2; the -4 becomes 0 for the line.
    ScriptedRandom random({99, -4});
    const auto words = picker.next(quick("2026-12-15T10:00:00Z", day("2026-12-15", 6)), random.function());
    EXPECT_EQ(words.title, "Look out a window");  // the last daytime title
    EXPECT_EQ(words.line, "Plumi's looking too.");
}
