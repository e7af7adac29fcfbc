#include "Platform/Video/SignalCleanup.hpp"

#include "Platform/Shell/QuitSignals.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace plumi::platform {

namespace {

constexpr int slotCount = 32;

// One registration; the path is copied in before `state` says it is used,
// so the handler never reads half a path. All zero until used (no child is
// 0): the table then needs no start-up writes, and its pages stay untouched
// in a process that never makes a video.
struct CleanupSlot {
    std::atomic<int> state{0};  // 0 free, 1 taking, 2 path, 3 child
    char path[PATH_MAX]{};
    pid_t child = 0;
};

CleanupSlot slots[slotCount];

int take() {
    for (int i = 0; i < slotCount; ++i) {
        int expected = 0;
        if (slots[i].state.compare_exchange_strong(expected, 1)) return i;
    }
    return -1;
}

bool dotEntry(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

void removeAt(int parent, const char* name, int depth) {
    if (::unlinkat(parent, name, 0) == 0 || errno == ENOENT) return;
    // A scratch folder is shallow; a deeper tree is left rather than risk the stack.
    if (depth > 16) return;
    const int folder = ::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) return;
    // Removing entries while listing may skip some: list again until a pass removes nothing.
    for (int pass = 0; pass < 8; ++pass) {
        bool removed = false;
        ::lseek(folder, 0, SEEK_SET);
        alignas(8) char buffer[2048];
        for (;;) {
            const ssize_t n = ::getdents64(folder, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
                at += entry->d_reclen;
                if (dotEntry(entry->d_name)) continue;
                removeAt(folder, entry->d_name, depth + 1);
                removed = true;
            }
        }
        if (!removed) break;
    }
    ::close(folder);
    ::unlinkat(parent, name, AT_REMOVEDIR);
}

}  // namespace

void removeTreeNow(const char* path) { removeAt(AT_FDCWD, path, 0); }

void runSignalCleanups() {
    const int saved = errno;
    for (CleanupSlot& slot : slots)
        if (slot.state.load() == 3 && slot.child > 0) {
            const pid_t child = slot.child;
            // Taken before it is reaped: a second signal never kills a reused id.
            slot.child = 0;
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
    for (CleanupSlot& slot : slots)
        if (slot.state.load() == 2) removeTreeNow(slot.path);
    errno = saved;
}

SignalCleanup::SignalCleanup(const std::filesystem::path& path) {
    const std::filesystem::path absolute = std::filesystem::absolute(path);
    const std::string& text = absolute.native();
    if (text.size() >= PATH_MAX) return;
    slot_ = take();
    if (slot_ < 0) return;
    std::memcpy(slots[slot_].path, text.c_str(), text.size() + 1);
    takeQuitSignals();
    slots[slot_].state.store(2);
}

SignalCleanup::SignalCleanup(pid_t child) {
    if (child <= 0) return;
    slot_ = take();
    if (slot_ < 0) return;
    slots[slot_].child = child;
    takeQuitSignals();
    slots[slot_].state.store(3);
}

SignalCleanup::~SignalCleanup() {
    if (slot_ < 0) return;
    slots[slot_].child = 0;
    slots[slot_].state.store(0);
}

}  // namespace plumi::platform
