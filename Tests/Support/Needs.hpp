#pragma once

// A test that needs a tool or library the machine lacks skips, naming it, so
// a developer without it still runs the rest; under
// TAMBORO_TESTS_REQUIRE_ALL=1 (scripts/test.sh sets it, as CI must prove
// every test ran) the same test fails instead. The skips are counted: the
// test program (Support/TestMain.cpp) then ends with the code ctest reports
// as skipped.
//   TESTS_NEED(condition, "Xvfb (Debian package xvfb)");
//   TESTS_MISSING("XTest");  // unconditionally

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace testsupport {

inline bool requireAll() {
    const char* value = std::getenv("TAMBORO_TESTS_REQUIRE_ALL");
    return value != nullptr && *value != '\0' && std::strcmp(value, "0") != 0;
}

// What this process's tests missed, in order, once each.
inline std::vector<std::string>& missingPieces() {
    static std::vector<std::string> pieces;
    return pieces;
}

inline void noteMissing(const std::string& what) {
    auto& pieces = missingPieces();
    for (const auto& p : pieces)
        if (p == what) return;
    pieces.push_back(what);
}

// The exit code of a run whose only gap is a missing piece: ctest's
// SKIP_RETURN_CODE (see cmake/TestSuitesList.cmake).
inline constexpr int skippedExitCode = 77;

}  // namespace testsupport

#define TESTS_MISSING(what)                                                                                  \
    do {                                                                                                     \
        const std::string tests_missing_what_ = (what);                                                      \
        if (::testsupport::requireAll())                                                                     \
            GTEST_FAIL() << "missing " << tests_missing_what_                                                \
                         << " (TAMBORO_TESTS_REQUIRE_ALL is set; scripts/setup.sh installs what is needed)"; \
        ::testsupport::noteMissing(tests_missing_what_);                                                     \
        GTEST_SKIP() << "missing " << tests_missing_what_;                                                   \
    } while (0)

#define TESTS_NEED(condition, what)            \
    do {                                       \
        if (!(condition)) TESTS_MISSING(what); \
    } while (0)
