#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace plumi {

// Keeps a second copy of the app off a data folder: an exclusive advisory
// lock (flock) on the folder's ".lock" file, held while the object lives.
// The operating system drops it when the process ends, however it ends.
class DataFolderLock {
public:
    // Posted by a second launch on a folder in use, with the folder's path as
    // its object; the running copy of that folder answers it.
    static constexpr std::string_view anotherCopyStarted = "com.velunor.tamboro.anotherCopyStarted";

    enum class Status {
        acquired,           // this process now holds the folder
        heldByAnotherCopy,  // another process holds it
        failed,             // the lock file could not be opened or locked; see `reason`
    };

    struct Attempt;

    // Creates the folder when needed (0700), then opens (creating, mode 0600,
    // never through a link) and locks `<folder>/.lock` without waiting. The descriptor is closed on
    // exec, so a child that outlives the app does not keep the folder locked.
    static Attempt acquire(const std::filesystem::path& folder);
    // Whether another process holds the folder, found without making or
    // changing anything: false when there is no lock file yet.
    static bool heldElsewhere(const std::filesystem::path& folder);

    DataFolderLock(DataFolderLock&& other) noexcept;
    DataFolderLock& operator=(DataFolderLock&& other) noexcept;
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    // Closing the descriptor releases the lock.
    ~DataFolderLock();

    int descriptor() const { return descriptor_; }

private:
    explicit DataFolderLock(int descriptor) : descriptor_(descriptor) {}
    int descriptor_ = -1;
};

struct DataFolderLock::Attempt {
    Status status = Status::failed;
    std::optional<DataFolderLock> lock;  // present exactly when acquired
    std::string reason;                  // why it failed, for a message to the user
};

}  // namespace plumi
