// The command line's unknown options, and a start that neither hangs nor follows a
// link nor reads a file far larger than any real one.

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "ShellTesting.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "PlumiCore/Storage/DataFolderLock.hpp"

using namespace shelltest;

namespace {

Child launchEntry(const std::vector<std::string>& options, const std::filesystem::path& dataFolder) {
    std::vector<std::string> arguments{TAMBORO_EXECUTABLE};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return Child(arguments, environmentWith({{"PLUMI_DATA_DIR", dataFolder.string()}}));
}

std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

// "--help" and "--version" are no options of Tamboro's: refused before the
// folder is touched. A word with a single dash is no option and is ignored:
// the start goes on to the folder, here held by this test as a running copy.
TEST(EntryReliability, HelpAndVersionAreUnknownAndSingleDashesAreIgnored) {
    TemporaryFolder root;
    const auto folder = root.path() / "data";
    for (const char* option : {"--help", "--version"}) {
        Child child = launchEntry({option}, folder);
        EXPECT_EQ(child.wait(), std::optional<int>(64)) << option;
        EXPECT_EQ(child.out(), "");
        EXPECT_EQ(child.err(), std::string("Unknown option ") + option + ", so Tamboro isn't starting.\n");
    }
    EXPECT_FALSE(std::filesystem::exists(folder));

    auto held = plumi::DataFolderLock::acquire(folder);
    ASSERT_EQ(held.status, plumi::DataFolderLock::Status::acquired);
    for (const char* option : {"-h", "-x"}) {
        std::vector<std::string> arguments{TAMBORO_EXECUTABLE, option};
        Child child(arguments, environmentWith({{"PLUMI_DATA_DIR", folder.string()},
                                                {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                                                {"XDG_RUNTIME_DIR", root.path().string()},
                                                {"DISPLAY", std::nullopt}}));
        EXPECT_EQ(child.wait(), std::optional<int>(0)) << option;
        EXPECT_EQ(child.out(), "Tamboro is already running on " + folder.string() +
                                   ". Set PLUMI_DATA_DIR to another folder to run a second copy.\n");
        EXPECT_EQ(child.err(), "");
    }
}

TEST(EntryReliability, ALinkedDataFileIsRefusedWithAClearMessage) {
    TemporaryFolder root;
    const auto folder = root.path() / "data";
    std::filesystem::create_directories(folder);
    std::ofstream(root.path() / "elsewhere.jsonl") << "theirs\n";
    std::filesystem::create_symlink(root.path() / "elsewhere.jsonl", folder / "history.jsonl");
    Child child = launchEntry({}, folder);
    EXPECT_EQ(child.wait(), std::optional<int>(73));
    EXPECT_EQ(
        child.err(),
        "Tamboro can't use the data folder " + folder.string() +
            " (history.jsonl is a symbolic link, and Tamboro keeps only plain files there), so it isn't starting.\n");
    EXPECT_EQ(readText(root.path() / "elsewhere.jsonl"), "theirs\n");
    EXPECT_FALSE(std::filesystem::exists(folder / ".lock"));
}

// Data files of 200 MB are not read (they are kept aside as unreadable), so
// the start is quick and a quit signal right after it is answered at once;
// a crashed write's temporary file is cleared when the folder is taken.
TEST(EntryReliability, HugeFilesAndStaleTemporariesDoNotSlowTheStart) {
    SHELL_NEEDS_DISPLAY();
    SHELL_NEEDS_BUS();
    TemporaryFolder root;
    for (const char* name : {"settings.json", "history.jsonl"}) {
        const int fd = ::open((root.path() / name).c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // Sparse: no room taken. A history is read in parts, so only one
        // past its largest size is set aside unread.
        const off_t size = std::string_view(name) == "history.jsonl" ? off_t(plumi::Storage::largestHistoryFile) + 1
                                                                     : off_t{200} << 20;
        ASSERT_EQ(::ftruncate(fd, size), 0);
        ::close(fd);
    }
    std::ofstream(root.path() / ".plumi.json.Ab12Cd") << "half a file";

    Child app = launchEntry({}, root.path());
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(waitForFile(root.path() / "plumi.json", 20)) << app.err();
    EXPECT_FALSE(std::filesystem::exists(root.path() / ".plumi.json.Ab12Cd"));
    app.signal(SIGTERM);
    EXPECT_EQ(app.wait(10), std::optional<int>(0)) << app.err();

    // The history was set aside at once; the settings stay until the next save.
    bool keptHistory = false;
    for (const auto& entry : std::filesystem::directory_iterator(root.path()))
        keptHistory |= entry.path().filename().string().rfind("history.jsonl.unreadable-", 0) == 0;
    EXPECT_TRUE(keptHistory);
    EXPECT_FALSE(std::filesystem::exists(root.path() / "history.jsonl"));
}
