#include <gtest/gtest.h>

#include <cmath>

#include "FileHelpers.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "TempFolder.hpp"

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
    TempFolder temp;
    writeFile(temp / "settings.json", "{\"volume\":0.2,\"unknownKey\":1}");
    Storage storage(temp.path());
    EXPECT_EQ(storage.loadSettings(), quietSettings());
    EXPECT_EQ(readFile(temp / "settings.json"), "{\"volume\":0.2,\"unknownKey\":1}");
    storage.save(quietSettings());
    EXPECT_FALSE(hasKeptCopy(temp, "settings.json"));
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
