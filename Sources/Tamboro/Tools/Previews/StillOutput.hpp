#pragma once

#include <iosfwd>
#include <string>

namespace plumi {

// Where a still mode reports: "wrote ..." on the output stream once a file
// is really written, "could not write <name>: <reason>" on the error stream
// otherwise. A mode goes on after a failure and exits 1 at the end.
class StillOutput {
public:
    // Standard output and standard error when none are given.
    explicit StillOutput(std::ostream* out = nullptr, std::ostream* err = nullptr);

    void wrote(const std::string& what);
    // Any other line of the mode's report, on the output stream.
    void say(const std::string& line);
    void couldNotWrite(const std::string& name, const std::string& reason);
    // A failure that is not a still (a scratch folder that stays behind).
    void problem(const std::string& line);

    bool failed() const { return failed_; }
    // 0, or 1 once anything failed.
    int exitStatus() const { return failed_ ? 1 : 0; }

private:
    std::ostream* out_;
    std::ostream* err_;
    bool failed_ = false;
};

}  // namespace plumi
