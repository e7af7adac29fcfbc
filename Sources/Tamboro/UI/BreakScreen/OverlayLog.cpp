#include "Tamboro/UI/BreakScreen/OverlayLog.hpp"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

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
    std::string old;
    {
        std::ifstream in(file, std::ios::binary);
        if (in) {
            std::stringstream buffer;
            buffer << in.rdbuf();
            old = buffer.str();
        }
    }
    const std::string text = appended(old, stamp, lines);
    // Written beside the log and renamed over it, so a reader never sees half a file.
    std::string temporary = (folder / ".overlay.log.XXXXXX").string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return false;
    bool ok = true;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0) ok = false;
        else done += static_cast<std::size_t>(n);
    }
    ok = ::close(fd) == 0 && ok;
    std::error_code error;
    if (ok) std::filesystem::rename(temporary, file, error);
    if (!ok || error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::string decimal(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g", value);
    std::string out = buffer;
    if (out.find_first_of(".eni") == std::string::npos) out += ".0";
    return out;
}

}  // namespace plumi::OverlayLog
