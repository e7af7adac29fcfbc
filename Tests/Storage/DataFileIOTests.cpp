/*
 * These tests run the read, append, replace and create calls of fileio against real files in a
 * temporary folder. They check both the returned status and what is on disk afterwards, since a
 * call that reports failure must also leave the old bytes and the folder's entries as they were.
 * One test forks a child so that a file-size limit applies to the child alone.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileHelpers.hpp"
#include "PlumiCore/Storage/DataFileIO.hpp"
#include "Support/TempFolder.hpp"

using testsupport::TempFolder;

using namespace plumi;
using namespace plumi::fileio;

namespace {

// Sorted because directory_iterator gives no fixed order. Comparing the whole list with the
// expected names also exposes a leftover temporary file, whatever it is called.
std::vector<std::string> entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(DataFileIO, ReadsOnlyRegularFiles) {
    TempFolder temp;
    writeFile(temp / "file", "abc\n");
    std::filesystem::create_directory(temp / "folder");
    // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here.
    ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0600), 0);  // must not hang
    writeFile(temp / "plain", "x");

    std::filesystem::create_symlink(temp / "file", temp / "link");
    // One byte over the limit of 100 passed to readWholeFile below.
    writeFile(temp / "large", std::string(101, 'x'));

    struct Case {
        const char* name;
        ReadStatus status;
        const char* bytes;
    };
    // A path that goes through a plain file counts as missing, not failed, just like an absent
    // name. Every status other than ok comes with empty bytes, so a file that is too large yields
    // no partial content.
    const Case cases[] = {
        {"file", ReadStatus::ok, "abc\n"},        {"absent", ReadStatus::missing, ""},
        {"plain/below", ReadStatus::missing, ""}, {"folder", ReadStatus::failed, ""},
        {"fifo", ReadStatus::failed, ""},         {"link", ReadStatus::failed, ""},  // never followed
        {"large", ReadStatus::tooLarge, ""},
    };
    for (const auto& c : cases) {
        const auto r = readWholeFile(temp / c.name, 100);
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.bytes, c.bytes) << c.name;
    }
}

TEST(DataFileIO, AppendNeverFollowsALink) {
    TempFolder temp;
    writeFile(temp / "target", "mine\n");
    std::filesystem::create_symlink(temp / "target", temp / "h");
    EXPECT_EQ(appendLine(temp / "h", "new\n"), AppendResult::failed);
    EXPECT_EQ(readFile(temp / "target"), "mine\n");
}

// A full disk (here a file-size limit, which fails writes the same way part
// way through) must not leave a fragment of the line behind.
TEST(DataFileIO, AFailedAppendLeavesNoFragment) {
    TempFolder temp;
    const std::string before = "{\"a\":1}\n";
    const std::string line = std::string(200, 'x') + "\n";
    // The line is 201 bytes long, so these let none, one or 150 of its bytes fit before the write
    // fails.
    for (std::size_t room : {std::size_t{0}, std::size_t{1}, std::size_t{150}}) {
        SCOPED_TRACE(room);
        writeFile(temp / "h", before);
        // A resource limit covers the whole process, so it is set in a child. The parent can then
        // still append to the same file without it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            // The limit is on the file's total size, not on what is added: with 8 bytes already
            // there and room for 150, it is 158. SIGXFSZ has to be ignored first, as by default it
            // ends the process instead of letting the write return an error.
            const rlimit limit{before.size() + room, before.size() + room};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            // The exit code is the child's only report. _exit skips destructors and the rest of
            // the test run, which belong to the parent.
            _exit(appendLine(temp / "h", line) == AppendResult::failed ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // WEXITSTATUS means something only after a normal exit, so a child ended by a signal stops
        // the test here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "the append must report its failure";
        EXPECT_EQ(readFile(temp / "h"), before);
        // With room again the next line lands whole, right after the old one.
        EXPECT_EQ(appendLine(temp / "h", line), AppendResult::appended);
        EXPECT_EQ(readFile(temp / "h"), before + line);
    }
}

TEST(DataFileIO, AtomicWriteReplacesWholeAndLeavesNoTemporaryFile) {
    TempFolder temp;
    EXPECT_TRUE(writeAtomically(temp / "a.json", "first"));
    EXPECT_TRUE(writeAtomically(temp / "a.json", "second"));
    EXPECT_EQ(readFile(temp / "a.json"), "second");
    EXPECT_EQ(entries(temp.path()), std::vector<std::string>{"a.json"});

    // A folder in the way: the write fails and nothing is left behind.
    std::filesystem::create_directories(temp / "b.json/inside");
    EXPECT_FALSE(writeAtomically(temp / "b.json", "x"));
    EXPECT_TRUE(std::filesystem::is_directory(temp / "b.json/inside"));
    EXPECT_EQ(entries(temp.path()), (std::vector<std::string>{"a.json", "b.json"}));

    // The parent folder must already exist.
    EXPECT_FALSE(writeAtomically(temp / "missing/c.json", "x"));
}

TEST(DataFileIO, CreateNeverReplacesWhatStandsThere) {
    TempFolder temp;
    writeFile(temp / "file", "old\n");
    // The link's target doesn't exist, so a check that follows links would call the name free. The
    // link itself must count as taken.
    std::filesystem::create_symlink(temp / "nowhere", temp / "dangling");
    std::filesystem::create_directory(temp / "folder");

    EXPECT_EQ(createAtomically(temp / "new", "line\n"), CreateResult::created);
    EXPECT_EQ(readFile(temp / "new"), "line\n");
    EXPECT_EQ(createAtomically(temp / "file", "line\n"), CreateResult::exists);
    EXPECT_EQ(readFile(temp / "file"), "old\n");
    EXPECT_EQ(createAtomically(temp / "dangling", "line\n"), CreateResult::exists);
    EXPECT_TRUE(std::filesystem::is_symlink(temp / "dangling"));
    EXPECT_EQ(createAtomically(temp / "folder", "line\n"), CreateResult::exists);
    EXPECT_EQ(entries(temp.path()), (std::vector<std::string>{"dangling", "file", "folder", "new"}));
}

TEST(DataFileIO, AppendStartsOnAFreshLine) {
    struct Case {
        const char* before;
        const char* after;
    };
    // A newline goes in first only when the file is non-empty and doesn't end in one. The torn
    // line thus stays a line of its own and cannot spoil the new one.
    const Case cases[] = {
        {"", "new\n"},
        {"a\n", "a\nnew\n"},
        {"a\n{\"torn", "a\n{\"torn\nnew\n"},
        {"\n\n", "\n\nnew\n"},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        writeFile(temp / "h", c.before);
        EXPECT_EQ(appendLine(temp / "h", "new\n"), AppendResult::appended);
        EXPECT_EQ(readFile(temp / "h"), c.after) << c.before;
    }
    TempFolder temp;
    // Appending does not create the file.
    EXPECT_EQ(appendLine(temp / "absent", "new\n"), AppendResult::missing);
    EXPECT_FALSE(std::filesystem::exists(temp / "absent"));
    std::filesystem::create_directory(temp / "folder");
    EXPECT_EQ(appendLine(temp / "folder", "new\n"), AppendResult::failed);
}
