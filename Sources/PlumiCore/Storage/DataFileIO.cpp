#include "PlumiCore/Storage/DataFileIO.hpp"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "PlumiCore/Foundation/Verify.hpp"

namespace plumi::fileio {

namespace {

// Owns one file descriptor.
class UniqueFd {
public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    // Keeps errno: a failed write's cause outlives the clean-up.
    ~UniqueFd() {
        const int saved = errno;
        if (fd_ >= 0) ::close(fd_);
        errno = saved;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close succeeded: on some file
    // systems a failed write only shows here.
    bool close() {
        const int fd = fd_;
        fd_ = -1;
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int fd_;
};

bool writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

std::filesystem::path folderOf(const std::filesystem::path& path) {
    auto folder = path.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

// Makes a rename in `folder` durable; a failure only costs durability.
void syncFolder(const std::filesystem::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) ::fsync(fd.get());
}

// A temporary file beside `path` holding `bytes`, flushed to disk. Removed
// again when it goes away unless `keep()` was called.
class TempFile {
public:
    // What has been done to the file, in the only order allowed: only a
    // file that reached `closed` holds every byte and may take the place of
    // the real one.
    enum class Step { none, created, written, flushed, closed };

    TempFile(const std::filesystem::path& path, const std::string& bytes, Durability durability) {
        // Appended piece by piece: GCC 12 at -O3 takes `"." + name` for an
        // overlapping copy (a false -Wrestrict).
        std::string hidden = ".";
        hidden += path.filename().string();
        hidden += ".XXXXXX";
        std::string name = (folderOf(path) / hidden).string();
        UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
        if (!fd.valid()) return;
        path_ = name;
        reach(Step::created);
        if (!writeAll(fd.get(), bytes.data(), bytes.size())) return;
        reach(Step::written);
        // A cached write leaves the flush to the system.
        if (durability == Durability::flushed && ::fsync(fd.get()) != 0) return;
        reach(Step::flushed);
        if (!fd.close()) return;
        reach(Step::closed);
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        const int saved = errno;
        if (!path_.empty()) ::unlink(path_.c_str());
        errno = saved;
    }
    bool ok() const { return step_ == Step::closed; }
    // The file's path, to rename or link into place: only ever that of a
    // whole file, never a partial write.
    const std::string& wholePath() const {
        PLUMI_VERIFY(step_ == Step::closed && !path_.empty());
        return path_;
    }
    void keep() { path_.clear(); }

private:
    void reach(Step step) {
        PLUMI_VERIFY(static_cast<int>(step) == static_cast<int>(step_) + 1);
        step_ = step;
    }

    std::string path_;
    Step step_ = Step::none;
};

}  // namespace

ReadResult readWholeFile(const std::filesystem::path& path, std::uint64_t largest, Links links) {
    // Non-blocking so that a FIFO put in the file's place cannot hang the
    // read; through a symbolic link, which could point anywhere, only when
    // the caller reads other apps' files.
    const int noFollow = links == Links::refuse ? O_NOFOLLOW : 0;
    UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | noFollow));
    if (!fd.valid()) {
        return {(errno == ENOENT || errno == ENOTDIR) ? ReadStatus::missing : ReadStatus::failed, {}};
    }
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return {ReadStatus::failed, {}};
    if (static_cast<std::uint64_t>(info.st_size) > largest) return {ReadStatus::tooLarge, {}};

    ReadResult result{ReadStatus::ok, {}};
    if (info.st_size > 0) result.bytes.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {ReadStatus::failed, {}};
        }
        if (n == 0) break;
        result.bytes.append(buffer, static_cast<std::size_t>(n));
        // The file grew while it was read.
        if (result.bytes.size() > largest) return {ReadStatus::tooLarge, {}};
    }
    return result;
}

FileReader::FileReader(const std::filesystem::path& path) {
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (fd_ < 0) {
        status_ = (errno == ENOENT || errno == ENOTDIR) ? ReadStatus::missing : ReadStatus::failed;
        return;
    }
    struct stat info {};
    if (::fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) {
        status_ = ReadStatus::failed;
        return;
    }
    status_ = ReadStatus::ok;
    size_ = static_cast<std::uint64_t>(info.st_size);
    modified_ = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
}

FileReader::~FileReader() {
    if (fd_ >= 0) ::close(fd_);
}

std::optional<std::string> FileReader::read(std::uint64_t offset, std::size_t length) const {
    std::string bytes;
    if (!readAppending(offset, length, bytes)) return std::nullopt;
    return bytes;
}

bool FileReader::readAppending(std::uint64_t offset, std::size_t length, std::string& into) const {
    if (status_ != ReadStatus::ok) return false;
    const std::size_t had = into.size();
    into.resize(had + length);
    std::size_t got = 0;
    while (got < length) {
        const ssize_t n = ::pread(fd_, into.data() + had + got, length - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            into.resize(had);
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    into.resize(had + got);
    return true;
}

bool writeAtomically(const std::filesystem::path& path, const std::string& bytes, Durability durability) {
    TempFile temp(path, bytes, durability);
    if (!temp.ok()) return false;
    if (::rename(temp.wholePath().c_str(), path.c_str()) != 0) return false;
    temp.keep();
    if (durability == Durability::flushed) syncFolder(folderOf(path));
    return true;
}

CreateResult createAtomically(const std::filesystem::path& path, const std::string& bytes) {
    TempFile temp(path, bytes, Durability::flushed);
    if (!temp.ok()) return CreateResult::failed;
    if (::renameat2(AT_FDCWD, temp.wholePath().c_str(), AT_FDCWD, path.c_str(), RENAME_NOREPLACE) == 0) {
        temp.keep();
        syncFolder(folderOf(path));
        return CreateResult::created;
    }
    if (errno == EEXIST) return CreateResult::exists;
    if (errno != EINVAL && errno != ENOSYS) return CreateResult::failed;

    // The file system cannot rename without replacing; a hard link refuses
    // to replace too.
    if (::link(temp.wholePath().c_str(), path.c_str()) == 0) {
        syncFolder(folderOf(path));
        return CreateResult::created;
    }
    if (errno == EEXIST) return CreateResult::exists;

    // Neither works here: create the file exclusively and write it in place.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0600));
    if (!fd.valid()) return errno == EEXIST ? CreateResult::exists : CreateResult::failed;
    const bool ok = writeAll(fd.get(), bytes.data(), bytes.size()) && ::fsync(fd.get()) == 0 && fd.close();
    return ok ? CreateResult::created : CreateResult::failed;
}

AppendResult appendLine(const std::filesystem::path& path, const std::string& line) {
    UniqueFd fd(::open(path.c_str(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW));
    if (!fd.valid()) return errno == ENOENT ? AppendResult::missing : AppendResult::failed;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return AppendResult::failed;

    std::string bytes;
    if (info.st_size > 0) {
        char last = '\n';
        ssize_t n;
        do {
            n = ::pread(fd.get(), &last, 1, info.st_size - 1);
        } while (n < 0 && errno == EINTR);
        if (n != 1) return AppendResult::failed;
        if (last != '\n') bytes.push_back('\n');
    }
    bytes += line;
    if (!writeAll(fd.get(), bytes.data(), bytes.size()) || ::fsync(fd.get()) != 0) {
        // A full disk took part of the line: cut the file back to what it
        // was, so no fragment stays behind to be read or appended to.
        const int cause = errno;
        while (::ftruncate(fd.get(), info.st_size) != 0 && errno == EINTR) {
        }
        errno = cause;
        return AppendResult::failed;
    }
    return fd.close() ? AppendResult::appended : AppendResult::failed;
}

int createFolder(const std::filesystem::path& folder) {
    // Made one level at a time so that every folder made here is private
    // (0700); folders that exist already keep their mode.
    std::filesystem::path made;
    for (const auto& part : folder) {
        made /= part;
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST) return errno;
    }
    return 0;
}

std::optional<long long> modificationTime(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) return std::nullopt;
    return static_cast<long long>(info.st_mtime);
}

bool isLink(const std::filesystem::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool moveAside(const std::filesystem::path& from, const std::filesystem::path& to) {
    return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

}  // namespace plumi::fileio
