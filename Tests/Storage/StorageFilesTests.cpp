#include <gtest/gtest.h>

#include <cmath>

#include "FileHelpers.hpp"
#include "SampleValues.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Support/TempFolder.hpp"

using testsupport::TempFolder;

using namespace plumi;

namespace {

PlumiSettings quietSettings() {
    PlumiSettings s = PlumiSettings::defaults();
    s.volume = 0.2;
    return s;
}

std::string keptCopy(const TempFolder& t, const char* name) { return readFile(t / (std::string(name) + ".unreadable")); }
bool hasKeptCopy(const TempFolder& t, const char* name) {
    return std::filesystem::exists(std::filesystem::symlink_status(t / (std::string(name) + ".unreadable")));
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
    broken.volume = std::nan("");
    storage.save(broken);
    EXPECT_EQ(readFile(temp / "settings.json"), before);
}

// A settings file that cannot be read at all gives the defaults, and is kept
// as settings.json.unreadable before the first save replaces it.
TEST(StorageSettings, AnUnreadableFileIsKeptBeforeItIsReplaced) {
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"not JSON", "{\"volume\": 0.2,"},
        {"empty", ""},
        {"an array", "[1,2,3]"},
        {"a string", "\"volume\""},
        {"binary", std::string("\x00\xFF\xFE{", 4)},
        // JSON objects that still give no settings of their own: one value of
        // the wrong form costs the whole record.
        {"an enforcement that names no case", "{\"volume\":0.2,\"enforcement\":\"strict\"}"},
        {"a limit with two keys", "{\"focusApps\":[\"code\"],\"snoozesPerDay\":{\"count\":{\"_0\":2},\"unlimited\":{}}}"},
        {"a duration held as text", "{\"workInterval\":\"1200\"}"},
    };
    for (const auto& c : cases) {
        for (bool loadFirst : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (loadFirst ? ", loaded first" : ", saved without a load"));
            TempFolder temp;
            writeFile(temp / "settings.json", c.bytes);
            writeFile(temp / "settings.json.unreadable", "an older copy");
            Storage storage(temp.path());
            if (loadFirst) {
                EXPECT_EQ(storage.loadSettings(), PlumiSettings::defaults());
                EXPECT_EQ(readFile(temp / "settings.json"), c.bytes);
            }
            storage.save(quietSettings());
            EXPECT_EQ(keptCopy(temp, "settings.json"), c.bytes);
            EXPECT_EQ(storage.loadSettings(), quietSettings());

            // Once the file is ours again, later saves keep no copy.
            storage.save(PlumiSettings::defaults());
            EXPECT_EQ(keptCopy(temp, "settings.json"), c.bytes);
        }
    }
}

TEST(StorageSettings, AFileThatCannotBeReadIsMovedAside) {
    TempFolder temp;
    std::filesystem::create_directories(temp / "settings.json/inside");
    Storage storage(temp.path());
    EXPECT_EQ(storage.loadSettings(), PlumiSettings::defaults());
    storage.save(quietSettings());
    EXPECT_TRUE(std::filesystem::is_directory(temp / "settings.json.unreadable/inside"));
    EXPECT_EQ(storage.loadSettings(), quietSettings());
}

TEST(StorageSettings, NoSaveWhenTheUnreadableFileCannotBeKept) {
    TempFolder temp;
    writeFile(temp / "settings.json", "garbage");
    // Something in the way of the copy that a rename cannot replace.
    std::filesystem::create_directories(temp / "settings.json.unreadable/full");
    Storage storage(temp.path());
    storage.save(quietSettings());
    EXPECT_EQ(readFile(temp / "settings.json"), "garbage");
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
    broken.workElapsed = INFINITY;
    storage.save(broken);
    EXPECT_EQ(readFile(temp / "engine.json"), text);
}

TEST(StorageSnapshot, UnreadableFilesGiveNoSnapshot) {
    const std::string good = json::dump(sampleSnapshot().toJson());
    const auto replaced = [&](const std::string& from, const std::string& to) {
        std::string s = good;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    const std::pair<const char*, std::string> cases[] = {
        {"a date with fractions", replaced("\"savedAt\":\"2026-01-05T10:00:00Z\"", "\"savedAt\":\"2026-01-05T10:00:00.250Z\"")},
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
        life.welcomed = true;
        storage.save(life);
        EXPECT_EQ(keptCopy(temp, "plumi.json"), bytes);
        EXPECT_EQ(storage.loadLife(), life);
    }
}
