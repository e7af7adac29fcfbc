/*
 * Turns one flock on an open descriptor into ownership of a folder: `acquire` makes the folder,
 * opens the lock file, locks it and hands the descriptor to the object it returns. From then on
 * that descriptor is the object's whole state, with -1 meaning that it holds nothing. Moves pass
 * it on, so that one object alone closes it. `heldElsewhere` probes the same file through a
 * descriptor of its own and keeps nothing.
 */
#include "PlumiCore/Storage/DataFolderLock.hpp"

#include "PlumiCore/Storage/DataFileIO.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <system_error>
#include <utility>

namespace plumi {

namespace {

std::string describe(const char* what, const std::filesystem::path& path, int error) {
    return std::string(what) + " " + path.string() + ": " + std::strerror(error);
}

}  // namespace

DataFolderLock::Attempt DataFolderLock::acquire(const std::filesystem::path& folder) {
    // It may exist already; a real failure shows at the open, whose reason
    // is then this one (a missing folder on a read-only file system).
    const int created = fileio::createFolder(folder);

    const auto path = folder / ".lock";
    int fd;
    do {
        // Never through a link: a dangling one would create its target.
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // Kept before the link check, whose own call sets errno anew.
        const int error = errno;
        if (error == ELOOP || fileio::isLink(path))
            return {Status::failed, std::nullopt, path.string() + " is a symbolic link; remove it"};
        if (error == ENOENT && created != 0)
            return {Status::failed, std::nullopt, describe("cannot create", folder, created)};
        return {Status::failed, std::nullopt, describe("cannot open", path, error)};
    }

    int result;
    do {
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved before the close, which may set errno anew and so hide a plain EWOULDBLOCK.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) return {Status::heldByAnotherCopy, std::nullopt, {}};
        return {Status::failed, std::nullopt, describe("cannot lock", path, error)};
    }
    return {Status::acquired, DataFolderLock(fd), {}};
}

bool DataFolderLock::heldElsewhere(const std::filesystem::path& folder) {
    const auto path = folder / ".lock";
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return false;
    int result;
    do {
        // A shared lock clashes only with an exclusive one, so two probes at once do not take each
        // other for a holder.
        result = ::flock(fd, LOCK_SH | LOCK_NB);
    } while (result != 0 && errno == EINTR);
    const bool held = result != 0 && errno == EWOULDBLOCK;
    ::close(fd);
    return held;
}

// The -1 left in `other` keeps its destructor from closing the descriptor, which would drop the
// lock this object now holds.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}

DataFolderLock& DataFolderLock::operator=(DataFolderLock&& other) noexcept {
    if (this != &other) {
        // A lock already held here is released before the new one is taken over.
        if (descriptor_ >= 0) ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
    }
    return *this;
}

DataFolderLock::~DataFolderLock() {
    if (descriptor_ >= 0) ::close(descriptor_);
}

}  // namespace plumi
