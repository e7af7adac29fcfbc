/*
 * Checks how long a toast stays up and what the ready-made toasts say, look like and do. The
 * reading time is tested first, on bare strings, because the top toasts and the arrival are then
 * held to it; nudge cards and recaps have lengths of their own. Toasts of one family share their
 * placement, closing and follow-along checks in one loop, so a case lists only what differs.
 */
#include <gtest/gtest.h>

#include <string>

#include "Tamboro/App/Copy.hpp"
#include "Tamboro/App/Toast.hpp"

using namespace plumi;

namespace {

// Toasts whose copy may vary by day all get this one, so their words stay the same from run to
// run.
const PlumiDay someDay("2026-12-13", PlumiBase::matcha, std::nullopt, 0, 0, 3);

}  // namespace

TEST(ToastReadingTime, CountsWordsAcrossTitleAndSubtitle) {
    struct Case {
        const char* title;
        const char* subtitle;
        double seconds;
    };
    // The values fit 1.5 s plus 0.3 s a word over both texts, rounded to the nearest half second
    // and never under 4: 11 words give 4.8, so 5.0. Runs of spaces, tabs and line breaks count as
    // one gap. In the no-break space case there are ten words; without splitting at those spaces
    // there would be seven, and the result would fall to 4.0.
    const Case cases[] = {
        {"Hello there", "one two three four five six seven", 4.0},  // 9 words: 4.2 rounds to 4.0
        {"Hello there", "", 4.0},                                   // the floor
        {"", "", 4.0},
        {"one two three four five", "six seven eight nine ten", 4.5},
        {"one two three four five", "six seven eight nine ten eleven", 5.0},
        {"a b c d e f g h i j", "k l m n o p q r s t", 7.5},  // 20 words
        {"a b c d e f", "g h i j k l", 5.0},                  // 12 words: 5.1 rounds down
        {"a b c d e f g", "h i j k l m", 5.5},                // 13 words: 5.4 rounds up
        {"  one   two  ", "   three\tfour\nfive  six seven   eight nine ten ", 4.5},
        // No-break and ideographic spaces separate words; a middle dot is a word.
        {"one\u00A0two\u3000three\u202Ffour", "five six seven eight \u00B7 nine", 4.5},
        // Accented letters and emoji are word characters, not separators.
        {"caf\u00E9 na\u00EFve \U0001F331", "d e f g h i j", 4.5},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Toast::readingTime(c.title, c.subtitle), c.seconds) << c.title << " / " << c.subtitle;
}

// The two stray bytes stand alone before a space and count as one word, which makes ten and 4.5 s.
// Dropping them would leave nine words and 4.0 s.
TEST(ToastReadingTime, MalformedUtf8StillCountsAsWords) {
    // Stray bytes are never white space, so they cannot merge or split words.
    EXPECT_DOUBLE_EQ(Toast::readingTime("\xFF\xFE a b c d e", "f g h i"), 4.5);
    // The text stops in the middle of a three-byte character. Three words lie far below the floor,
    // so the point is that the cut-off tail is read without trouble, not how it is counted.
    EXPECT_DOUBLE_EQ(Toast::readingTime("trailing lead \xE2\x80", ""), 4.0);
}

TEST(ToastPosture, StepsComeFromTheNudgeCopy) {
    EXPECT_EQ(Toast::postureSteps(), (std::vector<std::string>{"Relax shoulders", "Back straight", "Head up"}));
    // The length is a sum of fractions, so it is compared with a tolerance.
    EXPECT_NEAR(Toast::postureLength(), 4.6, 1e-12);
}

TEST(ToastFactories, NudgeCards) {
    struct Case {
        Toast toast;
        const char* title;
        PlumiMood mood;
        double duration;
        Toast::FollowAlong followAlong;
    };
    // The first argument is added to the exercise's own length: blink lasts 4.3 with 0 and 5.3
    // with 1, and posture with 1 lasts postureLength()'s 4.6 plus 1. None of this depends on how
    // long the title takes to read.
    const Case cases[] = {
        {Toast::blink(1, someDay), "Blink slowly 3 times", PlumiMood::blinking, 5.3, Toast::Blinks{3}},
        {Toast::posture(1, someDay), "Sit up tall", PlumiMood::sittingUp, 5.6, Toast::Steps{Toast::postureSteps()}},
        {Toast::breath(1, someDay), "Take 3 slow breaths", PlumiMood::breathing, 33, Toast::Breaths{3}},
        {Toast::blink(0, someDay), "Blink slowly 3 times", PlumiMood::blinking, 4.3, Toast::Blinks{3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(c.toast.title, c.title);
        EXPECT_EQ(c.toast.subtitle, std::nullopt);
        EXPECT_EQ(c.toast.mood, c.mood);
        EXPECT_NEAR(c.toast.duration, c.duration, 1e-9);
        EXPECT_EQ(c.toast.placement, Toast::Placement::center);
        EXPECT_TRUE(c.toast.closable);
        // Wrapped in the field's own optional type, so a card with no follow-along fails the
        // comparison, as does one with another kind or count.
        EXPECT_EQ(c.toast.followAlong, std::optional<Toast::FollowAlong>(c.followAlong));
        EXPECT_EQ(c.toast.action, std::nullopt);
    }
}

TEST(ToastFactories, TopToastsTextsMoodsAndDurations) {
    struct Case {
        Toast toast;
        const char* title;
        const char* subtitle;
        PlumiMood mood;
        double duration;
        bool closable;
    };
    // Answers to a snooze cannot be closed by hand; the rest can. 300 s reads as 5 min, but 90 s
    // stays in seconds rather than being rounded. When welcomeBack is given a line of news, that
    // line becomes the title, the greeting moves into the subtitle and the mood turns to
    // celebrate.
    const Case cases[] = {
        {Toast::afterThis(), "Snoozed for 5 min", "Got it! If you're still typing then, Plumi will wait.",
         PlumiMood::snoozed, 5.5, false},
        {Toast::snoozed(300), "Snoozed for 5 min", "Got it! Plumi will hum to itself until then.", PlumiMood::snoozed,
         5.5, false},
        {Toast::snoozed(90), "Snoozed for 90 sec", "Got it! Plumi will hum to itself until then.", PlumiMood::snoozed,
         5.5, false},
        {Toast::smartPause(SmartActivity::meeting("Zoom")), "Plumi will wait",
         "On a call in Zoom. Breaks wait until your call ends.", PlumiMood::humming, 5.5, true},
        {Toast::smartPause(SmartActivity::game("Celeste")), "Plumi will wait",
         "Playing Celeste. Breaks wait while you're in Celeste.", PlumiMood::humming, 5.0, true},
        {Toast::welcomeBack(600, false, std::nullopt), "Welcome back!", "10 min away counts as a break.",
         PlumiMood::peek, 4.0, true},
        {Toast::welcomeBack(1500, true, std::string("Plumi opened its eyes")), "Plumi opened its eyes",
         "Welcome back! 25 min away counts as your long break.", PlumiMood::celebrate, 5.5, true},
        {Toast::freshStart(1200), "Welcome back!", "Fresh start: next break in 20 min.", PlumiMood::peek, 4.0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subtitle);
        EXPECT_EQ(c.toast.title, c.title);
        EXPECT_EQ(c.toast.subtitle, std::optional<std::string>(c.subtitle));
        EXPECT_EQ(c.toast.mood, c.mood);
        EXPECT_DOUBLE_EQ(c.toast.duration, c.duration);
        // The check above pins the number; this one ties it to the words, so new copy needs a new
        // duration in the table.
        EXPECT_DOUBLE_EQ(c.toast.duration, Toast::readingTime(c.title, c.subtitle));
        EXPECT_EQ(c.toast.placement, Toast::Placement::top);
        EXPECT_EQ(c.toast.closable, c.closable);
        EXPECT_EQ(c.toast.followAlong, std::nullopt);
        EXPECT_EQ(c.toast.action, std::nullopt);
    }
}

TEST(ToastFactories, ArrivalUsesTheDaysCopy) {
    const Toast toast = Toast::arrival(someDay);
    // Asked for separately from the toast, so this holds only while Copy gives the same words for
    // the same day.
    const Copy::Arrival copy = Copy::arrival(someDay);
    EXPECT_EQ(toast.title, copy.title);
    EXPECT_EQ(toast.subtitle, std::optional<std::string>(copy.line));
    EXPECT_EQ(toast.mood, PlumiMood::peek);
    EXPECT_DOUBLE_EQ(toast.duration, Toast::readingTime(copy.title, copy.line));
    EXPECT_EQ(toast.placement, Toast::Placement::top);
    EXPECT_TRUE(toast.closable);
}

TEST(ToastFactories, RecapPluralsActionAndFixedDuration) {
    const Time from = Time::fromUnix(1797206400);
    struct Case {
        Recap::Period period;
        std::int64_t plumis, breaks;
        const char* title;
        const char* subtitle;
    };
    // Only 1 takes the singular, and zero is plural. Plumis and breaks are counted apart, so one
    // can be singular while the other is not.
    const Case cases[] = {
        {Recap::Period::week, 1, 1, "Your week with Plumi is ready",
         "1 Plumi \u00B7 1 break. Click to see them together."},
        {Recap::Period::month, 3, 12, "Your month with Plumi is ready",
         "3 Plumis \u00B7 12 breaks. Click to see them together."},
        {Recap::Period::week, 0, 1, "Your week with Plumi is ready",
         "0 Plumis \u00B7 1 break. Click to see them together."},
        {Recap::Period::month, 31, 250, "Your month with Plumi is ready",
         "31 Plumis \u00B7 250 breaks. Click to see them together."},
    };
    for (const auto& c : cases) {
        const Toast toast = Toast::recap(c.period, from, c.plumis, c.breaks);
        EXPECT_EQ(toast.title, c.title);
        EXPECT_EQ(toast.subtitle, std::optional<std::string>(c.subtitle));
        EXPECT_EQ(toast.mood, PlumiMood::celebrate);
        // Fixed, not taken from the text: the first case has 16 words, which would give 6.3 s,
        // rounded to 6.5.
        EXPECT_DOUBLE_EQ(toast.duration, 14);
        EXPECT_EQ(toast.placement, Toast::Placement::top);
        EXPECT_TRUE(toast.closable);
        // The start passed in appears in no text. It travels in the action, which needs it with
        // the period to open the right recap.
        EXPECT_EQ(toast.action, std::optional<Toast::Action>(Toast::OpenRecap{c.period, from}));
        EXPECT_EQ(toast.followAlong, std::nullopt);
    }
}

TEST(ToastFactories, EveryToastHasItsOwnId) {
    const Toast a = Toast::afterThis();
    const Toast b = Toast::afterThis();
    EXPECT_NE(a.id, b.id);
    // Two calls with the same words still differ, because equality takes in the id.
    EXPECT_NE(a, b);
    Toast c = b;
    EXPECT_EQ(c, b);
    c.id = a.id;
    EXPECT_EQ(c, a);  // equal in every field
    // afterThis() is not closable, so this is a real change and equality must notice it.
    c.closable = true;
    EXPECT_NE(c, a);
}
