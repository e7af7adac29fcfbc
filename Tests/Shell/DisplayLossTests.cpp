// The X server going away under the running app: the app saves what a quit
// would save and ends with a message, not silently.

#include <chrono>

#include "ShellTesting.hpp"
#include "PlumiCore/Storage/Storage.hpp"
#include "Support/PrivateDisplay.hpp"
#include "Support/PinnedClock.hpp"

using namespace shelltest;

TEST(DisplayLoss, TheServerGoingAwaySavesTheStateAndEndsWithAMessage) {
    SHELL_NEEDS_BUS();
    // A server of its own: the test stops it under the app.
    testsupport::PrivateDisplay display;
    TESTS_NEED(display.start(), "Xvfb (Debian package xvfb)");
    const std::string name = display.name();
    TemporaryFolder root;
    Child app({TAMBORO_EXECUTABLE}, environmentWith({{"PLUMI_DATA_DIR", root.path().string()}, {"DISPLAY", name}}));
    ASSERT_TRUE(app.started());
    ASSERT_TRUE(waitForFile(root.path() / "plumi.json", 20)) << app.err();

    // The app's clock is the tests' (Support/PinnedClock.hpp).
    const plumi::Time stopped = plumi::Time::fromUnix(testsupport::pinnedNow());
    display.stop();
    const std::optional<int> status = app.wait(15);
    ASSERT_TRUE(status) << "still running after its display went";
    EXPECT_NE(*status, 0);
    EXPECT_NE(app.err().find("Tamboro lost its X11 display " + name + ", so it saved your breaks and quit.\n"),
              std::string::npos)
        << app.err();

    // Saved as it ended, not at the last periodic save (none came yet).
    const auto saved = plumi::Storage(root.path()).loadSnapshot();
    ASSERT_TRUE(saved);
    EXPECT_GE(saved->savedAt - stopped, -1.0);
}
