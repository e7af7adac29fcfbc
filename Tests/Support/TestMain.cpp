// The test executables' main: the tests run in a private environment
// (Support/HermeticEnvironment.hpp), and a run whose only gap is a test
// skipped for a missing tool or library (Support/Needs.hpp) ends with the
// code ctest reports as skipped, naming what was missing.

#include <gtest/gtest.h>

#include <cstdio>

#include "Support/HermeticEnvironment.hpp"
#include "Support/Needs.hpp"

int main(int argc, char** argv) {
    testsupport::enterHermeticEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    testsupport::leaveHermeticEnvironment();
    if (status != 0) return status;
    const auto& missing = testsupport::missingPieces();
    if (missing.empty()) return 0;
    std::string named;
    for (const auto& piece : missing) named += (named.empty() ? "" : ", ") + piece;
    std::fprintf(stderr, "Skipped for want of: %s\n", named.c_str());
    return testsupport::skippedExitCode;
}
