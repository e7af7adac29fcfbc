// The website export: the seeded schedule, the copy file, the staged models,
// the reference stills' manifest, and `Tamboro --web-assets` as a user runs it.

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <vector>

#include "Platform/Image.hpp"
#include "Platform/Shell/SystemClock.hpp"
#include "Platform/View/ViewResources.hpp"
#include "PlumiCore/Mascot/BreakWords.hpp"
#include "PlumiCore/Mascot/DayKey.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Support/ViewResources.hpp"
#include "Support/TempFolder.hpp"
#include "Support/HeadlessRun.hpp"
#include "Tamboro/App/Copy.hpp"
#include "Tamboro/Tools/Web/WebAssets.hpp"
#include "Tamboro/Tools/Web/WebImages.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

using namespace plumi;
namespace fs = std::filesystem;
using json::Json;

namespace {

// Checks the data and pictures made for the website, first by calling the generators directly and
// then by running the program as a process. The direct tests take the seeded schedule, the copy
// tables, the staged models and the reference stills one at a time, and read results back as JSON,
// through Storage or as PNG files. The process tests compare exit status, output text and the
// files left in the target folder. The stills use one shared set of view resources, while the
// tests that write files work in temporary folders. Dates, seeds and time zones are fixed in the
// tests, so the expected counts can be exact.
platform::ViewResources& webResources() { return testsupport::sharedViewResources(); }

std::string fileText(const fs::path& file) { return testsupport::readFile(file); }

}  // namespace

TEST(SiteSchedule, DayKeysFollowTheCalendarAcrossMonthEndsAndLeapDays) {
    // The first day is the epoch itself, so an index is the number of days after it: October has
    // 31 days, which puts 2026-11-01 at index 31, and 31 + 30 + 31 = 92 puts New Year's Day at
    // index 92.
    const auto days = SiteSchedule::days("2026-10-01", 120, SiteSchedule::seed);
    ASSERT_EQ(days.size(), 120u);
    EXPECT_EQ(days[0].day, "2026-10-01");
    EXPECT_EQ(days[30].day, "2026-10-31");
    EXPECT_EQ(days[31].day, "2026-11-01");
    EXPECT_EQ(days[92].day, "2027-01-01");

    // 2028 is a leap year, so four days from 27 February run 27, 28, 29 and then 1 March.
    const auto leap = SiteSchedule::days("2028-02-27", 4, SiteSchedule::seed);
    ASSERT_EQ(leap.size(), 4u);
    EXPECT_EQ(leap[2].day, "2028-02-29");
    EXPECT_EQ(leap[3].day, "2028-03-01");
}

TEST(SiteSchedule, SameSeedSameListAndShortSchedulesArePrefixes) {
    const auto long_ = SiteSchedule::days("2026-10-01", 120, SiteSchedule::seed);
    const auto again = SiteSchedule::days("2026-10-01", 120, SiteSchedule::seed);
    EXPECT_EQ(long_, again);
    // A shorter count must not change what is drawn for a day. If the draws depended on the count,
    // extending the published schedule would change mascots that visitors had already seen.
    const auto week = SiteSchedule::days("2026-10-01", 7, SiteSchedule::seed);
    ASSERT_EQ(week.size(), 7u);
    for (std::size_t i = 0; i < week.size(); ++i) EXPECT_EQ(week[i], long_[i]) << i;

    // Another seed draws other mascots; no two consecutive days share a flavor.
    const auto other = SiteSchedule::days("2026-10-01", 120, SiteSchedule::seed + 1);
    EXPECT_NE(other, long_);
    // The loop starts at 1 because each day is compared with the one before it, and the first day
    // has none.
    for (std::size_t i = 1; i < long_.size(); ++i) EXPECT_NE(long_[i].base, long_[i - 1].base) << i;
}

TEST(SiteSchedule, FileObjectCarriesSeedEpochAndArrivalTexts) {
    // From here the test checks the JSON form, using the plain day list from SiteSchedule as its
    // reference.
    const Json file = WebAssets::schedule("2026-10-01", 40);
    const std::string seed = file["seed"];
    // The seed travels as lowercase hexadecimal text without a prefix or leading zero. An empty
    // text would pass both character checks, but std::stoull throws on it, so the test would still
    // fail.
    EXPECT_EQ(seed.find_first_not_of("0123456789abcdef"), std::string::npos) << seed;
    EXPECT_NE(seed[0], '0');
    EXPECT_EQ(std::stoull(seed, nullptr, 16), SiteSchedule::seed);
    // This must stop the test on a mismatch, because the loop below indexes the rows by the
    // position of the day in the list.
    ASSERT_EQ(file["days"].size(), 40u);

    const auto days = SiteSchedule::days("2026-10-01", 40, SiteSchedule::seed);
    std::set<std::string> titles;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const Json& row = file["days"][i];
        // The names found are compared as a whole set, so an extra field fails the test just as a
        // missing one does. A new field in the schedule has to be added here too.
        const std::set<std::string> keys{"accessory", "arrivalLine", "arrivalTitle", "base",  "cheeks",
                                         "day",       "eyes",        "keepsake",     "mouth", "personality"};
        std::set<std::string> found;
        for (const auto& [key, value] : row.items()) found.insert(key);
        EXPECT_EQ(found, keys);
        // The texts are worked out again from the same day, which ties the website's arrival to
        // what the app's own copy gives for it.
        const Copy::Arrival arrival = Copy::arrival(days[i]);
        EXPECT_EQ(row["arrivalTitle"], arrival.title);
        EXPECT_EQ(row["arrivalLine"], arrival.line);
        EXPECT_EQ(row["day"], days[i].day);
        EXPECT_EQ(row["base"], std::string(rawValue(days[i].base)));
        titles.insert(arrival.title);
    }
    // A title is picked by the sum of the day key's character codes modulo 5. From 2026-10-01 to
    // 2026-10-05 that sum grows by one a day, so these five days already reach five different
    // slots.
    EXPECT_EQ(titles.size(), 5u) << "forty days bring every arrival title";

    // An epoch that is no date and a count of zero are not errors: the epoch is written back as
    // given, next to an empty list.
    for (const auto& [epoch, count] : {std::pair{"soon", 120}, {"2026-10-01", 0}, {"", 5}}) {
        const Json empty = WebAssets::schedule(epoch, count);
        EXPECT_EQ(empty["epoch"], epoch);
        // The type is checked along with the emptiness, so that a reader of the file can loop over
        // the days without first testing for null.
        EXPECT_TRUE(empty["days"].is_array() && empty["days"].empty()) << epoch;
    }
}

TEST(WebCopy, HoldsTheAppsTablesWithTheirCountsAndTags) {
    const Json c = WebAssets::copy();
    // The keys are gathered into a vector, not a set, so their order is compared as well; the
    // expected names stand in alphabetical order.
    std::vector<std::string> keys;
    for (const auto& [key, value] : c.items()) keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{"arrivalSuffix", "arrivalTitles", "breaks", "flavors", "gestures",
                                              "nudges", "personalities", "personality", "reveal", "silly",
                                              "sillyWithoutPaws", "special"}));
    // The counts are fixed numbers on purpose: adding or dropping an entry in one of these tables
    // must be followed by a change here.
    EXPECT_EQ(c["flavors"].size(), 18u);
    EXPECT_EQ(c["special"].size(), 8u);
    EXPECT_EQ(c["personalities"].size(), 6u);
    EXPECT_EQ(c["personality"].size(), 6u);
    EXPECT_EQ(c["reveal"]["steps"],
              Json({"eyes", "an expression", "tiny paws", "rosy cheeks", "an accessory", "a keepsake"}));
    EXPECT_EQ(c["gestures"].size(), 16u);
    EXPECT_EQ(c["reveal"]["accessory"].size(), 15u);
    EXPECT_EQ(c["reveal"]["keepsake"].size(), 11u);

    // The position in the list matters as well as the content, since the entry is looked up by
    // index 15. The id has a hyphen where the name has a space.
    EXPECT_EQ(c["flavors"][15]["id"], "black-sesame");
    EXPECT_EQ(c["flavors"][15]["name"], "Black Sesame");
    for (const Json& f : c["flavors"]) EXPECT_TRUE(f["tile"] == "warm" || f["tile"] == "soda") << f.dump();

    // Five different titles, each in the slot its day key's remainder picks.
    const Json& titles = c["arrivalTitles"];
    // The slot below is a remainder of 5, so it stays within the list only if there are exactly
    // five titles.
    ASSERT_EQ(titles.size(), 5u);
    EXPECT_EQ(std::set<std::string>(titles.begin(), titles.end()).size(), 5u);
    for (const std::string key : {"2026-03-07", "2027-11-20"}) {
        unsigned sum = 0;
        // The character codes are added as unsigned values. For 2026-03-07 the sum is 494, and 494
        // % 5 = 4, so the title in slot 4 must be the one the app shows for that day.
        for (unsigned char ch : key) sum += ch;
        // The values after the key are plain fillers: the expected title is worked out from the
        // key alone.
        const PlumiDay day(key, PlumiBase::plain, std::nullopt, 0, 0, 3);
        EXPECT_EQ(titles[sum % 5], Copy::arrival(day).title) << key;
    }
    const std::string suffix = c["arrivalSuffix"];
    ASSERT_FALSE(suffix.empty());
    // The suffix has to begin with a letter, not with a space or punctuation. The cast is needed
    // because std::isalpha is undefined for negative char values.
    EXPECT_TRUE(std::isalpha(static_cast<unsigned char>(suffix[0]))) << suffix;
    // The suffix is the shared part of the text, so the words that belong to one flavor must not
    // have slipped into it.
    EXPECT_EQ(suffix.find(Copy::arrivals().at(PlumiBase::plain)), std::string::npos);

    // Tags: paws for the arms step, spaces for hyphens, the sample's crane when grown.
    EXPECT_EQ(c["reveal"]["accessory"]["star-clip"]["tag"], "star clip");
    EXPECT_EQ(c["reveal"]["accessory"]["straw-hat"]["tag"], "straw hat");
    EXPECT_EQ(c["personality"]["dreamy"]["reveal"]["arms"]["tag"], "paws");
    EXPECT_EQ(c["personality"]["dreamy"]["reveal"]["expression"]["tag"], "expression");
    EXPECT_EQ(c["personality"]["shy"]["reveal"]["grown"]["tag"], "crane");
    EXPECT_EQ(c["reveal"]["cheeks"]["freckles"]["tag"], "freckles");
    EXPECT_EQ(c["reveal"]["cheeks"]["blush"]["tag"], "blush");
    EXPECT_EQ(c["reveal"]["eyes"]["tag"], "eyes");
    EXPECT_FALSE(c["reveal"]["eyes"]["headline"].get<std::string>().empty());

    // The flag separates gestures that need paws from those that do not, with one example of each
    // kind.
    EXPECT_EQ(c["gestures"]["wave"]["needsPaws"], true);
    EXPECT_EQ(c["gestures"]["boop"]["needsPaws"], false);
    // The same number is the progress at which the gesture-nod reference still is posed, so a
    // change of the peak shows up in both tests.
    EXPECT_DOUBLE_EQ(c["gestures"]["nod"]["peak"].get<double>(), 0.18);

    // Only words that need no context reach the site.
    std::set<std::string> contextual;
    // Entries that need something are collected from three tables, and the exported lists are then
    // searched for them. Comparing texts and not positions keeps the check valid when the export
    // filters or reorders entries.
    for (const auto* table : {&BreakWords::quickTitles})
        for (const auto& e : *table)
            if (e.needs != BreakWords::Needs::nothing) contextual.insert(std::string(e.text));
    for (const auto& e : BreakWords::quickLines)
        if (e.needs != BreakWords::Needs::nothing) contextual.insert(std::string(e.text));
    for (const auto& e : BreakWords::longLines)
        if (e.needs != BreakWords::Needs::nothing) contextual.insert(std::string(e.text));
    // This list is compared in full and in order, so a new short title that needs no context must
    // be added here.
    EXPECT_EQ(c["breaks"]["shortTitles"], Json({"Look at something far away", "Let your eyes go far"}));
    EXPECT_EQ(c["breaks"]["shortLines"].size(), 5u);
    EXPECT_EQ(c["breaks"]["longLines"].size(), 7u);
    for (const char* list : {"shortTitles", "shortLines", "longTitles", "longLines"})
        for (const Json& text : c["breaks"][list]) EXPECT_FALSE(contextual.count(text.get<std::string>())) << text;
    // The subtitle is compared with the app's own signature line, so rewording that line does not
    // break the test as long as the export follows.
    EXPECT_EQ(c["breaks"]["shortSubtitle"], BreakWords::signature().line);

    const Json& nudges = c["nudges"];
    EXPECT_EQ(nudges["titles"].size(), 3u);
    EXPECT_TRUE(nudges["timing"].contains("hangDrops") && nudges["timing"]["hangDrops"].is_array());
    // The count of 23 includes hangDrops, the entry whose value is checked above to be a list.
    EXPECT_EQ(nudges["timing"].size(), 23u);
    EXPECT_EQ(nudges["postureSteps"].size(), 3u);
}

TEST(WebStagedModels, StreakDaysAndCrewHistory) {
    // A fixed zone and locale keep the day keys independent of the machine that runs the test.
    const Calendar calendar("UTC", "en_US_POSIX");
    const Time now = Time::fromUnix(1797206400 + 15 * 3600);  // 2026-12-14 15:00 UTC
    const std::vector<PlumiBase>& daily = dailyBases();
    struct Case {
        std::int64_t streak;
        std::vector<std::pair<int, PlumiBase>> past;  // days back, flavor
    };
    // The streak counts today, so 4 stands for three past days plus today, while 0 and 1 both
    // leave today alone. In the case of 4 the flavor index is five times the number of days back:
    // 15, 10 and 5.
    for (const Case& c : {Case{0, {}}, Case{1, {}}, Case{4, {{3, daily[15]}, {2, daily[10]}, {1, daily[5]}}}}) {
        auto staged = WebAssets::model(2, c.streak, now, calendar);
        // The path is copied out now because it is still needed at the end, after the folder
        // object has been reset.
        const fs::path folder = staged.folder->path();
        // Searching backwards from position 0 can match only at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(folder.filename().string().rfind("plumi-web-", 0), 0u);
        // The life is loaded from the folder through a new Storage, which shows that the staged
        // days were written to disk and do not exist only in the model.
        const PlumiLife life = Storage(folder).loadLife();
        ASSERT_EQ(life.days.size(), c.past.size() + 1) << c.streak;
        const PlumiDay& today = life.days.at(DayKey::string(now, calendar));
        EXPECT_EQ(today.base, PlumiBase::yuzu);
        // Today's rests come from the first argument of the call, which is 2; the past days
        // checked below have 3 each.
        EXPECT_EQ(today.rests, 2);
        EXPECT_EQ(today.traits.accessory, PlumiTraits::Accessory::starClip);
        for (const auto& [back, base] : c.past) {
            const PlumiDay& day = life.days.at(DayKey::string(*calendar.addingDays(now, -back), calendar));
            EXPECT_EQ(day.base, base) << back;
            EXPECT_EQ(day.rests, 3);
        }
        EXPECT_EQ(life.welcomed, true);
        const PlumiSettings settings = Storage(folder).loadSettings();
        // Both kinds of sound are off in the settings stored for a staged model.
        EXPECT_FALSE(settings.breakSoundsEnabled);
        EXPECT_FALSE(settings.alertSoundsEnabled);
        // The order matters: the model goes first, so that it is no longer alive when the folder
        // it was staged in is removed.
        staged.model.reset();
        staged.folder.reset();
        EXPECT_FALSE(fs::exists(folder)) << "the scratch folder goes with the model";
    }

    auto crew = WebAssets::crewModel(now, calendar);
    const std::vector<BreakRecord> history = Storage(crew.folder->path()).loadHistory();
    // The total follows from the pattern below. Days 1 to 40 give five rounds of 38, days 41 to 45
    // give 4 + 6 + 2 + 5 + 6 = 23, and the quiet days 3, 14, 25 and 36 take away 2 + 3 + 4 + 5 =
    // 14, so 190 + 23 - 14 = 199.
    EXPECT_EQ(history.size(), 199u);
    std::map<std::string, int> perDay;
    for (const BreakRecord& r : history) ++perDay[DayKey::string(r.end, calendar)];
    // Of 45 past days four are quiet, which leaves 41. This is checked before the loop below,
    // because indexing the map there would add an entry for a missing day.
    EXPECT_EQ(perDay.size(), 41u);
    // These are every eleventh day counted from day 3, and today itself, marked by 0. Using count
    // does not add the key that is looked up.
    for (int quiet : {36, 25, 14, 3, 0})
        EXPECT_FALSE(perDay.count(DayKey::string(*calendar.addingDays(now, -quiet), calendar))) << quiet;
    const int counts[8] = {6, 4, 6, 2, 5, 6, 3, 6};
    // A day's number of breaks is picked by its distance from today modulo 8: ten days back is
    // index 2, so 6 breaks.
    for (int back = 1; back <= 45; ++back)
        if ((back - 3) % 11 != 0) {
            EXPECT_EQ(perDay[DayKey::string(*calendar.addingDays(now, -back), calendar)], counts[back % 8]) << back;
        }
    // The same seed settles the same mascots on another run of the same day.
    auto again = WebAssets::crewModel(now, calendar);
    // Both models are still alive here, so each must have a folder of its own, and the comparison
    // is between two separately written lives.
    const PlumiLife a = Storage(crew.folder->path()).loadLife(), b = Storage(again.folder->path()).loadLife();
    ASSERT_EQ(a.days.size(), b.days.size());
    // Today's mascot is the model's own pick; only the seeded days repeat.
    const std::string todayKey = DayKey::string(crew.model->now(), calendar);
    for (const auto& [key, day] : a.days) {
        // Keys of the form year-month-day sort as text in date order, so this skips today and
        // anything after it.
        if (key >= todayKey) continue;
        EXPECT_EQ(day.base, b.days.at(key).base) << key;
        EXPECT_EQ(day.traits, b.days.at(key).traits) << key;
        EXPECT_EQ(day.rests, b.days.at(key).rests) << key;
    }
}

TEST(ReferenceStills, CasesAndPoseObjects) {
    const auto cases = WebAssets::referenceCases();
    ASSERT_EQ(cases.size(), 99u);
    std::map<std::string, Json> byName;
    // A repeated name would overwrite the earlier entry, so the size check below also proves that
    // the names are unique.
    for (const auto& c : cases) byName[c.name] = WebAssets::caseJSON(c);
    EXPECT_EQ(byName.size(), 99u) << "names are unique";
    EXPECT_EQ(cases.front().name, "flavor-plain");
    EXPECT_EQ(cases.back().name, "bandage-turned");

    // Looking up a name that is not in the map adds a null object, so a renamed case fails here on
    // its value and not with an exception.
    EXPECT_EQ(byName["clump-plain"]["rests"], 0);
    EXPECT_EQ(byName["flavor-plain"]["rests"], 6);
    EXPECT_EQ(byName["flavor-sakura"]["cheeks"], "freckles");
    EXPECT_EQ(byName["stage-4"]["rests"], 4);
    // The progress of a gesture still is the moment chosen to show it; for the nod it equals the
    // peak of 0.18 in the copy file.
    EXPECT_DOUBLE_EQ(byName["gesture-nod"]["pose"]["progress"].get<double>(), 0.18);
    EXPECT_DOUBLE_EQ(byName["gesture-tap"]["pose"]["progress"].get<double>(), 0.25);
    EXPECT_EQ(byName["gesture-dizzy"]["pose"]["face"], "dizzy");
    EXPECT_EQ(byName["gesture-okay"]["pose"]["face"], "wink");
    EXPECT_DOUBLE_EQ(byName["face-resting"]["pose"]["zzz"].get<double>(), 0.3);
    // A pose leaves the field out when it does not apply, in contrast to the resting face above,
    // which has it.
    EXPECT_FALSE(byName["look"]["pose"].contains("zzz"));
    EXPECT_EQ(byName["look"]["pose"].size(), 13u);
    EXPECT_DOUBLE_EQ(byName["gazing"]["pose"]["turnX"].get<double>(), -1.0);
    EXPECT_EQ(byName["hug-balloon"]["keepsake"], "balloon");

    // Both objects are copies, so the edits below do not reach the map that the last loop walks
    // through.
    Json lifted = byName["mask-lifted"], down = byName["mask-down"];
    // This has to come before the field is overwritten, or the difference between the two stills
    // would go unchecked.
    EXPECT_EQ(lifted["pose"]["showEyes"], true);
    lifted["pose"]["showEyes"] = false;
    lifted["name"] = "mask-down";
    EXPECT_EQ(lifted, down) << "only showEyes tells them apart";
    for (const auto& [name, object] : byName) {
        EXPECT_FALSE(object.contains("day")) << name;
        EXPECT_FALSE(object["pose"].contains("lids")) << name;
    }
}

TEST(ReferenceStills, ManifestListsOnlyTheStillsWritten) {
    testsupport::TempFolder folder;
    // A folder where one still should go: that still cannot be written.
    fs::create_directories(folder.path() / "stage-3.png");
    std::ostringstream out, err;
    StillOutput output(&out, &err);
    WebAssets::references(folder.path(), output, webResources());
    EXPECT_TRUE(output.failed());
    EXPECT_NE(err.str().find("could not write stage-3.png"), std::string::npos) << err.str();
    // The count is of the stills written, 99 cases less the blocked one, and one failure neither
    // stops the others nor holds back the manifest.
    EXPECT_EQ(out.str(), "wrote index.json\n98 reference stills\n");

    const auto manifest = json::parse(fileText(folder.path() / "index.json"));
    ASSERT_TRUE(manifest);
    EXPECT_EQ((*manifest)["side"], 120);
    EXPECT_EQ((*manifest)["scale"], 2);
    ASSERT_EQ((*manifest)["cases"].size(), 98u);
    for (const Json& c : (*manifest)["cases"]) {
        EXPECT_NE(c["name"], "stage-3");
        // The file name is built from the name in the manifest, so a listed still without a
        // readable picture fails the test.
        const auto image = platform::Image::readPNG(folder.path() / (c["name"].get<std::string>() + ".png"));
        ASSERT_TRUE(image) << c["name"];
        EXPECT_EQ(image->width(), 360);
        EXPECT_EQ(image->height(), 384);
        // Two opposite corners with zero alpha show that no background was filled in behind the
        // mascot.
        EXPECT_EQ(image->pixel(0, 0).alpha, 0) << "transparent corners";
        EXPECT_EQ(image->pixel(359, 383).alpha, 0);
        int opaque = 0;
        // Every fourth pixel is sampled in both directions from row 100 down: 90 columns by 71
        // rows, or 6390 points. More than 400 opaque ones, about one in sixteen, rule out an empty
        // picture without fixing the shape.
        for (int x = 0; x < 360; x += 4)
            for (int y = 100; y < 384; y += 4) opaque += image->pixel(x, y).alpha == 255;
        EXPECT_GT(opaque, 400) << c["name"] << ": the mascot is drawn";
    }
}

TEST(WebAssetsMode, RefusesADayCountOutsideAHundredYears) {
    // The first two values lie just outside the range on either side. The third has 32 zero low
    // bits, so cutting it to a 32-bit integer before the check would turn it into an accepted 0.
    for (std::int64_t days : {std::int64_t{-1}, std::int64_t{36501}, std::int64_t{1} << 40}) {
        testsupport::TempFolder folder;
        std::ostringstream out, err;
        EXPECT_EQ(WebAssets::run(folder.path() / "out", "2026-10-01", days, platform::systemClock(), &out, &err), 2)
            << days;
        EXPECT_EQ(out.str(), "");
        EXPECT_EQ(err.str(), "--web-assets takes a number of days from 0 to 36500, not " + std::to_string(days) + "\n");
        // The target is a folder that does not exist yet, so even creating it before the refusal
        // would show.
        EXPECT_FALSE(fs::exists(folder.path() / "out")) << "nothing is written";
    }
}

// An epoch that names no day makes a schedule without days, with the epoch
// as given; days that are no whole number are the default 120 (here with no
// day to count from, so none). Only a count outside a hundred years is
// refused, before anything is written.
TEST(WebAssetsMode, AnEpochThatNamesNoDayWritesAScheduleWithoutDays) {
    testsupport::HeadlessSetting setting;
    const fs::path out = setting.root.path() / "site";
    const testsupport::ProcessRun refused = testsupport::runTamboro({"--web-assets", out.string(), "2027-01-01", "-1"},
                                                                    setting.root.path(), setting.environment());
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "--web-assets takes a number of days from 0 to 36500, not -1\n");
    // The next run uses the same target, so this also makes sure that the files found later come
    // from that run.
    EXPECT_FALSE(fs::exists(out)) << "nothing is written";

    const testsupport::ProcessRun result = testsupport::runTamboro({"--web-assets", out.string(), "soon", "seven"},
                                                                   setting.root.path(), setting.environment());
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // Only the start of the output is compared, because the lines about the pictures follow it.
    EXPECT_EQ(result.out.rfind("wrote copy.json\nwrote daily-check.json\n", 0), 0u) << result.out;
    const auto schedule = json::parse(fileText(out / "data" / "daily-check.json"));
    ASSERT_TRUE(schedule);
    EXPECT_EQ((*schedule)["epoch"], "soon");
    EXPECT_TRUE((*schedule)["days"].is_array() && (*schedule)["days"].empty());
    EXPECT_TRUE(fs::exists(out / "legal" / "privacy.html"));
}

TEST(WebAssetsMode, WritesTheSiteHeadlessTheSameInEveryTimeZone) {
    testsupport::HeadlessSetting setting;
    std::map<std::string, std::string> firstData;
    int run = 0;
    // One zone lies behind UTC and the other ahead of it, by a half-hour offset. Days counted in
    // local time could shift by one between them.
    for (const char* zone : {"America/Los_Angeles", "Asia/Kolkata"}) {
        // Each run gets its own folder, so a file left by the first cannot stand in for one the
        // second failed to write.
        const fs::path out = setting.root.path() / ("site-" + std::to_string(run++));
        auto environment = setting.environment();
        environment["TZ"] = zone;
        const testsupport::ProcessRun result = testsupport::runTamboro(
            {"--web-assets", out.string(), "2027-01-01", "7"}, setting.root.path(), environment);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(result.err, "");
        std::string expected =
            "wrote copy.json\nwrote daily-check.json\nwrote index.json\n99 reference stills\n"
            "wrote og.png\nwrote plumi.png\n";
        for (const char* name : {"crew-month", "heads-up", "countdown", "break-resting", "break-done", "menu",
                                 "menu-meeting", "menu-video", "menu-sharing", "menu-game", "menu-typing", "welcome"})
            expected += std::string("wrote ") + name + "\n";
        // The whole output is compared, so the order of the steps counts as well as their names.
        EXPECT_EQ(result.out, expected);

        for (const char* data : {"copy.json", "daily-check.json"}) {
            const std::string text = fileText(out / "data" / data);
            ASSERT_FALSE(text.empty()) << data;
            // The first zone has nothing to compare with and just stores its text; the second is
            // then checked against it byte for byte.
            if (firstData.count(data)) {
                EXPECT_EQ(text, firstData[data]) << data << " differs under TZ=" << zone;
            }
            firstData[data] = text;
        }
        const auto schedule = json::parse(firstData["daily-check.json"]);
        ASSERT_TRUE(schedule);
        EXPECT_EQ((*schedule)["epoch"], "2027-01-01");
        ASSERT_EQ((*schedule)["days"].size(), 7u);
        EXPECT_EQ((*schedule)["days"][6]["day"], "2027-01-07");

        struct Picture {
            const char* file;
            int width, height;  // 0: the view's own
        };
        for (const Picture& p : {Picture{"brand/favicon-32.png", 32, 32},
                                 {"brand/favicon-32-away.png", 32, 32},
                                 {"brand/apple-touch-icon.png", 180, 180},
                                 {"brand/favicon-192.png", 192, 192},
                                 {"brand/favicon-512.png", 512, 512},
                                 {"brand/og.png", 1200, 630},
                                 {"brand/plumi.png", 600, 640},
                                 {"img/crew-month.png", 1216, 1520},
                                 {"img/heads-up.png", 820, 220},
                                 {"img/countdown.png", 368, 112},
                                 {"img/break-resting.png", 2880, 1800},
                                 {"img/break-done.png", 2880, 1800},
                                 {"img/menu.png", 0, 0},
                                 {"img/welcome.png", 0, 0},
                                 {"reference/yuzu-nothing.png", -1, -1},
                                 {"reference/stage-6.png", 360, 384}}) {
            const auto image = platform::Image::readPNG(out / p.file);
            // A negative width marks a file that must not be there. A width of 0 means that the
            // picture must exist but may have any size.
            if (p.width < 0) {
                EXPECT_FALSE(image) << p.file;
                continue;
            }
            ASSERT_TRUE(image) << p.file;
            // Exactly their size; only the countdown pill, wider than its
            // still with our fonts, grows to hold it.
            if (p.width && std::string(p.file) == "img/countdown.png") {
                EXPECT_GE(image->width(), p.width) << p.file;
                EXPECT_GE(image->height(), p.height) << p.file;
            } else if (p.width) {
                EXPECT_EQ(image->width(), p.width) << p.file;
                EXPECT_EQ(image->height(), p.height) << p.file;
            }
        }
        for (const char* page : {"legal/license.html", "legal/privacy.html"})
            EXPECT_NE(fileText(out / page).find("<html"), std::string::npos) << page;
        // The countdown pill is wider than 184 points: its picture is whole.
        const auto pill = platform::Image::readPNG(out / "img/countdown.png");
        ASSERT_TRUE(pill);
        EXPECT_GT(pill->width(), 368);
        int inkOnEdge = 0;
        // Counts edge pixels with an alpha of 8 or more, so a very faint trace is let through. The
        // corners are counted twice, which does no harm because the expected sum is 0.
        for (int x = 0; x < pill->width(); ++x)
            inkOnEdge += (pill->pixel(x, 0).alpha >= 8) + (pill->pixel(x, pill->height() - 1).alpha >= 8);
        for (int y = 0; y < pill->height(); ++y)
            inkOnEdge += (pill->pixel(0, y).alpha >= 8) + (pill->pixel(pill->width() - 1, y).alpha >= 8);
        EXPECT_EQ(inkOnEdge, 0) << "the pill is cut at the picture's edge";
        // Made for publishing: everyone may read every file, text and pictures alike.
        for (const char* file : {"data/copy.json", "data/daily-check.json", "legal/license.html", "legal/privacy.html",
                                 "reference/index.json", "img/countdown.png", "brand/og.png"}) {
            const fs::perms perms = fs::status(out / file).permissions();
            // Read access is checked for others and for the group separately, since a file made
            // through a private temporary one could lack either.
            EXPECT_NE(perms & fs::perms::others_read, fs::perms::none) << file;
            EXPECT_NE(perms & fs::perms::group_read, fs::perms::none) << file;
        }
    }
    // This comes after both runs, so a scratch folder left behind by either of them is noticed.
    EXPECT_TRUE(fs::is_empty(setting.tmp)) << "every scratch folder is removed";
    EXPECT_FALSE(fs::exists(setting.data)) << "the user's data folder is never touched";
}
