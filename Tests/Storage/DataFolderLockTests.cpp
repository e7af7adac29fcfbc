#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "FileHelpers.hpp"
#include "PlumiCore/Storage/DataFolderLock.hpp"
#include "Support/Needs.hpp"
#include "Support/TempFolder.hpp"

using testsupport::TempFolder;

using namespace plumi;
using Status = DataFolderLock::Status;

TEST(DataFolderLock, FirstLaunchCreatesFolderAndEmptyLockFile) {
    TempFolder temp;
    const auto folder = temp / "a/b/Tamboro";
    auto attempt = DataFolderLock::acquire(folder);
    ASSERT_EQ(attempt.status, Status::acquired) << attempt.reason;
    ASSERT_TRUE(attempt.lock.has_value());
    struct stat info {};
    ASSERT_EQ(::stat((folder / ".lock").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 0);
    // Private to the user, like the folder the lock made.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST(DataFolderLock, RefusesALinkedLockFileWithoutCreatingItsTarget) {
    TempFolder temp;
    const auto target = temp / "elsewhere";
    std::filesystem::create_directory(temp / "data");
    std::filesystem::create_symlink(target, temp / "data/.lock");  // dangling
    auto attempt = DataFolderLock::acquire(temp / "data");
    EXPECT_EQ(attempt.status, Status::failed);
    EXPECT_NE(attempt.reason.find("symbolic link"), std::string::npos) << attempt.reason;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(target)));
}

TEST(DataFolderLock, OneHolderPerFolder) {
    TempFolder temp;
    auto first = DataFolderLock::acquire(temp.path());
    ASSERT_EQ(first.status, Status::acquired);

    auto second = DataFolderLock::acquire(temp.path());
    EXPECT_EQ(second.status, Status::heldByAnotherCopy);
    EXPECT_FALSE(second.lock.has_value());

    // Another folder is another lock.
    auto elsewhere = DataFolderLock::acquire(temp / "other");
    EXPECT_EQ(elsewhere.status, Status::acquired);

    // A moved lock still holds; dropping it frees the folder.
    auto moved = std::move(*first.lock);
    first.lock.reset();
    EXPECT_EQ(DataFolderLock::acquire(temp.path()).status, Status::heldByAnotherCopy);
    { auto gone = std::move(moved); }
    EXPECT_EQ(DataFolderLock::acquire(temp.path()).status, Status::acquired);
}

TEST(DataFolderLock, ClosedOnExec) {
    TempFolder temp;
    auto attempt = DataFolderLock::acquire(temp.path());
    ASSERT_EQ(attempt.status, Status::acquired);
    const int flags = ::fcntl(attempt.lock->descriptor(), F_GETFD);
    ASSERT_GE(flags, 0);
    EXPECT_TRUE(flags & FD_CLOEXEC);
}

// Another process takes the lock, then ends (quits or is killed): the lock
// is refused while it runs and granted after, with the .lock file still there.
TEST(DataFolderLock, HeldByAnotherProcessUntilItEnds) {
    enum class End { exits, killed };
    for (const End end : {End::exits, End::killed}) {
        TempFolder temp;
        int ready[2], release[2];
        ASSERT_EQ(::pipe(ready), 0);
        ASSERT_EQ(::pipe(release), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            ::close(release[1]);
            auto attempt = DataFolderLock::acquire(temp.path());
            const char answer = attempt.status == Status::acquired ? 'y' : 'n';
            if (::write(ready[1], &answer, 1) != 1) ::_exit(2);
            char ignored;
            while (::read(release[0], &ignored, 1) < 0 && errno == EINTR) {
            }
            ::_exit(0);  // no destructors: the system drops the lock
        }
        ::close(ready[1]);
        ::close(release[0]);
        char answer = 0;
        ASSERT_EQ(::read(ready[0], &answer, 1), 1);
        ASSERT_EQ(answer, 'y');

        auto refused = DataFolderLock::acquire(temp.path());
        EXPECT_EQ(refused.status, Status::heldByAnotherCopy);

        if (end == End::killed) {
            ::kill(child, SIGKILL);
        } else {
            const char go = 'x';
            ASSERT_EQ(::write(release[1], &go, 1), 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ::close(ready[0]);
        ::close(release[1]);

        EXPECT_TRUE(std::filesystem::exists(temp / ".lock"));
        EXPECT_EQ(DataFolderLock::acquire(temp.path()).status, Status::acquired);
    }
}

// When the lock file cannot be opened the caller is told so, with a reason,
// instead of getting a lock that guards nothing. These set-ups refuse the
// open even for root.
TEST(DataFolderLock, UnopenableLockFileFails) {
    struct Case {
        const char* name;
        std::function<std::filesystem::path(const TempFolder&)> prepare;
    };
    const Case cases[] = {
        {"a folder named .lock",
         [](const TempFolder& t) {
             std::filesystem::create_directory(t / ".lock");
             return t.path();
         }},
        {"the data folder is a file",
         [](const TempFolder& t) {
             writeFile(t / "plain", "x");
             return t / "plain";
         }},
        {"a parent is a file",
         [](const TempFolder& t) {
             writeFile(t / "plain", "x");
             return t / "plain/Tamboro";
         }},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        const auto folder = c.prepare(temp);
        auto attempt = DataFolderLock::acquire(folder);
        EXPECT_EQ(attempt.status, Status::failed) << c.name;
        EXPECT_FALSE(attempt.lock.has_value()) << c.name;
        EXPECT_NE(attempt.reason.find(".lock"), std::string::npos) << c.name << ": " << attempt.reason;
    }
}

// A data folder on a read-only file system says so, not what the checks
// made after the failed open happened to find; a missing one names the
// folder it could not make. The mount is a read-only one in a mount
// namespace of a child's own, the one set-up that refuses root as it
// refuses everyone.
TEST(DataFolderLock, AReadOnlyFolderGivesTheRealReason) {
    TempFolder temp;
    const auto mount = temp / "Tamboro";
    std::filesystem::create_directory(mount);
    struct Case {
        std::filesystem::path folder;
        std::string reason;
    };
    const Case cases[] = {
        {mount, "cannot open " + (mount / ".lock").string() + ": Read-only file system"},
        {mount / "data/Tamboro", "cannot create " + (mount / "data/Tamboro").string() + ": Read-only file system"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            const bool own = ::unshare(CLONE_NEWNS) == 0 || ::unshare(CLONE_NEWUSER | CLONE_NEWNS) == 0;
            if (!own || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tamboro-test", mount.c_str(), "tmpfs", MS_RDONLY, nullptr) != 0)
                ::_exit(77);
            const std::string reason = DataFolderLock::acquire(c.folder).reason;
            const bool written = ::write(report[1], reason.data(), reason.size()) == ssize_t(reason.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(report[1]);
        std::string reason;
        char buffer[256];
        for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;) reason.append(buffer, std::size_t(n));
        ::close(report[0]);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        TESTS_NEED(WEXITSTATUS(status) != 77, "a mount namespace of its own (unshare, as root or in a user namespace)");
        EXPECT_EQ(WEXITSTATUS(status), 0);
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(DataFolderLock, NotificationName) {
    EXPECT_EQ(DataFolderLock::anotherCopyStarted, "com.velunor.tamboro.anotherCopyStarted");
}
