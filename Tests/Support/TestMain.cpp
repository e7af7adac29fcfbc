// The test executables' main: the tests run in a private environment
// (Support/HermeticEnvironment.hpp), and a run whose only gap is a test
// skipped for a missing tool or library (Support/Needs.hpp) ends with the
// code ctest reports as skipped, naming what was missing. Under
// TAMBORO_TESTS_REQUIRE_ALL that run fails instead: the skip code is never
// the answer when CI asks for every test (Harness/SkipPathTests.cpp).

#include <gtest/gtest.h>

#include <cstdio>

#include "Support/HermeticEnvironment.hpp"
#include "Support/Needs.hpp"

int main(int argc, char** argv) {
    testsupport::enterHermeticEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    testsupport::leaveHermeticEnvironment();
    // The tests drew with fonts the machine happened to have.
    if (!testsupport::missingPinnedFonts().empty())
        testsupport::noteMissing("the pinned fonts (Debian package fonts-dejavu-core)");
    if (status != 0) return status;
    const auto& missing = testsupport::missingPieces();
    if (missing.empty()) return 0;
    std::string named;
    for (const auto& piece : missing) named += (named.empty() ? "" : ", ") + piece;
    if (testsupport::requireAll()) {
        std::fprintf(stderr, "Missing, with TAMBORO_TESTS_REQUIRE_ALL set: %s\n", named.c_str());
        return 1;
    }
    std::fprintf(stderr, "Skipped for want of: %s\n", named.c_str());
    return testsupport::skippedExitCode;
}
