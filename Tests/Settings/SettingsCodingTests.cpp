/*
 * Checks how settings become JSON and come back. Text goes through decode, which falls back to
 * defaults; through decodeStored, which gives nothing for a file that holds no object; or through
 * SettingsReading, which also names reset and unknown keys. Most tests are tables in which a case
 * edits a copy of the defaults into the settings its file should give. Loading also fits the
 * rhythm and clamps extremes, so several tests require that what was loaded saves and loads again
 * unchanged.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <limits>
#include <random>
#include <utility>

#include "PlumiCore/Settings/PlumiSettings.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"
#include "PlumiCore/Settings/SettingsReading.hpp"

using namespace plumi;

namespace {

// Handed out by const reference; a test that needs a variation copies it first.
const PlumiSettings& defaults() { return PlumiSettings::defaults(); }

// Never reports failure: text that cannot be read gives the defaults, so tests that must tell the
// two apart use decodeStored or SettingsReading.
PlumiSettings decoded(const std::string& text) { return PlumiSettings::decode(text); }

// How many fields an aggregate has, counted from the struct itself: the most
// values its braces take. A field added to the settings counts here without
// a test naming it, so one its coding forgot shows as a key too few.
struct AnyField {
    // Converts to whatever type a field has, so one placeholder fits them all. It needs no body
    // because it appears only inside a requires expression, which is not evaluated.
    template <class T>
    operator T() const;  // only ever asked about, never called
};
template <class T, std::size_t... I>
constexpr bool bracesTake(std::index_sequence<I...>) {
    // Expands to one AnyField per index and asks whether T can be brace-initialised with that
    // many. The index itself is discarded by the comma and only sets the count.
    return requires { T{(static_cast<void>(I), AnyField{})...}; };
}
template <class T, std::size_t N = 0>
constexpr std::size_t fieldCount() {
    // Tries one value more each time and stops at the first count that is refused. For a struct of
    // two fields, one and two are taken and three is refused, so the answer is 2. T has to be an
    // aggregate: with a constructor the braces would count its parameters instead.
    if constexpr (bracesTake<T>(std::make_index_sequence<N + 1>{})) return fieldCount<T, N + 1>();
    else return N;
}

// The settings.json that the defaults write, checked by hand against the table of defaults.
const char* const defaultsFile =
    R"({"advanceSkipsPerDay":{"count":{"_0":1}},"alertOnFocusApps":false,"alertOnGames":false,"alertOnMeetings":true,)"
    R"("alertOnScreenSharing":true,"alertOnVideo":false,"alertSoundsEnabled":true,"allowSkipInAdvance":false,)"
    R"("appearance":"system","blinkEnabled":true,"breakScreenStyle":"gradient","breakSoundsEnabled":true,)"
    R"("breathEnabled":true,"countdownDuration":5,"customLongTitles":[],"customShortTitles":[],)"
    R"("dictationApps":["com.anthropic.claudefordesktop","com.openai.codex","Wispr Flow","superwhisper",)"
    R"("MacWhisper","VoiceInk"],"dimBehindNudges":true,"doubleEscapeAction":"skip","enforcement":"balanced",)"
    R"("eyeBreaksEnabled":true,"focusApps":[],"headsUp":"longOnly","headsUpLead":60,"headsUpVisibleFor":10,)"
    R"("hideRemindersFromScreenRecordings":true,"holdOffWhileTyping":true,"holdUntilEndPressed":false,)"
    R"("lockMacWhenBreakStarts":false,"longBreakDuration":300,"longBreaksEnabled":true,"meetingUsesCamera":false,)"
    R"("meetingUsesMicrophone":true,"moveInterval":3600,"nudgeInterval":1200,"nudgeSpot":"higher",)"
    R"("nudgesBetween":1,"nudgesOnAllScreens":false,"officeHours":[)"
    R"({"enabled":false,"endMinute":1140,"startMinute":600,"weekday":1},)"
    R"({"enabled":true,"endMinute":1140,"startMinute":600,"weekday":2},)"
    R"({"enabled":true,"endMinute":1140,"startMinute":600,"weekday":3},)"
    R"({"enabled":true,"endMinute":1140,"startMinute":600,"weekday":4},)"
    R"({"enabled":true,"endMinute":1140,"startMinute":600,"weekday":5},)"
    R"({"enabled":true,"endMinute":1140,"startMinute":600,"weekday":6},)"
    R"({"enabled":false,"endMinute":1140,"startMinute":600,"weekday":7}],)"
    R"("officeHoursEnabled":false,"pauseAfterInactivity":60,"pokeSoundsEnabled":true,"postureEnabled":true,)"
    R"("reminderSize":"medium","reminderSoundsEnabled":false,"remindersDuringSmartPause":false,)"
    R"("shortBreakDuration":45,"showBreakOnAllScreens":true,"showClockOnBreak":true,"showLockButtonOnBreak":true,)"
    R"("showReturnNotice":true,"showTimerInMenuBar":true,"smartPauseAlerts":true,"smartPauseCooldown":60,)"
    R"("smartPauseGames":true,"smartPauseMeetings":true,"smartPauseScreenSharing":true,"smartPauseVideo":true,)"
    R"("snoozesPerBreak":{"unlimited":{}},"snoozesPerDay":{"unlimited":{}},"videoExcludedApps":[)"
    R"("com.apple.FinalCut","com.blackmagic-design.DaVinciResolve","com.spotify.client","com.endel.endel"],)"
    R"("videoFrontmostOnly":true,"volume":0.6,"workInterval":1200})";

// Every field but longBreaksEnabled away from its default (and the rhythm already fitted).
PlumiSettings everyFieldChanged() {
    // Starts from the defaults, so a setting not touched here keeps its default.
    // RoundTripKeepsEveryField fails for such a setting, which means a new field needs a line in
    // this list. Values must be ones that loading leaves alone, or the round trip would not
    // compare equal.
    PlumiSettings s;
    s.workInterval = 1500;
    s.eyeBreaksEnabled = false;  // long breaks stay on: one stream must be
    // A fraction, to show that durations are not cut to whole seconds.
    s.shortBreakDuration = 20.5;
    s.longBreakDuration = 420;
    s.moveInterval = 4500;
    s.headsUp = HeadsUpMode::all;
    s.headsUpLead = 30;
    s.headsUpVisibleFor = 8;
    // Zero is a value of its own and must not be read as a missing key, which would bring the
    // default 5 back.
    s.countdownDuration = 0;
    s.enforcement = Enforcement::hardcore;
    s.snoozesPerBreak = Limit::count(2);
    // A limit of none, the opposite of the unlimited default; the two must stay distinct in the
    // file.
    s.snoozesPerDay = Limit::count(0);
    s.allowSkipInAdvance = true;
    s.advanceSkipsPerDay = Limit::unlimited();
    s.doubleEscapeAction = EscapeAction::snooze;
    s.holdUntilEndPressed = true;
    s.breakScreenStyle = BreakScreenStyle::blur;
    s.showBreakOnAllScreens = false;
    s.showClockOnBreak = false;
    s.showLockButtonOnBreak = false;
    s.lockMacWhenBreakStarts = true;
    // Text outside ASCII must survive as UTF-8. The last hex escape ends before the s, since s is
    // not a hex digit.
    s.customShortTitles = {"Look far away", "Ünïcødé \xE2\x80\x99s"};
    s.customLongTitles = {"Walk"};
    s.pauseAfterInactivity = 90;
    s.pokeSoundsEnabled = false;
    s.showReturnNotice = false;
    s.holdOffWhileTyping = false;
    s.smartPauseMeetings = false;
    s.meetingUsesMicrophone = false;
    s.meetingUsesCamera = true;
    // The default list is not empty, so this shows that an emptied list stays empty and is not
    // refilled on load.
    s.dictationApps = {};
    s.smartPauseVideo = false;
    s.videoFrontmostOnly = false;
    s.videoExcludedApps = {"mpv"};
    s.smartPauseGames = false;
    s.focusApps = {"org.gnome.Builder", "code"};
    s.smartPauseScreenSharing = false;
    s.smartPauseCooldown = 0;
    s.remindersDuringSmartPause = true;
    s.smartPauseAlerts = false;
    s.alertOnMeetings = false;
    s.alertOnScreenSharing = false;
    s.alertOnVideo = true;
    s.alertOnGames = true;
    s.alertOnFocusApps = true;
    s.nudgesBetween = 2;
    s.nudgeInterval = 900;
    s.blinkEnabled = false;
    s.postureEnabled = false;
    s.breathEnabled = false;
    s.reminderSize = ReminderSize::large;
    s.nudgeSpot = NudgeSpot::lower;
    s.nudgesOnAllScreens = true;
    s.dimBehindNudges = false;
    s.hideRemindersFromScreenRecordings = false;
    s.breakSoundsEnabled = false;
    s.reminderSoundsEnabled = true;
    s.alertSoundsEnabled = false;
    s.volume = 0.25;
    s.officeHoursEnabled = true;
    // Two days in place of the default seven: the list is stored as given and not filled up to a
    // week. 540 to 1020 is 9:00 to 17:00 in minutes, and the second entry has equal start and end.
    s.officeHours = {{2, true, 540, 1020}, {4, false, 0, 0}};
    s.showTimerInMenuBar = false;
    s.appearance = Appearance::dark;
    return s;
}

}  // namespace

// Compared as text, so key order, spacing and number form are fixed too: 45 is written without a
// fraction and 0.6 with no further digits.
TEST(SettingsCoding, DefaultsWriteCompactSortedJson) {
    EXPECT_EQ(defaults().encode(), defaultsFile);
    // Adding a setting changes this number and the text above together.
    EXPECT_EQ(defaults().toJson().size(), 64u);
}

TEST(SettingsCoding, RoundTripKeepsEveryField) {
    // Uses changed values because a setting lost in writing would come back as its default, and
    // with default values nobody would notice.
    const PlumiSettings s = everyFieldChanged();
    const json::Json object = s.toJson();
    // Every field has its key: none is left out of the file.
    ASSERT_EQ(object.size(), fieldCount<PlumiSettings>());
    // Checks the test's own data: a field still at its default would make the round trip prove
    // nothing for it. Only longBreaksEnabled is exempt, since the eye breaks are off and one of
    // the two must stay on.
    const json::Json defaultObject = defaults().toJson();
    for (auto it = defaultObject.begin(); it != defaultObject.end(); ++it)
        if (it.key() != "longBreaksEnabled") {
            EXPECT_NE(object.at(it.key()), it.value()) << it.key();
        }
    EXPECT_EQ(object.at("snoozesPerBreak"), json::Json::parse(R"({"count":{"_0":2}})"));
    EXPECT_EQ(object.at("advanceSkipsPerDay"), json::Json::parse(R"({"unlimited":{}})"));
    EXPECT_EQ(object.at("shortBreakDuration"), 20.5);
    // The same settings are read back once from text and once from the JSON object, so both ways
    // in are held to the same result.
    EXPECT_EQ(decoded(s.encode()), s);
    EXPECT_EQ(PlumiSettings::fromJson(object), s);
    EXPECT_EQ(decoded(defaultsFile), defaults());
}

TEST(SettingsCoding, RhythmIsFittedOnLoad) {
    PlumiSettings s;
    // 3000 is two and a half times 1200, and loading brings it to two times, 2400.
    s.moveInterval = 3000;  // not a fitted multiple of 1200
    EXPECT_EQ(decoded(s.encode()).moveInterval, 2400);

    s = PlumiSettings{};
    // With the eye breaks off the move interval need not be a multiple: 1800 stays although it is
    // one and a half times 1200. The nudge interval equals it, though, and is brought down to
    // 1200.
    s.eyeBreaksEnabled = false;
    s.moveInterval = 1800;
    s.nudgeInterval = 1800;
    const PlumiSettings loaded = decoded(s.encode());
    EXPECT_EQ(loaded.nudgeInterval, 1200);
    EXPECT_EQ(loaded.moveInterval, 1800);
}

// Covers files that are no object, unknown keys, unknown names and the accepted forms of limits
// and numbers. Whatever a file does not set properly must equal the default.
TEST(SettingsCoding, TolerantReading) {
    struct Case {
        const char* file;
        std::function<void(PlumiSettings&)> expect;  // applied to the defaults
        const char* what;
    };
    // For files from which no setting is taken, so that the result is the plain defaults.
    const auto nothing = [](PlumiSettings&) {};
    const Case cases[] = {
        {"{}", nothing, "empty object"},
        {"not json", nothing, "not JSON"},
        {"", nothing, "no bytes"},
        {"[1,2]", nothing, "an array"},
        {"null", nothing, "null"},
        {R"({"volume":0.2,"someday":[1]})", [](PlumiSettings& s) { s.volume = 0.2; }, "unknown keys ignored"},
        {R"({"appearance":"sepia","volume":0.2})", [](PlumiSettings& s) { s.volume = 0.2; }, "unknown appearance"},
        {R"({"appearance":7,"headsUp":"all"})", [](PlumiSettings& s) { s.headsUp = HeadsUpMode::all; },
         "appearance that is no string"},
        {R"({"appearance":"light"})", [](PlumiSettings& s) { s.appearance = Appearance::light; }, "light"},
        {R"({"snoozesPerBreak":{"count":{"_0":2}}})", [](PlumiSettings& s) { s.snoozesPerBreak = Limit::count(2); },
         "count limit"},
        {R"({"snoozesPerDay":{"unlimited":{}},"advanceSkipsPerDay":{"unlimited":{"x":1}}})",
         [](PlumiSettings& s) { s.advanceSkipsPerDay = Limit::unlimited(); }, "unlimited limit"},
        {R"({"nudgesBetween":3.0})", [](PlumiSettings& s) { s.nudgesBetween = 3; }, "whole-number integer"},
        {R"({"workInterval":1800,"moveInterval":5400,"shortBreakDuration":60})",
         [](PlumiSettings& s) {
             // 5400 is three times 1800, so it is already fitted and stays. The quick break of 60
             // stays as well, because a file that has moveInterval is not treated as an old one.
             s.workInterval = 1800;
             s.moveInterval = 5400;
             s.shortBreakDuration = 60;
         },
         "moveInterval present: no migration"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so one case's edits cannot leak into the next.
        PlumiSettings expected = defaults();
        c.expect(expected);
        EXPECT_EQ(decoded(c.file), expected) << c.what;
        // Every object here gives settings of its own, even `{}`; the rest give none.
        const auto parsed = json::parse(c.file);
        // Here decode and decodeStored part ways: for "[1,2]" or "null" decode gives the defaults
        // and decodeStored gives nothing, while "{}" gives the defaults from both.
        EXPECT_EQ(PlumiSettings::decodeStored(c.file),
                  parsed && parsed->is_object() ? std::optional(expected) : std::nullopt)
            << c.what;
    }
}

// One value of the wrong form costs that setting alone: it reads as if the
// key were missing, every other changed value stays, and the reading names it.
TEST(SettingsCoding, AValueOfTheWrongFormCostsThatSettingAlone) {
    struct Case {
        const char* key;
        const char* value;
    };
    // Each value has the wrong type, an unknown name, the wrong shape, or a number that does not
    // fit. 2.5 is not whole, and 1e300 and 18446744073709551615 are beyond a signed 64-bit
    // integer. Names are matched with their case, so "LongOnly" is refused.
    const Case bad[] = {
        {"enforcement", R"("strict")"},
        {"workInterval", R"("1200")"},
        {"workInterval", "null"},
        {"nudgesOnAllScreens", R"("yes")"},
        {"eyeBreaksEnabled", "1"},
        {"nudgesBetween", "2.5"},
        {"nudgesBetween", "1e300"},
        {"nudgesBetween", "18446744073709551615"},
        {"headsUp", R"("LongOnly")"},
        {"breakScreenStyle", R"("solid")"},
        {"snoozesPerBreak", R"({"count":{"_0":2},"unlimited":{}})"},
        {"snoozesPerBreak", "{}"},
        {"snoozesPerBreak", R"({"count":2})"},
        {"snoozesPerBreak", R"({"count":{"_0":"2"}})"},
        {"snoozesPerBreak", R"({"unlimited":true})"},
        {"snoozesPerBreak", R"("unlimited")"},
        {"officeHours", R"([{"weekday":2,"enabled":true,"startMinute":600}])"},
        {"officeHours", R"([{"weekday":2,"enabled":"yes","startMinute":600,"endMinute":1140}])"},
        {"officeHours", "{}"},
        {"dictationApps", "[1]"},
        {"customShortTitles", R"("Stretch")"},
        {"volume", "[0.2]"},
    };
    // The base file has nearly every setting away from its default, so a reset that spreads to a
    // neighbour shows as a changed value.
    const json::Json good = everyFieldChanged().toJson();
    for (const Case& c : bad) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.value);
        // The expected result comes from a file that lacks the key, not from a list of defaults,
        // so any fitting that follows from the missing value is expected too.
        json::Json withoutKey = good;
        withoutKey.erase(c.key);
        json::Json file = good;
        // Dereferenced unchecked: every value in the table must itself be valid JSON, wrong only
        // for its key.
        file[c.key] = *json::parse(c.value);
        const auto reading = SettingsReading::read(json::dump(file));
        ASSERT_TRUE(reading.has_value());
        EXPECT_EQ(reading->settings, decoded(json::dump(withoutKey)));
        // Exactly one name: settings that loading merely adjusts must not be reported as reset.
        EXPECT_EQ(reading->reset, std::vector<std::string>{c.key});
        // Every other value is the file's own.
        const json::Json read = reading->settings.toJson();
        // moveInterval is left out because loading fits it to other settings, so resetting one of
        // those may rightly move it.
        for (auto it = good.begin(); it != good.end(); ++it)
            if (it.key() != c.key && it.key() != "moveInterval") {
                EXPECT_EQ(read[it.key()], *it) << it.key();
            }
        EXPECT_EQ(PlumiSettings::decodeStored(json::dump(file)), reading->settings);
    }
    // Several bad values: each is named, in the order of the settings.
    const auto several = SettingsReading::read(
        std::string(R"({"volume":"loud","workInterval":null,"headsUpLead":30})"));
    ASSERT_TRUE(several.has_value());
    // The file has volume first and workInterval second, but the names come back the other way
    // round, so the order does not depend on the file.
    EXPECT_EQ(several->reset, (std::vector<std::string>{"workInterval", "volume"}));
    EXPECT_EQ(several->settings.headsUpLead, 30);
    // Missing keys and unknown keys are no fault.
    EXPECT_TRUE(SettingsReading::read(std::string(R"({"volume":0.2,"someday":1})"))->reset.empty());
}

// Keys that name no setting come back from a reading, and a document made
// from it writes them again beside every setting; old keys are not kept.
TEST(SettingsCoding, UnknownKeysAreHandedBackForTheNextSave) {
    // Holds two old keys, two unknown ones and one setting, so the reading has to sort them into
    // three kinds.
    const std::string file =
        R"({"headsUpEnabled":false,"longBreakEvery":3,"someday":{"deep":[1,2]},"volume":0.2,"zebra":"z"})";
    const auto reading = SettingsReading::read(file);
    ASSERT_TRUE(reading.has_value());
    // The old keys headsUpEnabled and longBreakEvery are absent here: they are understood and used
    // up, and writing them back would keep obsolete keys in the file.
    EXPECT_EQ(reading->unknown, *json::parse(R"({"someday":{"deep":[1,2]},"zebra":"z"})"));
    const json::Json document = settingsDocument(reading->settings, reading->unknown);
    // The 64 settings plus the two unknown keys.
    EXPECT_EQ(document.size(), 66u);
    EXPECT_EQ(document["zebra"], "z");
    EXPECT_EQ(document["volume"], 0.2);
    // A stored setting always wins over a key of the same name.
    EXPECT_EQ(settingsDocument(reading->settings, *json::parse(R"({"volume":"x"})"))["volume"], 0.2);
    // The written document carries the settings' current keys, so reading it again must give the
    // same settings without the old ones.
    EXPECT_EQ(SettingsReading::read(json::dump(document))->settings, reading->settings);
    // A value nested far deeper than any settings is not kept (nor copied).
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // 100000 levels are dropped while the two levels of "kept" stay, and the reading itself still
    // succeeds.
    const auto nested = SettingsReading::read(R"({"deep":)" + deep + R"(,"kept":[[1]]})");
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ(nested->unknown, *json::parse(R"({"kept":[[1]]})"));
}

// Files without moveInterval count as old, and their longBreakEvery, a number of work intervals,
// is turned into a time. Each case lists only what differs from today's defaults.
TEST(SettingsCoding, OldFilesAreBroughtOver) {
    struct Case {
        const char* file;
        std::function<void(PlumiSettings&)> expect;  // applied to the defaults
        const char* what;
    };
    const Case cases[] = {
        {R"({"workInterval":1200,"shortBreakDuration":20,"longBreakEvery":4,"longBreakDuration":180,"longBreaksEnabled":true})",
         [](PlumiSettings& s) { s.shortBreakDuration = 20; }, "the old defaults become the new ones"},
        {R"({"workInterval":1800,"shortBreakDuration":45})", [](PlumiSettings& s) { s.workInterval = 1800; },
         "old defaults, other rhythm"},
        {R"({"workInterval":1500,"longBreakEvery":3})",
         [](PlumiSettings& s) {
             s.workInterval = 1500;
             // Every third break at 1500 apart: 3 times 1500.
             s.moveInterval = 4500;
         },
         "every 3rd break"},
        {R"({"workInterval":1200,"longBreakEvery":1})", [](PlumiSettings& s) { s.moveInterval = 2400; },
         "at least two intervals"},
        {R"({"workInterval":1200,"longBreakEvery":true})", [](PlumiSettings& s) { s.moveInterval = 2400; },
         "a truth value reads as a number"},
        {R"({"workInterval":1200,"longBreakEvery":4,"longBreakDuration":600})",
         [](PlumiSettings& s) {
             // 4 times 1200. The first case has the same two numbers but an old long length of
             // 180, and comes out at the default move interval instead; the length of 600 given
             // here keeps the old rhythm.
             s.moveInterval = 4800;
             s.longBreakDuration = 600;
         },
         "own long length kept"},
        {R"({"workInterval":3000,"shortBreakDuration":120,"longBreaksEnabled":false})",
         [](PlumiSettings& s) {
             s.workInterval = 3000;
             s.shortBreakDuration = 120;
             // Long breaks were off and the quick ones took 120, so they carry on as the long
             // breaks: the eye breaks go off, and the interval of 3000 and the length of 120 move
             // over. In the next case, with quick breaks of 20, the eye breaks stay on instead.
             s.eyeBreaksEnabled = false;
             s.moveInterval = 3000;
             s.longBreakDuration = 120;
         },
         "long quick breaks become the long breaks"},
        {R"({"workInterval":1200,"shortBreakDuration":20,"longBreaksEnabled":false})",
         [](PlumiSettings& s) { s.shortBreakDuration = 20; }, "long breaks come on"},
        {R"({"workInterval":3000,"shortBreakDuration":120,"longBreaksEnabled":false,"nudgeInterval":3600})",
         [](PlumiSettings& s) {
             s.workInterval = 3000;
             s.shortBreakDuration = 120;
             s.eyeBreaksEnabled = false;
             s.moveInterval = 3000;
             s.longBreakDuration = 120;
             // The file asks for 3600, which is above the long breaks' 3000, and gets 2700.
             s.nudgeInterval = 2700;
         },
         "nudges fitted below the long breaks"},
        {R"({"headsUpEnabled":false})", [](PlumiSettings& s) { s.headsUp = HeadsUpMode::off; }, "heads-up off"},
        {R"({"headsUpEnabled":true,"enforcement":"casual"})",
         [](PlumiSettings& s) { s.enforcement = Enforcement::casual; }, "heads-up on is long only"},
        {R"({"headsUpEnabled":false,"headsUp":"all"})", [](PlumiSettings& s) { s.headsUp = HeadsUpMode::all; },
         "the new key wins"},
        {R"({"headsUpEnabled":"no"})", [](PlumiSettings&) {}, "an old key of another form is ignored"},
        {R"({"workInterval":1200,"moveInterval":7200,"longBreakEvery":2})",
         [](PlumiSettings& s) { s.moveInterval = 7200; }, "moveInterval present: no migration"},
    };
    for (const Case& c : cases) {
        PlumiSettings expected = defaults();
        c.expect(expected);
        EXPECT_EQ(decoded(c.file), expected) << c.what;
    }
}

// Each file holds numbers at or beyond the edge of their type. After its own check, each result
// must also be writable and load again as the same settings.
TEST(SettingsCoding, HandEditedExtremesAreClamped) {
    constexpr std::int64_t most = PlumiSettings::mostNudgesBetween;
    struct Case {
        const char* file;
        std::function<void(const PlumiSettings&)> check;
    };
    const Case cases[] = {
        {R"({"workInterval":1e308,"moveInterval":1e308})",
         [&](const PlumiSettings& s) {
             // The work interval stops at 5400 and the move interval at 10800. The second is twice
             // the first, so every second break is a move break.
             EXPECT_EQ(s.workInterval, 5400);
             EXPECT_EQ(s.moveInterval, 10800);
             EXPECT_EQ(s.moveBreakNth(), 2);
         }},
        {R"({"moveInterval":-1e308,"shortBreakDuration":-1e308})",
         [&](const PlumiSettings& s) {
             // A move interval below the work interval is raised to it, here the default 1200; the
             // quick break stops at its least length, 10.
             EXPECT_EQ(s.moveInterval, 1200);
             EXPECT_EQ(s.shortBreakDuration, 10);
         }},
        // Zero and denormal work intervals would loop empty breaks: a minute at least.
        {R"({"workInterval":1e-300,"moveInterval":3600})",
         [&](const PlumiSettings& s) {
             // Raised to 60, against which the 3600 of the file makes every 60th break a move
             // break.
             EXPECT_EQ(s.workInterval, 60);
             EXPECT_EQ(s.moveBreakNth(), 60);
         }},
        {R"({"workInterval":0,"shortBreakDuration":0,"longBreakDuration":0})",
         [&](const PlumiSettings& s) {
             EXPECT_EQ(s.workInterval, 60);
             EXPECT_EQ(s.shortBreakDuration, 10);
             EXPECT_EQ(s.longBreakDuration, 60);
         }},
        {R"({"nudgesBetween":9223372036854775807})",
         [&](const PlumiSettings& s) {
             // The list of nudge times has one entry for each nudge, so without this cap the next
             // call would try to build a list of about nine quintillion.
             EXPECT_EQ(s.nudgesBetween, most);
             EXPECT_EQ(s.nudgeTimes(1200).size(), std::size_t(most));
         }},
        {R"({"nudgesBetween":-9223372036854775808})",
         [&](const PlumiSettings& s) { EXPECT_TRUE(s.nudgeTimes(1200).empty()); }},
        {R"({"eyeBreaksEnabled":false,"moveInterval":1e308,"nudgeInterval":1e-300})",
         [&](const PlumiSettings& s) {
             // The limits hold with the eye breaks off as well: 10800 at the top for the move
             // interval and 600 at the bottom for the nudges.
             EXPECT_EQ(s.moveInterval, 10800);
             EXPECT_EQ(s.nudgeInterval, 600);
         }},
        {R"({"volume":1e308})", [](const PlumiSettings& s) { EXPECT_EQ(s.volume, 1); }},
        {R"({"volume":-2})", [](const PlumiSettings& s) { EXPECT_EQ(s.volume, 0); }},
        {R"({"snoozesPerDay":{"count":{"_0":-9223372036854775808}}})",
         [](const PlumiSettings& s) {
             // The lowest 64-bit number as a count behaves as none left: not even the first snooze
             // is allowed, and the remainder is 0, neither negative nor wrapped round.
             EXPECT_FALSE(s.snoozesPerDay.allows(0));
             EXPECT_EQ(s.snoozesPerDay.remaining(9), 0);
         }},
        {R"({"officeHoursEnabled":true,"officeHours":[{"weekday":-9223372036854775808,"enabled":true,)"
         R"("startMinute":9223372036854775807,"endMinute":-9223372036854775808}]})",
         [](const PlumiSettings& s) {
             // The weekday in the file matches no real day, so any moment will do. The search for
             // the next start must also end and find nothing, and minutes at both ends of the type
             // must not upset the sums.
             const Calendar cal("America/New_York", "en_US");
             const Time t = *cal.date(2026, 1, 5, 12, 0);
             EXPECT_FALSE(s.isWithinOfficeHours(t, cal));
             EXPECT_EQ(s.nextOfficeHoursStart(t, cal), std::nullopt);
         }},
        // An old rhythm whose multiple JSON cannot hold costs that rhythm alone.
        {R"({"workInterval":1e308,"longBreakEvery":1e308,"volume":0.2})",
         [](const PlumiSettings& s) {
             // 1e308 times 1e308 overflows to infinity, which JSON has no way to write. The volume
             // from the same file must still be read, and the move interval must come out as an
             // ordinary number.
             EXPECT_EQ(s.volume, 0.2);
             EXPECT_LT(s.moveInterval, 1e308);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const PlumiSettings s = decoded(c.file);
        c.check(s);
        std::string again;
        // A value that JSON cannot hold would show when saving, so saving is tried for each case;
        // comparing afterwards shows that clamping a second time changes nothing.
        ASSERT_NO_THROW(again = s.encode());
        EXPECT_EQ(decoded(again), s);
    }
}

TEST(SettingsCoding, FuzzedFilesNeverCrash) {
    // A fixed seed: the generator's sequence is set by the C++ standard, so a failing round fails
    // again on the next run.
    std::mt19937 random(20260105);
    const std::string good = everyFieldChanged().encode();

    // Every cut of a good file is unreadable JSON: all defaults.
    for (std::size_t length = 0; length < good.size(); length += 7)
        ASSERT_EQ(decoded(good.substr(0, length)), defaults()) << length;

    // Holds any input to three rules: unreadable text gives the defaults, the settings loaded can
    // be saved, and what was saved loads as the same settings. Readable text may give any
    // settings, so nothing more is asked of it.
    const auto check = [&](const std::string& bytes) {
        const PlumiSettings s = decoded(bytes);
        if (!json::parse(bytes)) {
            EXPECT_EQ(s, defaults());
        }
        std::string again;
        ASSERT_NO_THROW(again = s.encode());
        EXPECT_EQ(decoded(again), s);  // what loads saves and loads the same
    };
    // Random bytes, and a good file with a few bytes changed.
    const std::string alphabet = "{}[]\",:0123456789.eE+-truefalsnul \\";
    for (int round = 0; round < 300; ++round) {
        std::string bytes(random() % 200, '\0');
        // Odd rounds use any byte value, even rounds the alphabet above. The length may be 0,
        // which tests empty input as well.
        for (char& c : bytes) c = round % 2 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
        check(bytes);
        std::string mutated = good;
        // Up to three characters change: a place may be hit twice, or get the character it already
        // had. The text often stays close to valid JSON, which reaches the reading of single
        // settings.
        for (int k = 0; k < 3; ++k) mutated[random() % mutated.size()] = alphabet[random() % alphabet.size()];
        check(mutated);
    }

    // Nesting far deeper than a recursive copy could follow.
    const std::size_t depth = 100000;
    const std::string deep = std::string(depth, '[') + std::string(depth, ']');
    // Closed properly, so this is well-formed JSON with a value of the wrong form, and only that
    // setting falls back.
    EXPECT_EQ(decoded(R"({"workInterval":)" + deep + "}"), defaults());
    PlumiSettings system = defaults();
    system.volume = 0.2;
    // The volume beside the deep value is still read, whether that value stands under a named
    // choice or, in the next check, under a number.
    EXPECT_EQ(decoded(R"({"volume":0.2,"appearance":)" + deep + "}"), system);
    EXPECT_EQ(decoded(R"({"volume":0.2,"workInterval":)" + deep + "}"), system);
    EXPECT_EQ(decoded(R"({"unknown":)" + deep + "}"), defaults());
    // Brackets opened and never closed: the text is unreadable as a whole, unlike the cases above,
    // and has to be refused without running out of stack.
    EXPECT_EQ(decoded(std::string(depth, '[')), defaults());
}
