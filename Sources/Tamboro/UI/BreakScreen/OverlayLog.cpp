#include "Tamboro/UI/BreakScreen/OverlayLog.hpp"

#include <cstdio>

#include "PlumiCore/Storage/DataFileIO.hpp"

namespace plumi::OverlayLog {

std::string appended(const std::string& old, Time stamp, const std::vector<std::string>& lines) {
    std::vector<std::string> kept;
    std::size_t from = 0;
    while (from <= old.size()) {
        std::size_t end = old.find('\n', from);
        if (end == std::string::npos) end = old.size();
        if (end > from) kept.push_back(old.substr(from, end - from));
        from = end + 1;
    }
    if (kept.size() > keptLines) kept.erase(kept.begin(), kept.end() - static_cast<std::ptrdiff_t>(keptLines));

    std::string text;
    for (const std::string& line : kept) text += line + "\n";
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) text += formatISO8601(stamp) + " ";
        text += lines[i] + "\n";
    }
    return text;
}

bool write(const std::filesystem::path& folder, Time stamp, const std::vector<std::string>& lines) {
    if (lines.empty()) return false;
    const std::filesystem::path file = folder / fileName;
    // Opened like the data files: never through a link, never waiting on a
    // FIFO or a device put in its place. Anything but a plain file of a sane
    // size counts as empty and is replaced.
    const auto read = fileio::readWholeFile(file, largestLog);
    const std::string text = appended(read.status == fileio::ReadStatus::ok ? read.bytes : std::string(), stamp, lines);
    // Replaced whole (a reader never sees half a file) but not flushed to
    // disk: a log is not worth stalling the break screen for.
    return fileio::writeAtomically(file, text, fileio::Durability::cached);
}

std::string decimal(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    std::string out = buffer;
    if (out.find_first_of(".eni") == std::string::npos) out += ".0";
    return out;
}

}  // namespace plumi::OverlayLog
