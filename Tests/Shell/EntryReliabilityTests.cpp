// The command line that helps, and a start that neither hangs nor follows a
// link nor reads a file far larger than any real one.

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "ShellTesting.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/Tools/LaunchDecision.hpp"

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

TEST(EntryReliability, HelpAndVersionAnswerAndTouchNothing) {
    TemporaryFolder root;
    const auto folder = root.path() / "data";
    struct Case {
        std::vector<std::string> options;
        std::string out;
    };
    const Case cases[] = {
        {{"--help"}, plumi::usageText()},
        {{"--open-settings", "--help"}, plumi::usageText()},
        {{"--version"}, std::string("Tamboro ") + plumi::appVersion + "\n"},
    };
    for (const Case& c : cases) {
        Child child = launchEntry(c.options, folder);
        EXPECT_EQ(child.wait(), std::optional<int>(0)) << c.options[0];
        EXPECT_EQ(child.out(), c.out);
        EXPECT_EQ(child.err(), "");
    }
    EXPECT_FALSE(std::filesystem::exists(folder));

    Child dash = launchEntry({"-h"}, folder);
    EXPECT_EQ(dash.wait(), std::optional<int>(64));
    EXPECT_EQ(dash.err(), "Unknown option -h, so Tamboro isn't starting.\n");
    EXPECT_FALSE(std::filesystem::exists(folder));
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
