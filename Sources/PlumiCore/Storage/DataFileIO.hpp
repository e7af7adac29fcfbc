#pragma once

// The few file operations the data folder needs, over plain POSIX calls so
// that every error is seen: whole-file reads, atomic whole-file writes, and
// appending a line to a file that must never be replaced.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace plumi::fileio {

enum class ReadStatus {
    ok,        // `bytes` holds the whole file
    missing,   // no such file
    failed,    // it exists but could not be read (not a regular file, a link, permissions, I/O error)
    tooLarge,  // larger than the caller allows; not read
};

struct ReadResult {
    ReadStatus status = ReadStatus::missing;
    std::string bytes;
};

// Whether a read goes through a symbolic link to the file it names. Our own
// data files never do; other apps' files (desktop entries, icons) may be
// links, as Flatpak exports its entries.
enum class Links { refuse, follow };

// Reads a regular file whole, at most `largest` bytes. Never blocks on a FIFO
// or a device standing in the file's place, and follows no link unless asked.
ReadResult readWholeFile(const std::filesystem::path& path, std::uint64_t largest = UINT64_MAX,
                         Links links = Links::refuse);

// A regular file open for reading in parts, with the same care as
// `readWholeFile`: never through a link, never blocking on a FIFO.
class FileReader {
public:
    explicit FileReader(const std::filesystem::path& path);
    ~FileReader();
    FileReader(const FileReader&) = delete;
    FileReader& operator=(const FileReader&) = delete;

    // `ok`, `missing` or `failed`; the rest only means something when `ok`.
    ReadStatus status() const { return status_; }
    std::uint64_t size() const { return size_; }
    // The modification time, in nanoseconds since the epoch.
    std::int64_t modified() const { return modified_; }
    // Up to `length` bytes from `offset` (fewer at the end); nothing on an error.
    std::optional<std::string> read(std::uint64_t offset, std::size_t length) const;
    // The same bytes added to the end of `into`; false on an error, with
    // `into` as it was.
    bool readAppending(std::uint64_t offset, std::size_t length, std::string& into) const;

private:
    int fd_ = -1;
    ReadStatus status_ = ReadStatus::missing;
    std::uint64_t size_ = 0;
    std::int64_t modified_ = 0;
};

// Whether a write waits until the bytes are on the disk.
enum class Durability { flushed, cached };

// Writes `bytes` to a temporary file (0600) beside `path`, flushes it to disk
// unless `cached`, then renames it over `path`: a reader sees the old file or
// the new one, never half a file. On failure the old file is left as it was
// and false returned, with errno telling why (as after a failed append or
// create).
bool writeAtomically(const std::filesystem::path& path, const std::string& bytes,
                     Durability durability = Durability::flushed);

// Creates `path` holding `bytes`, atomically, but only when nothing stands at
// `path` yet: an existing file (or link, or folder) is never replaced.
enum class CreateResult { created, exists, failed };
CreateResult createAtomically(const std::filesystem::path& path, const std::string& bytes);

// Appends `line` (which ends in a line feed) to an existing file. When the
// file does not end in a line feed (a torn earlier append), one is written
// first so that the broken line cannot swallow this one. A write that fails
// part way (a full disk) is cut back off: the file keeps its old length.
enum class AppendResult { appended, missing, failed };
AppendResult appendLine(const std::filesystem::path& path, const std::string& line);

// Creates the folder with all missing parents, each private to the user
// (0700). 0 when it stands (made or there already), else the errno of the
// first folder that could not be made: a caller that then fails to use it
// names that cause rather than its own.
int createFolder(const std::filesystem::path& folder);

// The file's (or link's) modification time in Unix seconds.
std::optional<long long> modificationTime(const std::filesystem::path& path);

// Whether a symbolic link stands at `path`.
bool isLink(const std::filesystem::path& path);

// Renames `from` to `to` unless something stands at `to` already.
bool moveAside(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace plumi::fileio
