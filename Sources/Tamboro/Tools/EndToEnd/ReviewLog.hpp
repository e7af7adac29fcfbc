#pragma once

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace plumi::e2e {

// The review's timed log: every line goes to the output stream at once and
// is kept for "log.txt", which is written as a whole at the end.
class ReviewLog {
public:
    // Seconds on the owner's monotonic clock; tests pass their own.
    using Clock = std::function<double()>;

    ReviewLog(std::filesystem::path directory, std::ostream& out, Clock clock);

    // Writes one line: the seconds since the log was made, then the text.
    void note(const std::string& text);
    // Writes "log.txt" into the folder, atomically; a failure is ignored.
    void save() const;

    const std::vector<std::string>& lines() const { return lines_; }
    const std::filesystem::path& directory() const { return directory_; }
    double elapsed() const { return clock_() - began_; }

    static constexpr const char* fileName = "log.txt";

private:
    std::filesystem::path directory_;
    std::ostream& out_;
    Clock clock_;
    double began_;
    std::vector<std::string> lines_;
};

}  // namespace plumi::e2e
