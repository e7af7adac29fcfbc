// The rhythm's wording and menus, and the settings bindings' writes through the app model.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "Support/FakesWorld.hpp"
#include "Tamboro/UI/Settings/BreakLayers.hpp"
#include "Tamboro/UI/Settings/SettingsBindings.hpp"
#include "Tamboro/UI/Settings/SettingsKit.hpp"

namespace plumi {
namespace {

using namespace settingsui;
using fakes::World;

// Checks the settings' wording and menus as plain functions of seconds, then the bindings that
// write settings through an app model, then the choice lists, stepper and limits built on such
// bindings. The binding tests share a fixture whose World holds the settings file, and they look
// at both the model's settings and that file. An empty optional stands for "off" throughout, and a
// binding turns it into a cleared flag, a zero or no write at all, depending on the setting.
TEST(WindowBreakLayers, LabelTable) {
    struct Case {
        double s;
        const char* move;
        const char* length;
        const char* about;
    };
    // The three wordings round differently. For 150 seconds, moveLabel rounds 2.5 minutes up to "3
    // min" while lengthLabel cuts it to "2 min". At 3599 both stay at "59 min", so neither says 60
    // min, but aboutEvery already says "hour". At 4500 moveLabel keeps "75 min" where lengthLabel
    // splits it into "1 hr 15 min".
    const Case cases[] = {
        {20, "20 sec", "20 sec", "0 hours"},
        {60, "1 min", "1 min", "1 min"},
        {90, "2 min", "90 sec", "2 min"},
        {150, "3 min", "2 min", "3 min"},
        {1200, "20 min", "20 min", "20 min"},
        {3599, "59 min", "59 min", "hour"},
        {3600, "1 hr", "1 hr", "hour"},
        {4500, "75 min", "1 hr 15 min", "75 min"},
        {5400, "90 min", "1 hr 30 min", "90 min"},
        {7200, "2 hr", "2 hr", "2 hours"},
        {9000, "2 hr 30 min", "2 hr 30 min", "2 hr 30 min"},
        {10800, "3 hr", "3 hr", "3 hours"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BreakLayers::moveLabel(c.s), c.move) << c.s;
        EXPECT_EQ(BreakLayers::lengthLabel(c.s), c.length) << c.s;
        EXPECT_EQ(BreakLayers::aboutEvery(c.s), c.about) << c.s;
    }
    // The edges of the seconds range: lengthLabel counts in seconds up to 119, apart from the
    // exact minute in the table above, and changes to minutes at 120.
    EXPECT_EQ(BreakLayers::moveLabel(29), "29 sec");
    EXPECT_EQ(BreakLayers::lengthLabel(119), "119 sec");
    EXPECT_EQ(BreakLayers::lengthLabel(120), "2 min");
}

TEST(WindowBreakLayers, OrdinalsAndMenuLabels) {
    // The last two digits decide before the last one does: 11 to 13 and 111 to 113 take "th",
    // although 21 and 121 take "st".
    const std::pair<std::int64_t, const char*> ordinals[] = {
        {1, "1st"},     {2, "2nd"},     {3, "3rd"},     {4, "4th"},   {11, "11th"},   {12, "12th"},
        {13, "13th"},   {21, "21st"},   {22, "22nd"},   {23, "23rd"}, {101, "101st"}, {111, "111th"},
        {112, "112th"}, {113, "113th"}, {121, "121st"}, {0, "0th"}};
    for (const auto& [n, text] : ordinals) EXPECT_EQ(BreakLayers::ordinal(n), text);
    // The long interval comes first, the quick one second, and their quotient gives the ordinal:
    // 2400 / 1200 = 2 is "every 2nd", and a quotient of 1 is "every break". The time after it is
    // worded as in moveLabel, so 4800 is "80 min".
    EXPECT_EQ(BreakLayers::longEveryMenuLabel(1200, 1200), "every break \u00B7 20 min");
    EXPECT_EQ(BreakLayers::longEveryMenuLabel(2400, 1200), "every 2nd \u00B7 40 min");
    EXPECT_EQ(BreakLayers::longEveryMenuLabel(3600, 1200), "every 3rd \u00B7 1 hr");
    EXPECT_EQ(BreakLayers::longEveryMenuLabel(4800, 1200), "every 4th \u00B7 80 min");
    EXPECT_EQ(BreakLayers::longEveryMenuLabel(7200, 1200), "every 6th \u00B7 2 hr");
}

TEST(WindowBreakLayers, OutsideTheDomainNothingCrashes) {
    // NaN, the infinities and 1e300 fit no integer type, and converting them to one unchecked is
    // undefined behaviour. Only some non-empty text is asked for, not a certain wording.
    const double odd[] = {std::nan(""), INFINITY, -INFINITY, 1e300, -1e300};
    for (double v : odd) {
        EXPECT_FALSE(BreakLayers::moveLabel(v).empty());
        EXPECT_FALSE(BreakLayers::lengthLabel(v).empty());
        EXPECT_FALSE(BreakLayers::aboutEvery(v).empty());
        // The zero quick interval also covers the division that gives the ordinal.
        EXPECT_FALSE(BreakLayers::longEveryMenuLabel(v, 0).empty());
        EXPECT_FALSE(BreakLayers::longEveryMenuLabel(1200, v).empty());
    }
}

TEST(WindowBreakLayers, LongDetailAndMenus) {
    struct Case {
        double eye, move;
        const char* detail;
    };
    const Case cases[] = {{1200, 3600, "About every hour."},
                          {1200, 7200, "About every 2 hours."},
                          {1800, 5400, "About every 90 min."},
                          {1200, 2400, "About every 40 min."},
                          {1200, 1200, "Every break is a long one."}};
    // The detail depends on both intervals: equal ones make every break a long one, otherwise the
    // long interval is worded as in aboutEvery.
    for (const auto& c : cases) {
        PlumiSettings s;
        s.workInterval = c.eye;
        s.moveInterval = c.move;
        EXPECT_EQ(BreakLayers::longDetail(s), c.detail);
    }
    // The flags win over the intervals: with one kind of break off, the text no longer mentions
    // how often the long one comes.
    PlumiSettings off;
    off.longBreaksEnabled = false;
    EXPECT_EQ(BreakLayers::longDetail(off), "Every break is a quick one.");
    PlumiSettings onlyLong;
    onlyLong.eyeBreaksEnabled = false;
    EXPECT_EQ(BreakLayers::longDetail(onlyLong), "Time to stand up.");

    using L = std::vector<double>;
    // The menu holds 1, 2, 3, 4 and 6 times the quick interval, up to 10800. For 2700 the sixth
    // multiple, 16200, drops out, leaving four entries. The interval itself stays even above the
    // limit, as 14400 shows, so the menu is not empty.
    const std::pair<double, L> menus[] = {{600, {600, 1200, 1800, 2400, 3600}},
                                          {1200, {1200, 2400, 3600, 4800, 7200}},
                                          {1800, {1800, 3600, 5400, 7200, 10800}},
                                          {2700, {2700, 5400, 8100, 10800}},
                                          {3600, {3600, 7200, 10800}},
                                          {5400, {5400, 10800}},
                                          {14400, {14400}}};
    for (const auto& [w, expected] : menus) {
        PlumiSettings s;
        s.workInterval = w;
        EXPECT_EQ(BreakLayers::longEveryMenu(s), expected) << w;
    }
    // Nudges must come strictly more often than the long break: 1800 keeps 600, 900 and 1200 but
    // not 1800 itself, and 600 leaves nothing to offer.
    const std::pair<double, L> nudges[] = {{3600, {600, 900, 1200, 1800, 2700}}, {1800, {600, 900, 1200}}, {600, {}}};
    for (const auto& [move, expected] : nudges) {
        PlumiSettings s;
        s.moveInterval = move;
        EXPECT_EQ(BreakLayers::nudgeEveryMenu(s), expected) << move;
    }
}

// GoogleTest builds a new fixture for each test. The model exists only after world.make(), which
// lets a test store settings beforehand.
class WindowBindings : public ::testing::Test {
protected:
    World world;
    std::uint64_t saves() const { return std::filesystem::exists(world.file("settings.json")) ? 1 : 0; }
};

TEST_F(WindowBindings, IntervalBindingsReadAndWriteTheirFlags) {
    AppModel& model = world.make();
    auto eye = eyeEvery(model);
    auto lng = longEvery(model);
    auto nudge = nudgeEvery(model);
    EXPECT_EQ(eye(), 1200);
    // Turning quick breaks off clears only their flag. The interval stays at 1200, so the earlier
    // choice is not lost.
    eye.set(std::nullopt);
    EXPECT_FALSE(model.settings().eyeBreaksEnabled);
    EXPECT_TRUE(model.settings().longBreaksEnabled);
    EXPECT_EQ(model.settings().workInterval, 1200);
    EXPECT_EQ(eye(), std::nullopt);

    lng.set(std::nullopt);
    EXPECT_FALSE(model.settings().longBreaksEnabled);
    EXPECT_EQ(model.settings().moveInterval, 3600);
    EXPECT_EQ(lng(), std::nullopt);

    // Nudges have no flag of their own: off is stored as an interval of 0, which the binding reads
    // back as empty.
    nudge.set(std::nullopt);
    EXPECT_EQ(model.settings().nudgeInterval, 0);
    EXPECT_EQ(nudge(), std::nullopt);
}

TEST_F(WindowBindings, QuickIntervalCarriesTheLongMultipleInOneSave) {
    AppModel& model = world.make();
    const auto before = model.registrar().changes();
    // The long interval was 3600, three times the quick one of 1200. It stays at three times: 3 *
    // 1800 = 5400.
    eyeEvery(model).set(1800);
    EXPECT_EQ(model.settings().workInterval, 1800);
    EXPECT_EQ(model.settings().moveInterval, 5400);
    EXPECT_GT(model.registrar().changes(), before);
    // Reads the file back, to show that the carried long interval was stored and not just changed
    // in memory.
    auto stored = PlumiSettings::decode([&] {
        std::ifstream in(world.file("settings.json"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }());
    EXPECT_EQ(stored.moveInterval, 5400);

    // 5000 / 1800 is about 2.8, so the nearest multiple is the third, 5400.
    longEvery(model).set(5000);  // fitted to a multiple of the quick interval
    EXPECT_EQ(model.settings().moveInterval, 5400);
}

TEST_F(WindowBindings, EmptyAndUnchangedWritesSaveNothing) {
    AppModel& model = world.make();
    // Removes any file left from making the model, so that a file found later can only come from a
    // write below.
    std::filesystem::remove(world.file("settings.json"));
    // A duration made optional by some() has no off state, so an empty value is ignored and not
    // stored.
    some(model, &PlumiSettings::shortBreakDuration).set(std::nullopt);
    binding(model, &PlumiSettings::volume).set(model.settings().volume);
    EXPECT_FALSE(std::filesystem::exists(world.file("settings.json")));
    binding(model, &PlumiSettings::volume).set(0.25);
    EXPECT_TRUE(std::filesystem::exists(world.file("settings.json")));
}

TEST_F(WindowBindings, LongOnlyKeepsNudgesBelowTheLongInterval) {
    PlumiSettings s;
    s.eyeBreaksEnabled = false;
    s.moveInterval = 1800;
    s.nudgeInterval = 1800;
    // Stored before make(), so that the model starts with these values.
    world.saveSettings(s);
    AppModel& model = world.make();
    // The write concerns another setting, yet afterwards the nudge interval must be below the long
    // one. 1800 is not below 1800, so it becomes 1200, the largest value that nudgeEveryMenu
    // offers for 1800.
    binding(model, &PlumiSettings::blinkEnabled).set(false);
    EXPECT_EQ(model.settings().nudgeInterval, 1200);
}

TEST(WindowKit, TimingChoiceListsAndMarks) {
    std::optional<double> value = 1500;
    TimingChoice choice{{[&] { return value; }, [&](std::optional<double> v) { value = v; }},
                        {600, 1200, 1800},
                        1200,
                        std::string("off"),
                        std::nullopt,
                        [](double v) { return BreakLayers::moveLabel(v); },
                        nullptr};
    // The current value, 1500, is not among the options, so it is added in its sorted place.
    // Without that, no entry could be marked as chosen.
    EXPECT_EQ(choice.values(), (std::vector<double>{600, 1200, 1500, 1800}));
    auto entries = choice.entries();
    // Four values, a divider and "off".
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[1].title, "20 min (recommended)");
    EXPECT_TRUE(entries[2].marked);
    EXPECT_TRUE(entries[4].divider);
    EXPECT_EQ(entries[5].title, "off");
    EXPECT_EQ(choice.buttonTitle(), "25 min");
    entries[5].action();
    EXPECT_EQ(value, std::nullopt);
    EXPECT_EQ(choice.buttonTitle(), "off");
    // Now that the value is empty, 1500 is no longer added: three values, the divider at 3 and
    // "off" at 4, which takes the mark.
    EXPECT_TRUE(choice.entries()[4].marked);

    choice.custom = CustomRange{"Quick breaks every", 300, 5400, 60, 1200};
    auto withCustom = choice.entries();
    EXPECT_EQ(withCustom[3].title, "off");  // straight under the values
    EXPECT_TRUE(withCustom[4].divider);
    EXPECT_EQ(withCustom[5].title, "custom\u2026");
}

TEST(WindowKit, StepperSnapsAndStaysInBounds) {
    // After the title come the least and greatest value, the step and the value to start from when
    // none is set.
    const CustomRange r{"t", 10, 120, 5, 45};
    EXPECT_EQ(CustomTime::step(25, 1, r), 30);
    EXPECT_EQ(CustomTime::step(25, -1, r), 20);
    // From a value between steps, the stepper goes to the next multiple of 5 in its direction, not
    // a full step on: 27 gives 30 or 25, not 32 or 22.
    EXPECT_EQ(CustomTime::step(27, 1, r), 30);
    EXPECT_EQ(CustomTime::step(27, -1, r), 25);
    EXPECT_EQ(CustomTime::step(120, 1, r), 120);
    EXPECT_EQ(CustomTime::step(10, -1, r), 10);
    EXPECT_EQ(CustomTime::clampedStart(500, r), 120);
    EXPECT_EQ(CustomTime::clampedStart(std::nullopt, r), 45);
}

TEST(WindowKit, LimitsDurationsAndFolds) {
    // Unlike TimingChoice, this list does not add a current value that is missing from the
    // options: 4 gets no entry and no mark, and only the label further down shows it.
    auto limits = limitChoice(Binding<Limit>::constant(Limit::count(4)), {0, 3, 5});
    std::vector<std::string> titles;
    for (const auto& e : limits.entries()) {
        titles.push_back(e.title);
        EXPECT_FALSE(e.marked);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"None", "3", "5", "No limit"}));
    EXPECT_EQ(limits.label(limits.value()), "4");
    // durationChoice puts 0 before the given options, and 0 is labelled "Off".
    auto off = durationChoice(Binding<double>::constant(0), {5, 10});
    EXPECT_EQ(off.label(0), "Off");
    EXPECT_EQ(off.options, (std::vector<double>{0, 5, 10}));
    // Only exactly one takes the singular; zero is plural.
    EXPECT_EQ(foldedText(1), "1 more option");
    EXPECT_EQ(foldedText(0), "0 more options");
    EXPECT_EQ(foldedText(14), "14 more options");
}

}  // namespace
}  // namespace plumi
