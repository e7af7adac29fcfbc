#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/Time.hpp"

namespace plumi {

// The break screen's own text log, overlay.log in the data folder: batches
// of lines whose first line carries an ISO 8601 UTC time stamp; before a
// batch is added the old text is cut to its last 200 non-empty lines.
namespace OverlayLog {

inline constexpr const char* fileName = "overlay.log";
inline constexpr std::size_t keptLines = 200;
// Far above 200 lines: a larger file is not read, only replaced.
inline constexpr std::uint64_t largestLog = 1u << 20;

// The new content for `old` with the batch added. `lines` is not empty.
std::string appended(const std::string& old, Time stamp, const std::vector<std::string>& lines);

// Adds the batch to the log in `folder` in one atomic write; an unreadable
// log counts as empty, a failed write is ignored. Returns whether it wrote.
bool write(const std::filesystem::path& folder, Time stamp, const std::vector<std::string>& lines);

// "1.0", "0.5": a window's alpha as the log shows it.
std::string decimal(double value);

}  // namespace OverlayLog

}  // namespace plumi
