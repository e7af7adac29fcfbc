#pragma once

// The few file operations the data folder needs, over plain POSIX calls so
// that every error is seen: whole-file reads, atomic whole-file writes, and
// appending a line to a file that must never be replaced.

#include <filesystem>
#include <string>

namespace plumi::fileio {

enum class ReadStatus {
    ok,       // `bytes` holds the whole file
    missing,  // no such file
    failed,   // it exists but could not be read (not a regular file, permissions, I/O error)
};

struct ReadResult {
    ReadStatus status = ReadStatus::missing;
    std::string bytes;
};

// Reads a regular file whole. Never blocks on a FIFO or a device standing in
// the file's place.
ReadResult readWholeFile(const std::filesystem::path& path);

// Writes `bytes` to a temporary file beside `path`, flushes it to disk, then
// renames it over `path`: a reader sees the old file or the new one, never
// half a file. On failure the old file is left as it was and false returned.
bool writeAtomically(const std::filesystem::path& path, const std::string& bytes);

// Creates `path` holding `bytes`, atomically, but only when nothing stands at
// `path` yet: an existing file (or link, or folder) is never replaced.
enum class CreateResult { created, exists, failed };
CreateResult createAtomically(const std::filesystem::path& path, const std::string& bytes);

// Appends `line` (which ends in a line feed) to an existing file. When the
// file does not end in a line feed (a torn earlier append), one is written
// first so that the broken line cannot swallow this one.
enum class AppendResult { appended, missing, failed };
AppendResult appendLine(const std::filesystem::path& path, const std::string& line);

// Creates the folder with all missing parents; errors are ignored.
void createFolder(const std::filesystem::path& folder);

}  // namespace plumi::fileio
