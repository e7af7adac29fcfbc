/*
 * Stamps each line with the time since the log was made, streams and collects it, and joins the
 * collected lines into one file on save.
 */
#include "Tamboro/Tools/EndToEnd/ReviewLog.hpp"

#include <system_error>

#include "PlumiCore/Storage/DataFileIO.hpp"
#include "Tamboro/Tools/EndToEnd/ReviewText.hpp"

namespace plumi::e2e {

// began_ is read through clock_, so clock_ must be declared before it and must not be empty.
ReviewLog::ReviewLog(std::filesystem::path directory, std::ostream& out, Clock clock)
    : directory_(std::move(directory)), out_(out), clock_(std::move(clock)), began_(clock_()) {
    // A folder that can't be made leaves the lines on standard output only.
    std::error_code ignored;
    std::filesystem::create_directories(directory_, ignored);
}

void ReviewLog::note(const std::string& text) {
    std::string line = logPrefix(elapsed()) + text;
    out_ << line << '\n' << std::flush;
    lines_.push_back(std::move(line));
}

void ReviewLog::save() const {
    std::string joined;
    // Newlines go between lines only, so the file ends without one.
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        if (i > 0) joined += '\n';
        joined += lines_[i];
    }
    fileio::writeAtomically(directory_ / fileName, joined, fileio::Durability::cached);
}

}  // namespace plumi::e2e
