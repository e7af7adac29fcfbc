// A test skips for a missing tool only through TESTS_NEED / TESTS_MISSING
// (Support/Needs.hpp), and only that skip makes a test program end with the
// code ctest reports as skipped (Support/TestMain.cpp); under
// TAMBORO_TESTS_REQUIRE_ALL, as CI runs, the same test fails and so does
// its program. Checked on this program run again as a child, on the cases
// below.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "Support/ChildProcess.hpp"
#include "Support/Needs.hpp"

namespace {

constexpr const char* childVariable = "TAMBORO_SKIP_PATH_CHILD";

bool inChild() { return std::getenv(childVariable) != nullptr; }

}  // namespace

// The child's cases: in the suite's own run they stop at once.
TEST(SkipPathChild, MissesATool) {
    if (!inChild()) return;
    TESTS_MISSING("a stand-in tool");
}

TEST(SkipPathChild, SkipsForAnotherReason) {
    if (!inChild()) return;
    // Not a missing tool: the case whose skip must not read as one.
    GTEST_SKIP() << "a case for another suite";
}

TEST(SkipPathChild, Passes) {}

TEST(SkipPath, OnlyAMissingToolSkipsTheProgramAndRequireAllFailsIt) {
    char self[4096] = {};
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    ASSERT_GT(length, 0);
    const struct {
        const char* cases;
        std::optional<std::string> requireAll;
        int status;
        const char* says;
    } table[] = {
        {"MissesATool", "1", 1, "[  FAILED  ] SkipPathChild.MissesATool"},
        {"MissesATool:SkipPathChild.Passes", "1", 1, "missing a stand-in tool (TAMBORO_TESTS_REQUIRE_ALL is set"},
        {"MissesATool", std::nullopt, testsupport::skippedExitCode, "Skipped for want of: a stand-in tool"},
        {"MissesATool", "0", testsupport::skippedExitCode, "Skipped for want of: a stand-in tool"},
        {"SkipsForAnotherReason", std::nullopt, 0, "[  SKIPPED ] SkipPathChild.SkipsForAnotherReason"},
        {"SkipsForAnotherReason", "1", 0, "[  SKIPPED ] SkipPathChild.SkipsForAnotherReason"},
        {"Passes", "1", 0, "[  PASSED  ] 1 test"},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(std::string(c.cases) + " with TAMBORO_TESTS_REQUIRE_ALL=" + c.requireAll.value_or("(unset)"));
        testsupport::Child child(
            {self, std::string("--gtest_filter=SkipPathChild.") + c.cases},
            testsupport::environmentWith(
                {{childVariable, "1"}, {"TAMBORO_TESTS_REQUIRE_ALL", c.requireAll}, {"GTEST_OUTPUT", std::nullopt}}));
        ASSERT_TRUE(child.started());
        const std::optional<int> status = child.wait(60);
        ASSERT_TRUE(status.has_value()) << "the child did not end";
        EXPECT_EQ(*status, c.status) << child.out() << child.err();
        EXPECT_NE((child.out() + child.err()).find(c.says), std::string::npos) << child.out() << child.err();
    }
}
