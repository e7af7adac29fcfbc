#include "Support/TempFolder.hpp"
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Tamboro/System/Capture/CaptureLog.hpp"

using namespace plumi;
using namespace std::chrono_literals;

// Named: its helpers share a batch with the capture log tests' own.
namespace capturesocketwait {

const std::string tool = std::string(TAMBORO_FIXTURES) + "/Sensing/capture-tool.sh";

template <class F>
bool eventually(F condition, std::chrono::milliseconds limit = 10000ms) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

// A stream tool that ends at once, so the reader starts it again after each
// retry delay; every start adds a line to DIR/lookbacks.
struct EndingTool {
    std::filesystem::path dir = testsupport::makeTempDir("tamboro-capture-socket");
    ~EndingTool() { std::filesystem::remove_all(dir); }

    CaptureSource source(std::optional<std::filesystem::path> socket) const {
        return CaptureSource{
            .streamCommand = {"/bin/sh", tool, "lookback", dir.string()},
            .lookBackCommand = {"/bin/true"},
            .makeDecoder = makeLogEventDecoder,
            .socket = std::move(socket),
        };
    }
    int starts() const {
        std::ifstream in(dir / "lookbacks");
        int n = 0;
        for (std::string line; std::getline(in, line);) ++n;
        return n;
    }
};

CaptureLog::Options quickRetries() {
    CaptureLog::Options o;
    o.retryBase = 0.02;
    o.retryLimit = 0.02;
    return o;
}

// Where the tool's server has no socket the tool is never started (no child
// failing every retry); once the socket appears the stream starts at once.
TEST(CaptureSocketWait, StartsTheToolOnlyOnceItsSocketAppears) {
    EndingTool gated;
    EndingTool control;
    const std::filesystem::path socket = gated.dir / "pipewire-0";
    CaptureLog waiting(gated.source(socket), quickRetries());
    CaptureLog ungated(control.source(std::nullopt), quickRetries());
    waiting.start();
    ungated.start();
    // The ungated reader starting its tool five times shows that several
    // retry delays have passed for both.
    ASSERT_TRUE(eventually([&] { return control.starts() >= 5; }));
    EXPECT_EQ(gated.starts(), 0);

    std::ofstream(socket) << "";
    EXPECT_TRUE(eventually([&] { return gated.starts() >= 1; }));
}

// A reader with no place for the socket never starts its tool, and stopping
// it while it waits returns.
TEST(CaptureSocketWait, NoRuntimeFolderStartsNothingAndStopsCleanly) {
    EndingTool gated;
    EndingTool control;
    {
        CaptureLog nowhere(gated.source(std::filesystem::path{}), quickRetries());
        CaptureLog missingFolder(gated.source(gated.dir / "gone" / "pipewire-0"), quickRetries());
        CaptureLog ungated(control.source(std::nullopt), quickRetries());
        nowhere.start();
        missingFolder.start();
        ungated.start();
        ASSERT_TRUE(eventually([&] { return control.starts() >= 5; }));
        EXPECT_EQ(gated.starts(), 0);
    }
    EXPECT_EQ(gated.starts(), 0);
}

}  // namespace capturesocketwait
