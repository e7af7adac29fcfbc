// Saves on a full disk: the user is told once per cause, every later save
// tries again, and the files are written once there is room.

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>

#include "Support/FakesWorld.hpp"
#include "Support/Needs.hpp"

using namespace plumi;
using fakes::World;

namespace {

constexpr const char* notSaving = "Breaks aren't being saved";

// A small tmpfs over a folder, and a file that can fill it up.
class SmallDisk {
public:
    explicit SmallDisk(const std::filesystem::path& folder) : folder_(folder) {
        mounted_ = ::mount("tamboro-test", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k,mode=0700") == 0;
    }
    ~SmallDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return mounted_; }

    // Writes until the disk refuses: true when it is full.
    bool fill() const {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        const std::string block(4096, 'x');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const bool full = errno == ENOSPC;
        ::close(fd);
        return full;
    }
    void makeRoom() const { std::filesystem::remove(filler()); }

private:
    std::filesystem::path filler() const { return folder_ / "filler"; }

    std::filesystem::path folder_;
    bool mounted_ = false;
};

std::size_t countTitled(const World& w, const std::string& title) {
    return static_cast<std::size_t>(
        std::count_if(w.toasts.shown.begin(), w.toasts.shown.end(), [&](const Toast& t) { return t.title == title; }));
}

}  // namespace

TEST(AppModelSaving, AFullDiskIsToldOnceAndTheNextSaveAfterwardsWritesTheFiles) {
    World w;
    SmallDisk disk(w.folder.path());
    TESTS_NEED(disk.mounted(), "a small tmpfs to fill (mounting needs root)");
    AppModel& m = w.startWelcomed();
    ASSERT_TRUE(disk.fill());

    // A break is taken and recorded while nothing can be written.
    ASSERT_TRUE(w.tickUntil([&] { return m.history().size() > 0; }, 200));
    w.ticks(60);
    EXPECT_EQ(countTitled(w, notSaving), 1u);
    const auto told = std::find_if(w.toasts.shown.begin(), w.toasts.shown.end(),
                                   [](const Toast& t) { return t.title == notSaving; });
    ASSERT_NE(told, w.toasts.shown.end());
    EXPECT_EQ(told->subtitle, "Can't write to the data folder: no space left on the device. I'll keep trying.");
    EXPECT_TRUE(w.storage().loadHistory().empty());

    disk.makeRoom();
    w.ticks(15);  // the next save
    const auto history = w.storage().loadHistory();
    ASSERT_EQ(history.size(), m.history().size());
    const auto snapshot = w.storage().loadSnapshot();
    ASSERT_TRUE(snapshot);
    EXPECT_LT(m.now() - snapshot->savedAt, 15);
    EXPECT_EQ(w.storage().loadLife(), m.life());
    // The notice had long gone: nothing more is said.
    EXPECT_EQ(countTitled(w, "Saving again"), 0u);
    EXPECT_EQ(countTitled(w, notSaving), 1u);
}

TEST(AppModelSaving, SavingAgainIsToldOnlyWhileTheNoticeIsUp) {
    World w;
    SmallDisk disk(w.folder.path());
    TESTS_NEED(disk.mounted(), "a small tmpfs to fill (mounting needs root)");
    AppModel& m = w.startWelcomed();
    w.ticks(11);  // 12 ticks so far; the snapshot is saved every 15
    ASSERT_TRUE(disk.fill());
    m.update([](PlumiSettings& s) { s.volume = 0.25; });
    w.tick();
    ASSERT_EQ(countTitled(w, notSaving), 1u);

    disk.makeRoom();
    w.ticks(2);  // the fifteenth tick saves again, with the notice still up
    EXPECT_EQ(w.toasts.titles().back(), "Saving again");
    EXPECT_EQ(w.storage().loadSettings().volume, 0.25);
}
