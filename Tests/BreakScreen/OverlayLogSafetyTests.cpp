// overlay.log is opened like the data files: whatever stands in its place,
// writing the log never blocks the break screen and never writes elsewhere.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <thread>

#include "../Storage/FileHelpers.hpp"
#include "Support/TempFolder.hpp"
#include "Tamboro/UI/BreakScreen/OverlayLog.hpp"

using namespace plumi;

namespace {

// Runs the write on a helper thread: a hang shows as a missed deadline, not
// as a test run that never ends.
std::optional<bool> writeWithin(const std::filesystem::path& folder, double seconds) {
    auto result = std::make_shared<std::promise<bool>>();
    std::future<bool> done = result->get_future();
    // Detached: a thread stuck in the write is left behind, the test has failed already.
    std::thread([folder, result] { result->set_value(OverlayLog::write(folder, Time{0}, {"x"})); }).detach();
    if (done.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready) return std::nullopt;
    return done.get();
}

}  // namespace

TEST(OverlayLogSafety, AFifoInItsPlaceNeitherHangsNorStays) {
    testsupport::TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "overlay.log").c_str(), 0600), 0);
    const auto wrote = writeWithin(folder.path(), 5);
    ASSERT_TRUE(wrote.has_value()) << "writing the log blocked on a FIFO";
    EXPECT_TRUE(*wrote);
    struct stat info {};
    ASSERT_EQ(::lstat((folder / "overlay.log").c_str(), &info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(readFile(folder / "overlay.log"), "2001-01-01T00:00:00Z x\n");
}

TEST(OverlayLogSafety, ALinkInItsPlaceIsReplacedNotFollowed) {
    testsupport::TempFolder folder;
    writeFile(folder / "target", "someone else's file\n");
    std::filesystem::create_symlink(folder / "target", folder / "overlay.log");
    ASSERT_EQ(writeWithin(folder.path(), 5), std::optional<bool>(true));
    EXPECT_EQ(readFile(folder / "target"), "someone else's file\n");
    EXPECT_FALSE(std::filesystem::is_symlink(folder / "overlay.log"));
    EXPECT_EQ(readFile(folder / "overlay.log"), "2001-01-01T00:00:00Z x\n");
}

TEST(OverlayLogSafety, AHugeLogIsNotReadButStartedAfresh) {
    testsupport::TempFolder folder;
    {
        std::ofstream out(folder / "overlay.log");
        out << std::string(OverlayLog::largestLog + 1, 'y');
    }
    ASSERT_EQ(writeWithin(folder.path(), 5), std::optional<bool>(true));
    EXPECT_EQ(readFile(folder / "overlay.log"), "2001-01-01T00:00:00Z x\n");
}
