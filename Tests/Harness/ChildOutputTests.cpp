// A child's whole output reaches the test, however fast it writes and goes:
// a report cut at the first read parses as nothing (sway's tree, a JSON
// answer), and the test fails for a reason that is not the app's.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Support/ChildProcess.hpp"

namespace {

// Whether the child has ended and waits to be reaped: on a loaded machine
// a quick child is done before the test reads any of its output.
bool ended(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'Z';
}

}  // namespace

TEST(ChildOutput, AllThatAChildWroteIsReadAfterItEnded) {
    struct Case {
        const char* what;
        const char* script;
        std::size_t outBytes;
        std::size_t errBytes;
    };
    // Each fits in a pipe, so the child never waits for the test to read.
    const Case cases[] = {
        {"a little on each stream", "printf abc; printf de >&2", 3, 2},
        {"more than one read", "head -c 30000 /dev/zero | tr '\\0' x", 30000, 0},
        {"both streams", "head -c 60000 /dev/zero | tr '\\0' x; head -c 9000 /dev/zero | tr '\\0' y >&2", 60000, 9000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::Child child({"/bin/sh", "-c", c.script}, {"PATH=/usr/bin:/bin"});
        ASSERT_TRUE(child.started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!ended(child.pid()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(ended(child.pid()));
        ASSERT_EQ(child.wait(60), std::optional<int>(0));
        EXPECT_EQ(child.out().size(), c.outBytes);
        EXPECT_EQ(child.err().size(), c.errBytes);
    }
}
