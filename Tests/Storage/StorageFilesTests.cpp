/*
 * Tests how settings, the mascot's life and the engine snapshot are kept as JSON files in one
 * folder. A typical case puts bytes in a temporary folder, loads, saves, and then looks at both
 * the loaded value and the bytes on disk. What carries over lies in the folder, so a second
 * Storage on the same path stands for the next run of the app. Order matters too: loading settings
 * or a life must leave the file alone, and the save that follows sets an unreadable file aside
 * before replacing it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "FileHelpers.hpp"
#include "RecordFixtures.hpp"
#include "SampleValues.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Support/TempFolder.hpp"
#include "PlumiCore/Foundation/JsonCoding.hpp"

using testsupport::TempFolder;

using namespace plumi;

namespace {

// Differs from the defaults in the volume alone, so a test can tell settings that were really
// loaded from a fall back to the defaults.
PlumiSettings quietSettings() {
    PlumiSettings s = PlumiSettings::defaults();
    s.volume = 0.2;
    return s;
}

bool hasKeptCopy(const TempFolder& t, const char* name) { return !keptCopies(t.path(), name).empty(); }

// Sets a file's modification time, which names its kept copy.
void touch(const std::filesystem::path& file, long long unixSeconds) {
    // The first entry is the access time, the second the modification time. Zero nanoseconds keep
    // the stamp on a whole second, and the no-follow flag sets the time of a link itself and not
    // of its target.
    const timespec times[2] = {{unixSeconds, 0}, {unixSeconds, 0}};
    ::utimensat(AT_FDCWD, file.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

}  // namespace

TEST(StorageSettings, NewFolderGivesDefaultsUntilTheFirstSave) {
    TempFolder temp;
    Storage storage(temp.path());
    EXPECT_FALSE(storage.hasSavedSettings());
    EXPECT_EQ(storage.loadSettings(), PlumiSettings::defaults());
    EXPECT_FALSE(storage.hasSavedSettings());  // loading writes nothing

    storage.save(quietSettings());
    EXPECT_TRUE(storage.hasSavedSettings());
    // A second Storage has no memory of the save, so equal settings prove that they came from the
    // file.
    EXPECT_EQ(Storage(temp.path()).loadSettings(), quietSettings());
    EXPECT_FALSE(hasKeptCopy(temp, "settings.json"));

    // One line of compact JSON, keys in ascending order at every level.
    const std::string text = readFile(temp / "settings.json");
    EXPECT_EQ(text.find('\n'), std::string::npos);
    const auto parsed = json::parse(text);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(json::dump(*parsed), text);
}

TEST(StorageSettings, ATolerantReadLeavesTheFileAlone) {
    // Unknown keys, missing keys, an unknown look and old keys are read, not lost.
    for (const char* bytes : {"{\"volume\":0.2,\"unknownKey\":1}", "{}", "{\"appearance\":\"sepia\"}",
                              "{\"headsUpEnabled\":false,\"workInterval\":1500,\"longBreakEvery\":3}"}) {
        SCOPED_TRACE(bytes);
        TempFolder temp;
        writeFile(temp / "settings.json", bytes);
        Storage storage(temp.path());
        storage.loadSettings();
        EXPECT_EQ(readFile(temp / "settings.json"), bytes);
        // After a tolerant read the file counts as readable, so the save replaces it without
        // keeping the old bytes.
        storage.save(quietSettings());
        EXPECT_FALSE(hasKeptCopy(temp, "settings.json"));
        EXPECT_EQ(storage.loadSettings(), quietSettings());
    }
}

TEST(StorageSettings, ANonFiniteValueIsNotSaved) {
    TempFolder temp;
    Storage storage(temp.path());
    storage.save(quietSettings());
    const std::string before = readFile(temp / "settings.json");
    PlumiSettings broken = quietSettings();
    // JSON has no way to write NaN, so the save has to give up as a whole and leave the last good
    // file as it was.
    broken.volume = std::nan("");
    storage.save(broken);
    EXPECT_EQ(readFile(temp / "settings.json"), before);
}

// A settings file that cannot be read at all gives the defaults, and is kept
// as settings.json.unreadable-<its time> before the first save replaces it;
// a copy kept earlier stays as it is.
TEST(StorageSettings, AnUnreadableFileIsKeptBeforeItIsReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The binary case gives its length of 4 because it begins with a zero byte; built from the
    // bare literal, the string would end there and repeat the empty case.
    const Case cases[] = {
        {"not JSON", "{\"volume\": 0.2,"},           {"empty", ""}, {"an array", "[1,2,3]"}, {"a string", "\"volume\""},
        {"binary", std::string("\x00\xFF\xFE{", 4)},
    };
    for (const auto& c : cases) {
        // Saving without a load first must find the damage too, so the check cannot rest on what
        // an earlier load remembered.
        for (bool loadFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (loadFirst ? ", loaded first" : ", saved without a load"));
            TempFolder temp;
            writeFile(temp / "settings.json", c.bytes);
            // A copy without a time in its name, standing for one kept earlier. It has to stay and
            // is listed before the new one.
            writeFile(temp / "settings.json.unreadable", "an older copy");
            Storage storage(temp.path());
            if (loadFirst) {
                EXPECT_EQ(storage.loadSettings(), PlumiSettings::defaults());
                EXPECT_EQ(readFile(temp / "settings.json"), c.bytes);
            }
            storage.save(quietSettings());
            const std::vector<std::string> kept{"an older copy", c.bytes};
            EXPECT_EQ(keptContents(temp.path(), "settings.json"), kept);
            EXPECT_EQ(storage.loadSettings(), quietSettings());

            // Once the file is ours again, later saves keep no copy.
            storage.save(PlumiSettings::defaults());
            EXPECT_EQ(keptContents(temp.path(), "settings.json"), kept);
        }
    }
}

// A value of the wrong form costs that setting alone: the load keeps every
// other value and names the reset keys, and the first save keeps the old
// file aside, says where, and writes back the keys it does not know.
TEST(StorageSettings, ABadValueCostsOneSettingAndTheFileIsKept) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> reset;
    };
    // Each file holds one bad value, a good volume and an unknown key. The bad setting falls back
    // to its default, which leaves exactly the values of quietSettings, and its key is the only
    // one reported as reset.
    const Case cases[] = {
        {"an enforcement that names no case", R"({"enforcement":"strict","volume":0.2,"zz":1})", {"enforcement"}},
        {"a limit with two keys",
         R"({"snoozesPerDay":{"count":{"_0":2},"unlimited":{}},"volume":0.2,"zz":1})",
         {"snoozesPerDay"}},
        {"a flag held as text", R"({"nudgesOnAllScreens":"yes","volume":0.2,"zz":1})", {"nudgesOnAllScreens"}},
        {"a duration that is null", R"({"volume":0.2,"workInterval":null,"zz":1})", {"workInterval"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        writeFile(temp / "settings.json", c.bytes);
        Storage storage(temp.path());
        EXPECT_EQ(storage.loadSettings(), quietSettings());
        EXPECT_EQ(storage.resetSettings(), c.reset);
        EXPECT_EQ(readFile(temp / "settings.json"), c.bytes) << "loading writes nothing";
        // Nothing is set aside until a save is about to overwrite the file, so there is no path to
        // tell yet.
        EXPECT_TRUE(storage.keptSettingsCopy().empty());

        storage.save(quietSettings());
        const auto kept = keptCopies(temp.path(), "settings.json");
        ASSERT_EQ(kept.size(), 1u);
        EXPECT_EQ(storage.keptSettingsCopy(), kept[0]);
        EXPECT_EQ(readFile(kept[0]), c.bytes);
        const auto saved = json::parse(readFile(temp / "settings.json"));
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ((*saved)["zz"], 1) << "an unknown key survives the save";
        // The save writes the settings it knows and adds the unknown key, so the 65 top-level
        // entries include zz. Storing one more setting changes this count.
        EXPECT_EQ(saved->size(), 65u);

        // The file is sound now: a new load resets nothing, and saves keep no more copies.
        Storage again(temp.path());
        EXPECT_EQ(again.loadSettings(), quietSettings());
        EXPECT_TRUE(again.resetSettings().empty());
        again.save(PlumiSettings::defaults());
        EXPECT_EQ(keptCopies(temp.path(), "settings.json").size(), 1u);
        EXPECT_EQ((*json::parse(readFile(temp / "settings.json")))["zz"], 1);
    }
}

// A newer version's keys survive this one's saves, also a save without a load.
TEST(StorageSettings, UnknownKeysSurviveASave) {
    for (bool loadFirst : {true, false}) {
        SCOPED_TRACE(loadFirst ? "loaded first" : "saved without a load");
        TempFolder temp;
        const std::string newer = R"({"futureFeature":{"on":true},"volume":0.4})";
        writeFile(temp / "settings.json", newer);
        Storage storage(temp.path());
        if (loadFirst) {
            EXPECT_EQ(storage.loadSettings().volume, 0.4);
        }
        storage.save(quietSettings());
        const std::string saved = readFile(temp / "settings.json");
        const auto document = json::parse(saved);
        ASSERT_TRUE(document.has_value());
        EXPECT_EQ((*document)["futureFeature"], *json::parse(R"({"on":true})"));
        EXPECT_EQ((*document)["volume"], 0.2);
        // Still the one stored form: compact, keys sorted.
        EXPECT_EQ(saved, json::dump(*document));
        // The unknown key takes its sorted place among the known ones, "fo" before "fu", and is
        // not tacked on at the end.
        EXPECT_LT(saved.find("\"focusApps\""), saved.find("\"futureFeature\""));
        EXPECT_FALSE(hasKeptCopy(temp, "settings.json"));
    }
}

TEST(StorageSettings, AFileThatCannotBeReadIsMovedAside) {
    TempFolder temp;
    // A folder under the file's name cannot be read as a file. It has no bytes to copy either, so
    // it has to be moved with all it holds, which the inner folder proves.
    std::filesystem::create_directories(temp / "settings.json/inside");
    Storage storage(temp.path());
    EXPECT_EQ(storage.loadSettings(), PlumiSettings::defaults());
    storage.save(quietSettings());
    const auto kept = keptCopies(temp.path(), "settings.json");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_TRUE(std::filesystem::is_directory(kept[0] / "inside"));
    EXPECT_EQ(storage.loadSettings(), quietSettings());
}

TEST(StorageSettings, NoSaveWhenTheUnreadableFileCannotBeKept) {
    TempFolder temp;
    writeFile(temp / "settings.json", "garbage");
    touch(temp / "settings.json", 1765000000);  // 2025-12-06T05:46:40Z
    // Something in the way of every name the copy could take.
    const std::string base = "settings.json.unreadable-20251206T054640Z";
    std::filesystem::create_directories(temp / base / "full");
    // Numbered names run from -2 to -999. Folders take them because a file cannot be renamed over
    // a folder.
    for (int n = 2; n < 1000; ++n) std::filesystem::create_directory(temp / (base + "-" + std::to_string(n)));
    Storage storage(temp.path());
    storage.save(quietSettings());
    // With no room for a copy the save has to give up, as going on would destroy the only copy of
    // the old bytes.
    EXPECT_EQ(readFile(temp / "settings.json"), "garbage");
}

// A second corruption must not overwrite the copy kept of the first: each
// gets its own name, and only a bounded number stay (the first always).
TEST(StorageSettings, EachCorruptionIsKeptUnderItsOwnName) {
    TempFolder temp;
    const std::size_t most = Storage::mostKeptCopies;
    // Going three rounds past the limit forces copies to be dropped, while the first and the
    // newest have to stay.
    for (std::size_t i = 0; i < most + 3; ++i) {
        writeFile(temp / "settings.json", "broken " + std::to_string(i));
        // Two corruptions within one second share a time stamp.
        touch(temp / "settings.json", 1765000000 + static_cast<long long>(i / 2));
        Storage storage(temp.path());
        EXPECT_EQ(storage.loadSettings(), PlumiSettings::defaults());
        storage.save(quietSettings());
        EXPECT_EQ(storage.loadSettings(), quietSettings());
        const auto contents = keptContents(temp.path(), "settings.json");
        ASSERT_EQ(contents.size(), std::min(i + 1, most)) << i;
        EXPECT_EQ(contents.front(), "broken 0") << "the first copy always stays";
        EXPECT_EQ(contents.back(), "broken " + std::to_string(i));
    }
    const auto kept = keptCopies(temp.path(), "settings.json");
    EXPECT_EQ(kept[0].filename(), "settings.json.unreadable-20251206T054640Z");
    // This name fits a limit of 5: the last round is then i = 7, stamped 7 / 2 = 3 seconds after
    // :40, and -2 marks it as the second copy of that second. Changing the limit changes the name.
    EXPECT_EQ(kept.back().filename(), "settings.json.unreadable-20251206T054643Z-2");
}

TEST(StorageFolder, FarTooLargeFilesAreNotReadAndAreKeptAside) {
    TempFolder temp;
    // Sparse: files that take no room and would take seconds to read.
    for (const char* name : {"settings.json", "plumi.json", "engine.json", "history.jsonl"}) {
        const int fd = ::open((temp / name).c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // The history goes one byte over its own limit to test the exact edge. The others get 200
        // << 20, which is 209,715,200 bytes.
        const off_t size = std::string_view(name) == "history.jsonl" ? Storage::largestHistoryFile + 1 : 200 << 20;
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    }
    Storage storage(temp.path());
    EXPECT_EQ(storage.loadSettings(), PlumiSettings::defaults());
    EXPECT_EQ(storage.loadLife(), PlumiLife::fresh());
    EXPECT_FALSE(storage.loadSnapshot().has_value());
    EXPECT_TRUE(storage.loadHistory().empty());
    // The history is moved aside at once: the next record starts a new file.
    EXPECT_EQ(keptCopies(temp.path(), "history.jsonl").size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(temp / "history.jsonl"));
    storage.save(quietSettings());
    storage.save(sampleLife());
    // Settings and life are set aside only by the save, unlike the history, which the load has
    // already moved.
    EXPECT_EQ(keptCopies(temp.path(), "settings.json").size(), 1u);
    EXPECT_EQ(keptCopies(temp.path(), "plumi.json").size(), 1u);
    EXPECT_EQ(storage.loadSettings(), quietSettings());
    EXPECT_EQ(storage.loadLife(), sampleLife());
}

TEST(StorageFolder, FilesArePrivateToTheUser) {
    TempFolder temp;
    // This file is made readable by others first, so the test covers a save that narrows an
    // existing mode as well as new files.
    writeFile(temp / "settings.json", "{}");
    ::chmod((temp / "settings.json").c_str(), 0644);
    Storage storage(temp.path());
    storage.save(quietSettings());
    storage.save(sampleLife());
    storage.save(sampleSnapshot());
    storage.append(record(idA, "2026-01-05T10:00:00Z", 20));
    for (const char* name : {"settings.json", "plumi.json", "engine.json", "history.jsonl"}) {
        struct stat info {};
        ASSERT_EQ(::stat((temp / name).c_str(), &info), 0) << name;
        // The mask drops the file type bits that st_mode also holds and leaves the permissions:
        // read and write for the owner, nothing for anyone else.
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
}

TEST(StorageFolder, StaleTemporaryFilesOfACrashAreRemoved) {
    TempFolder temp;
    // A leftover is a dot, the name of one of the app's files, another dot and exactly six
    // characters.
    const std::vector<std::string> stale{".settings.json.a1B2c3", ".history.jsonl.XXXXXX", ".overlay.log.zzzzzz",
                                         ".plumi.json.000000", ".engine.json.qwerty"};
    // Near misses: eight characters after the last dot, a real data file, a name that is not the
    // app's, and only three characters.
    const std::vector<std::string> others{".settings.json.toolong1", "settings.json", ".notes.txt.abcdef",
                                          ".plumi.json.abc"};
    for (const auto& name : stale) writeFile(temp / name, "half");
    for (const auto& name : others) writeFile(temp / name, "keep");
    // The ending "folder" has six letters, so the name alone would fit; it stays because it is a
    // directory.
    std::filesystem::create_directory(temp / ".engine.json.folder");
    Storage::removeStaleTemporaries(temp.path());
    for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(temp / name)) << name;
    for (const auto& name : others) EXPECT_TRUE(std::filesystem::exists(temp / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(temp / ".engine.json.folder"));
}

TEST(StorageFolder, LinkedDataFilesAreFoundAndNeverWrittenThrough) {
    TempFolder temp;
    std::filesystem::create_directory(temp / "data");
    writeFile(temp / "elsewhere.jsonl", "theirs\n");
    std::filesystem::create_symlink(temp / "elsewhere.jsonl", temp / "data/history.jsonl");
    // The lock link points at nothing, so a check that followed links would miss it.
    std::filesystem::create_symlink(temp / "nowhere", temp / "data/.lock");
    EXPECT_EQ(Storage::linkedFiles(temp / "data"), (std::vector<std::string>{".lock", "history.jsonl"}));

    Storage storage(temp / "data");
    EXPECT_TRUE(storage.loadHistory().empty());
    storage.append(record(idA, "2026-01-05T10:00:00Z", 20));
    EXPECT_EQ(readFile(temp / "elsewhere.jsonl"), "theirs\n") << "records must not land in the link's target";
    EXPECT_TRUE(std::filesystem::is_symlink(temp / "data/history.jsonl"));
}

TEST(StorageSnapshot, SavesAndLoads) {
    TempFolder temp;
    Storage storage(temp.path());
    EXPECT_FALSE(storage.loadSnapshot().has_value());
    storage.save(sampleSnapshot());
    EXPECT_EQ(Storage(temp.path()).loadSnapshot(), sampleSnapshot());
    const std::string text = readFile(temp / "engine.json");
    EXPECT_EQ(json::dump(*json::parse(text)), text);

    EngineSnapshot broken = sampleSnapshot();
    // Infinity has no JSON form either, so the last good snapshot must survive byte for byte.
    broken.workElapsed = INFINITY;
    storage.save(broken);
    EXPECT_EQ(readFile(temp / "engine.json"), text);
}

TEST(StorageSnapshot, UnreadableFilesGiveNoSnapshot) {
    const std::string good = json::dump(sampleSnapshot().toJson());
    // Breaks one spot in a good snapshot. If the text is not found, find gives npos and replace
    // throws, so a change in the encoding cannot quietly turn a case into a copy of the good file.
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"a date with fractions",
         replaced("\"savedAt\":\"2026-01-05T10:00:00Z\"", "\"savedAt\":\"2026-01-05T10:00:00.250Z\"")},
        {"no stopped", replaced("\"stopped\":false,", "")},
        {"stopped is text", replaced("\"stopped\":false", "\"stopped\":\"no\"")},
        {"truncated", good.substr(0, good.size() / 2)},
        {"not an object", "[]"},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : cases) {
        TempFolder temp;
        writeFile(temp / "engine.json", bytes);
        EXPECT_FALSE(Storage(temp.path()).loadSnapshot().has_value()) << name;
    }
    // The unbroken text loads, which shows that the edited cases above fail through their edits
    // and not through the text they start from.
    TempFolder temp;
    writeFile(temp / "engine.json", good);
    EXPECT_TRUE(Storage(temp.path()).loadSnapshot().has_value());
}

TEST(StorageLife, NewFolderGivesAFreshLifeThenSavesAndLoads) {
    TempFolder temp;
    Storage storage(temp.path());
    const PlumiLife fresh = storage.loadLife();
    EXPECT_EQ(fresh.name, "Plumi");
    EXPECT_TRUE(fresh.days.empty());
    EXPECT_FALSE(fresh.welcomed.has_value());
    EXPECT_FALSE(fresh.greetedDay.has_value());
    EXPECT_FALSE(std::filesystem::exists(temp / "plumi.json"));

    storage.save(sampleLife());
    EXPECT_EQ(Storage(temp.path()).loadLife(), sampleLife());
    EXPECT_FALSE(hasKeptCopy(temp, "plumi.json"));
    const std::string text = readFile(temp / "plumi.json");
    EXPECT_EQ(json::dump(*json::parse(text)), text);
}

// An unreadable mascot file gives a fresh life; the file is kept as
// plumi.json.unreadable before the first save of the life replaces it.
TEST(StorageLife, AnUnreadableFileIsKeptBeforeItIsReplaced) {
    const std::string good = json::dump(sampleLife().toJson());
    const std::pair<const char*, std::string> cases[] = {
        {"truncated", good.substr(0, good.size() - 5)},
        {"no name", "{\"days\":{}}"},
        {"days is a list", "{\"days\":[],\"name\":\"Plumi\"}"},
        {"not JSON", "Mochi"},
        {"empty", ""},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        TempFolder temp;
        writeFile(temp / "plumi.json", bytes);
        Storage storage(temp.path());
        EXPECT_EQ(storage.loadLife(), PlumiLife::fresh());
        EXPECT_EQ(readFile(temp / "plumi.json"), bytes);
        EXPECT_FALSE(hasKeptCopy(temp, "plumi.json"));  // reading alone changes nothing

        PlumiLife life = storage.loadLife();
        // The fresh life is changed before it is saved, so the load at the end cannot pass by
        // falling back to a fresh one.
        life.welcomed = true;
        storage.save(life);
        EXPECT_EQ(keptContents(temp.path(), "plumi.json"), std::vector<std::string>{bytes});
        EXPECT_EQ(storage.loadLife(), life);
    }
}

// A hand-edited name of any length (20,000 characters hung the views) is cut
// to one a view lays out at once, never inside a character.
TEST(StorageLife, AVeryLongNameIsCutOnLoad) {
    TempFolder temp;
    PlumiLife life = sampleLife();
    life.name = std::string(20000, 'x');
    writeFile(temp / "plumi.json", json::dump(life.toJson()));
    EXPECT_EQ(Storage(temp.path()).loadLife().name, std::string(PlumiLife::longestName, 'x'));

    std::string accented;
    // This letter takes two bytes in UTF-8, so 50 of them are 100 bytes. The limit counts
    // characters: a cut after longestName bytes would keep about half as many and could split one
    // in two. The test needs longestName to be at most 50.
    for (int i = 0; i < 50; ++i) accented += "\u00e9";
    life.name = accented;
    writeFile(temp / "plumi.json", json::dump(life.toJson()));
    std::string expected;
    for (std::size_t i = 0; i < PlumiLife::longestName; ++i) expected += "\u00e9";
    EXPECT_EQ(Storage(temp.path()).loadLife().name, expected);
}
