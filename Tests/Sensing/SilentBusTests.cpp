// A system bus that accepts a connection and then never answers must not
// hold up the app: every service gives up within a moment and the app runs
// without it.

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "Support/TempFolder.hpp"
#include "Tamboro/System/Bus/LogindActivityMonitor.hpp"
#include "Tamboro/System/Bus/GLibHandles.hpp"
#include "Tamboro/System/Bus/Inhibitors.hpp"
#include "Tamboro/System/Bus/IdleHold.hpp"

using namespace plumi;

namespace {

// A listening socket nobody ever reads from: the kernel completes each
// connection, and the client then waits for a handshake that never comes.
class SilentSocket {
public:
    explicit SilentSocket(const std::filesystem::path& path) : path_(path) {
        fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                 ::listen(fd_, 16) == 0;
    }
    ~SilentSocket() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool bound() const { return bound_; }
    std::string address() const { return "unix:path=" + path_.string(); }

private:
    std::filesystem::path path_;
    int fd_ = -1;
    bool bound_ = false;
};

// Whether `work` returns within `seconds`; a stuck one is left behind on its
// thread (the test has failed already).
bool returnsWithin(double seconds, std::function<void()> work) {
    auto finished = std::make_shared<std::promise<void>>();
    std::future<void> done = finished->get_future();
    std::thread([work = std::move(work), finished] {
        work();
        finished->set_value();
    }).detach();
    return done.wait_for(std::chrono::duration<double>(seconds)) == std::future_status::ready;
}

}  // namespace

TEST(SilentBus, EveryServiceGivesUpAndRunsWithout) {
    testsupport::TempFolder folder;
    SilentSocket bus(folder / "bus");
    ASSERT_TRUE(bus.bound());
    const std::string address = bus.address();

    // Each waits a second at most for the handshake, then goes without.
    EXPECT_TRUE(returnsWithin(5, [&] { EXPECT_EQ(connectSystemBus(address), nullptr); }));
    EXPECT_TRUE(returnsWithin(5, [&] {
        LogindActivityMonitor monitor(address);
        EXPECT_FALSE(monitor.screenLocked());
        EXPECT_TRUE(monitor.sessionPath().empty());
    })) << "start-up waited on the bus";
    EXPECT_TRUE(returnsWithin(5, [&] { EXPECT_EQ(IdleHold::hold("a long break", address), nullptr); }));
    EXPECT_TRUE(returnsWithin(5, [&] { EXPECT_TRUE(Inhibitors(address, false).idleInhibitors().empty()); }));
}
