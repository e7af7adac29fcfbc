/*
 * Checks which folder the storage picks for its data and how it creates it. The first test hands
 * in a lookup function and a working folder, so its result does not depend on the machine. The
 * second calls without arguments and therefore changes this process's own variables, putting them
 * back at the end. The last builds a storage in a temporary folder and looks at the modes on disk.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <map>

#include "PlumiCore/Storage/Storage.hpp"
#include "Support/TempFolder.hpp"

using testsupport::TempFolder;

using namespace plumi;

TEST(DefaultDirectory, FollowsTheEnvironment) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        const char* expected;
    };
    // An empty variable counts as unset. PLUMI_DATA_DIR is taken as the folder itself, while
    // XDG_DATA_HOME and HOME get a suffix. A relative PLUMI_DATA_DIR is joined to the working
    // folder and normalised: "scratch/./a/../b" drops "." and "a/..", giving
    // "/work/here/scratch/b".
    const Case cases[] = {
        {"nothing set but HOME", {{"HOME", "/home/ana"}}, "/home/ana/.local/share/Tamboro"},
        {"PLUMI_DATA_DIR empty", {{"HOME", "/home/ana"}, {"PLUMI_DATA_DIR", ""}}, "/home/ana/.local/share/Tamboro"},
        {"PLUMI_DATA_DIR set", {{"HOME", "/home/ana"}, {"PLUMI_DATA_DIR", "/srv/second"}}, "/srv/second"},
        {"PLUMI_DATA_DIR with a trailing slash", {{"PLUMI_DATA_DIR", "/srv/second/"}}, "/srv/second"},
        {"PLUMI_DATA_DIR relative, with dot segments",
         {{"PLUMI_DATA_DIR", "scratch/./a/../b"}},
         "/work/here/scratch/b"},
        {"PLUMI_DATA_DIR wins over XDG_DATA_HOME",
         {{"PLUMI_DATA_DIR", "/srv/second"}, {"XDG_DATA_HOME", "/xdg"}},
         "/srv/second"},
        {"XDG_DATA_HOME set", {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/xdg/data"}}, "/xdg/data/Tamboro"},
        {"XDG_DATA_HOME empty", {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", ""}}, "/home/ana/.local/share/Tamboro"},
        {"XDG_DATA_HOME relative is ignored",
         {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "data"}},
         "/home/ana/.local/share/Tamboro"},
        // Never "/": the entry refuses to start without a home.
        {"no HOME at all", {}, ""},
        {"an empty HOME", {{"HOME", ""}}, ""},
    };
    for (const auto& c : cases) {
        // Keeps a missing name (nullopt) apart from one set to an empty string, so both can be
        // tested.
        const auto lookup = [&](const std::string& name) -> std::optional<std::string> {
            auto it = c.environment.find(name);
            if (it == c.environment.end()) return std::nullopt;
            return it->second;
        };
        EXPECT_EQ(Storage::defaultDirectory(lookup, "/work/here").string(), c.expected) << c.name;
    }
}

TEST(DefaultDirectory, ReadsThisProcessEnvironment) {
    const char* saved = std::getenv("PLUMI_DATA_DIR");
    // Copied before the first setenv, which may invalidate the pointer getenv returned.
    const std::optional<std::string> before = saved ? std::optional<std::string>(saved) : std::nullopt;

    ::setenv("PLUMI_DATA_DIR", "/srv/tamboro-test", 1);
    EXPECT_EQ(Storage::defaultDirectory().string(), "/srv/tamboro-test");
    ::setenv("PLUMI_DATA_DIR", "", 1);
    // The base now comes from the environment of whoever runs the test, so only the last component
    // and absoluteness can be checked.
    const auto fallback = Storage::defaultDirectory();
    EXPECT_EQ(fallback.filename(), "Tamboro");
    EXPECT_TRUE(fallback.is_absolute());

    // An empty HOME is looked up in the user database.
    const char* savedHome = std::getenv("HOME");
    const std::optional<std::string> home = savedHome ? std::optional<std::string>(savedHome) : std::nullopt;
    ::setenv("HOME", "", 1);
    const auto withoutHome = Storage::defaultDirectory();
    EXPECT_NE(withoutHome.string(), "/.local/share/Tamboro");
    EXPECT_EQ(withoutHome.filename(), "Tamboro");
    EXPECT_TRUE(withoutHome.is_absolute());
    if (home) ::setenv("HOME", home->c_str(), 1);
    else ::unsetenv("HOME");

    // A variable that was absent is removed rather than left empty, so later tests in this process
    // see what they started with.
    if (before) ::setenv("PLUMI_DATA_DIR", before->c_str(), 1);
    else ::unsetenv("PLUMI_DATA_DIR");
}

TEST(DefaultDirectory, StorageCreatesItsFolder) {
    TempFolder temp;
    // The mode is set explicitly because the umask would otherwise decide it, and 0755 must differ
    // from the 0700 expected of new folders.
    std::filesystem::create_directory(temp / "x");
    ::chmod((temp / "x").c_str(), 0755);
    Storage storage(temp / "x/y/Tamboro");
    EXPECT_TRUE(std::filesystem::is_directory(temp / "x/y/Tamboro"));
    // Every folder it makes is private; one that was there keeps its mode.
    const auto mode = [](const std::filesystem::path& p) {
        struct stat info {};
        ::stat(p.c_str(), &info);
        // Drops the file type bits, leaving the permissions.
        return info.st_mode & 0777;
    };
    EXPECT_EQ(mode(temp / "x/y"), 0700u);
    EXPECT_EQ(mode(temp / "x/y/Tamboro"), 0700u);
    EXPECT_EQ(mode(temp / "x"), 0755u);
    EXPECT_EQ(storage.directory(), temp / "x/y/Tamboro");
    EXPECT_FALSE(storage.hasSavedSettings());
    EXPECT_TRUE(storage.loadHistory().empty());
}
