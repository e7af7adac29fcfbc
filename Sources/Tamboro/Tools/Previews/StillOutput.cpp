/*
 * Prints each report line and flushes it at once; either kind of failure also sets a flag that
 * nothing here clears, so later successes cannot undo it.
 */
#include "Tamboro/Tools/Previews/StillOutput.hpp"

#include <iostream>

namespace plumi {

// The streams are borrowed, so a given one must outlive this object.
StillOutput::StillOutput(std::ostream* out, std::ostream* err)
    : out_(out ? out : &std::cout), err_(err ? err : &std::cerr) {}

void StillOutput::wrote(const std::string& what) { *out_ << "wrote " << what << '\n' << std::flush; }

void StillOutput::say(const std::string& line) { *out_ << line << '\n' << std::flush; }

void StillOutput::couldNotWrite(const std::string& name, const std::string& reason) {
    failed_ = true;
    *err_ << "could not write " << name << ": " << reason << '\n' << std::flush;
}

void StillOutput::problem(const std::string& line) {
    failed_ = true;
    *err_ << line << '\n' << std::flush;
}

}  // namespace plumi
