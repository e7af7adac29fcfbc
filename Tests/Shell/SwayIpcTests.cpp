// sway's control socket as the app speaks it: the i3-ipc framing, the trust
// rule for the socket SWAYSOCK names, and one exchange with a stand-in sway
// that answers, answers in pieces or never answers, off the main loop.

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <cstring>
#include <fstream>
#include <thread>

#include "Platform/Shell/SwayIpc.hpp"
#include "Platform/Shell/SwayPlacement.hpp"
#include "ShellTesting.hpp"

// A namespace of its own: the shell's test files compile in one batch.
namespace swayipc {

using namespace shelltest;
using plumi::platform::SwayIpc;

std::string header(std::uint32_t length, std::uint32_t type) {
    std::string out = "i3-ipc";
    // Both numbers go in as they lie in memory, since i3-ipc uses the host's byte order. A header
    // is 6 + 4 + 4 = 14 bytes, and the length counts the payload alone: 5 for "focus".
    out.append(reinterpret_cast<const char*>(&length), 4);
    out.append(reinterpret_cast<const char*>(&type), 4);
    return out;
}

TEST(SwayIpc, MessagesAreFramedAndReadWhole) {
    EXPECT_EQ(SwayIpc::frame(SwayIpc::Type::getTree, ""), header(0, 4));
    EXPECT_EQ(SwayIpc::frame(SwayIpc::Type::runCommand, "focus"), header(5, 0) + "focus");

    // With whole and broken both false the bytes may still grow into a message, so a reader should
    // wait for more. Broken bytes cannot be mended by reading on.
    struct Case {
        const char* name;
        std::string bytes;
        bool whole;
        bool broken;
    };
    const std::string reply = header(2, 3) + "[]";
    // The header alone is 14 bytes and promises 2 more, so it is unfinished. The length of 1u <<
    // 30 is refused from the header, without waiting for any payload.
    const Case cases[] = {
        {"a whole reply", reply, true, false},
        {"a reply and the start of the next", reply + "i3-", true, false},
        {"the header alone", header(2, 3), false, false},
        {"part of the magic", "i3-i", false, false},
        {"nothing yet", "", false, false},
        {"another protocol", "HTTP/1.1 200", false, true},
        {"a length past the limit", header(1u << 30, 3), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SwayIpc::Read read = SwayIpc::parse(c.bytes);
        EXPECT_EQ(read.message.has_value(), c.whole);
        EXPECT_EQ(read.broken, c.broken);
        if (read.message) {
            EXPECT_EQ(read.message->type, 3u);
            EXPECT_EQ(read.message->payload, "[]");
            // Only the first message counts as used: in the second case 16 of the 19 bytes, which
            // leaves "i3-" for the next read.
            EXPECT_EQ(read.used, reply.size());
        }
    }
}

// A listening socket at `path` whose one client gets `answer`'s bytes, in
// pieces of `piece` bytes, after reading its request; no answer at all when
// `answer` is empty.
class StandInSway {
public:
    // The socket is bound and listening before the constructor returns, so a client can connect
    // even before the thread reaches accept. A failure throws nothing: bound() turns false and no
    // thread starts.
    StandInSway(const std::filesystem::path& path, std::string answer, std::size_t piece = 1 << 20)
        : answer_(std::move(answer)), piece_(piece) {
        listener_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address starts zeroed, so copying at most one byte less than its size leaves the
        // path terminated.
        std::strncpy(address.sun_path, path.c_str(), sizeof(address.sun_path) - 1);
        bound_ = ::bind(listener_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0 &&
                 ::listen(listener_, 4) == 0;
        // Started in the body, when mutex_ and request_, declared after thread_, are already
        // constructed.
        if (bound_) thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the flag ends the wait of a silent sway, the shutdown wakes an accept no
    // client came to, and only after the join is the descriptor closed, so serve() never works on
    // a closed one.
    ~StandInSway() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        if (thread_.joinable()) thread_.join();
        ::close(listener_);
    }
    bool bound() const { return bound_; }
    // Empty until serve() has finished reading, so a test can wait for it to fill. It returns a
    // copy taken under the lock, because the other thread writes it.
    std::string request() const {
        std::lock_guard lock(mutex_);
        return request_;
    }

private:
    void serve() {
        const int client = ::accept(listener_, nullptr, nullptr);
        if (client < 0) return;
        std::string got;
        char buffer[4096];
        // Requests and replies share one framing, so the parser under test also tells when the
        // request is complete. A client that leaves early ends the loop, and what came so far is
        // kept.
        while (!SwayIpc::parse(got).message) {
            const ssize_t n = ::recv(client, buffer, sizeof(buffer), 0);
            if (n <= 0) break;
            got.append(buffer, std::size_t(n));
        }
        {
            std::lock_guard lock(mutex_);
            request_ = got;
        }
        // MSG_NOSIGNAL turns a send to a client that has left into an error, where SIGPIPE would
        // end the test program.
        for (std::size_t at = 0; at < answer_.size(); at += piece_) {
            ::send(client, answer_.data() + at, std::min(piece_, answer_.size() - at), MSG_NOSIGNAL);
            // The pause lets the pieces arrive apart, so the reader has to put them together.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A sway that never answers holds the connection open.
        while (answer_.empty() && !stopping_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ::close(client);
    }

    std::string answer_;
    // Must not be zero, or the sending loop would stay at its first byte.
    std::size_t piece_;
    int listener_ = -1;
    bool bound_ = false;
    // Set by the destroying thread and read by serve() without the lock, hence atomic.
    std::atomic<bool> stopping_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::string request_;
};

TEST(SwayIpc, OnlyASocketOfThisUserIsTrusted) {
    TemporaryFolder root;
    const auto socket = root.path() / "sway-ipc.sock";
    StandInSway sway(socket, "");
    ASSERT_TRUE(sway.bound());
    const auto file = root.path() / "plain";
    std::ofstream(file) << "not a socket";
    const auto link = root.path() / "link.sock";
    std::filesystem::create_symlink(socket, link);

    // An accepted path comes back unchanged.
    EXPECT_EQ(plumi::platform::swaySocket(socket.c_str()), socket);
    EXPECT_EQ(plumi::platform::swaySocket(link.c_str()), std::nullopt) << "a link may lead anywhere";
    EXPECT_EQ(plumi::platform::swaySocket(file.c_str()), std::nullopt);
    EXPECT_EQ(plumi::platform::swaySocket((root.path() / "missing").c_str()), std::nullopt);
    EXPECT_EQ(plumi::platform::swaySocket("relative.sock"), std::nullopt);
    EXPECT_EQ(plumi::platform::swaySocket(""), std::nullopt);
    // A null pointer is what getenv gives for an unset variable.
    EXPECT_EQ(plumi::platform::swaySocket(nullptr), std::nullopt);
    // Another user's socket (as root, one handed to nobody).
    if (::geteuid() == 0) {
        // Only root can give a file away, so other users skip this. The same path passed above, so
        // the owner alone makes the difference.
        ASSERT_EQ(::chown(socket.c_str(), 65534, 65534), 0);
        EXPECT_EQ(plumi::platform::swaySocket(socket.c_str()), std::nullopt);
    }
}

TEST(SwayIpc, ARequestIsAnsweredOnTheMainLoopAndASilentSwayCostsItNothing) {
    struct Case {
        const char* name;
        std::string answer;
        std::size_t piece;
        std::optional<std::string> reply;
    };
    const std::string tree = R"({"type":"root","nodes":[]})";
    // The tree is 26 bytes, 40 with its header, so pieces of 3 take 14 sends and split even the
    // header. The third answer is well framed but has type 3 where 4 was asked, and counts as
    // none.
    const Case cases[] = {
        {"a whole answer", header(std::uint32_t(tree.size()), 4) + tree, 1 << 20, tree},
        {"an answer in pieces", header(std::uint32_t(tree.size()), 4) + tree, 3, tree},
        {"an answer to another question", header(2, 3) + "[]", 1 << 20, std::nullopt},
        {"no answer", "", 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TemporaryFolder root;
        const auto socket = root.path() / "sway-ipc.sock";
        StandInSway sway(socket, c.answer, c.piece);
        ASSERT_TRUE(sway.bound());
        const SwayIpc ipc(socket, 500);
        bool answered = false;
        std::optional<std::string> reply;
        // The main loop keeps turning while sway is asked.
        int turns = 0;
        const guint ticker = countLoopTurns(turns);
        // The callback writes to locals of this pass. The token is declared after them and so goes
        // first.
        auto token = ipc.send(SwayIpc::Type::getTree, "", [&](std::optional<std::string> got) {
            answered = true;
            reply = std::move(got);
        });
        EXPECT_TRUE(spinUntil([&] { return answered; }, 10));
        g_source_remove(ticker);
        EXPECT_EQ(reply, c.reply);
        EXPECT_EQ(sway.request(), header(0, 4));
        if (c.answer.empty()) {
            EXPECT_GE(turns, 10) << "the main loop stood still while sway was silent";
        }
    }
}

TEST(SwayIpc, ADroppedRequestCallsNobody) {
    TemporaryFolder root;
    const auto socket = root.path() / "sway-ipc.sock";
    // A proper answer to getOutputs, so the silence below comes from the dropped token and not
    // from a refused reply.
    StandInSway sway(socket, header(2, 3) + "[]");
    ASSERT_TRUE(sway.bound());
    const SwayIpc ipc(socket, 500);
    bool called = false;
    auto token = ipc.send(SwayIpc::Type::getOutputs, "", [&](std::optional<std::string>) { called = true; });
    // Dropped before the main loop has turned, so the callback has had no chance to run.
    token.reset();
    // The request still goes out and is answered; nobody hears of it.
    EXPECT_TRUE(spinUntil([&] { return !sway.request().empty(); }, 10));
    // A condition that never holds turns the loop for the full 0.3 s, time for a late callback to
    // show itself.
    spinUntil([] { return false; }, 0.3);
    EXPECT_FALSE(called);
}

TEST(SwayIpc, TheTreeSaysWhichOutputShowsAWindowFullScreen) {
    const std::string outputs =
        R"([{"name":"HEADLESS-1","active":true,"rect":{"x":0,"y":0,"width":1280,"height":720}},
            {"name":"HEADLESS-2","active":true,"rect":{"x":1280,"y":0,"width":1280,"height":720}}])";
    EXPECT_EQ(plumi::platform::swayOutputAt(outputs, {0, 0, 1280, 720}), "HEADLESS-1");
    EXPECT_EQ(plumi::platform::swayOutputAt(outputs, {1280, 0, 1280, 720}), "HEADLESS-2");
    // The two outputs cover x from 0 to 2560, so a window at 5000 lies on neither and gets an
    // empty name.
    EXPECT_EQ(plumi::platform::swayOutputAt(outputs, {5000, 0, 10, 10}), "");
    EXPECT_EQ(plumi::platform::swayOutputAt("not json", {0, 0, 10, 10}), "");

    // Window 77 always sits under HEADLESS-2; only its mode, visibility and width vary.
    const auto tree = [](bool fullScreen, bool visible, int width) {
        return std::string(R"({"type":"root","nodes":[
            {"type":"output","name":"__i3","rect":{"x":0,"y":0,"width":0,"height":0},"nodes":[]},
            {"type":"output","name":"HEADLESS-2","rect":{"x":1280,"y":0,"width":1280,"height":720},"nodes":[
              {"type":"workspace","nodes":[{"type":"con","window":77,"visible":)") +
               (visible ? "true" : "false") + R"(,"fullscreen_mode":)" + (fullScreen ? "1" : "0") +
               R"(,"rect":{"x":1280,"y":0,"width":)" + std::to_string(width) + R"(,"height":720}}]}]}]})";
    };
    EXPECT_EQ(plumi::platform::swayShowsFullScreen(tree(true, true, 1280), 77, "HEADLESS-2"), true);
    EXPECT_EQ(plumi::platform::swayShowsFullScreen(tree(true, true, 1280), 77, "HEADLESS-1"), false);
    EXPECT_EQ(plumi::platform::swayShowsFullScreen(tree(false, true, 640), 77, "HEADLESS-2"), false);
    EXPECT_EQ(plumi::platform::swayShowsFullScreen(tree(true, false, 1280), 77, "HEADLESS-2"), false);
    EXPECT_EQ(plumi::platform::swayShowsFullScreen(tree(true, true, 1280), 78, "HEADLESS-2"), false);
    // Unreadable JSON gives no verdict at all, unlike the false for a window that is absent or not
    // shown full screen.
    EXPECT_EQ(plumi::platform::swayShowsFullScreen("{", 77, "HEADLESS-2"), std::nullopt);
}

}  // namespace swayipc
