#pragma once

// sway's control socket, spoken as i3's IPC: each message is the magic
// "i3-ipc", the payload's length and the message type (32-bit, host order),
// then the payload (a command list or JSON). The socket is trusted only when
// it is the one SWAYSOCK names and this user owns it.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plumi::platform {

// The socket at the path `named`, when it is a socket (not a link to one)
// owned by this process's user; nothing otherwise.
std::optional<std::filesystem::path> swaySocket(const char* named);
// The same, from this process's environment.
std::optional<std::filesystem::path> swaySocket();

class SwayIpc {
public:
    enum class Type : std::uint32_t { runCommand = 0, getOutputs = 3, getTree = 4 };

    struct Message {
        std::uint32_t type = 0;
        std::string payload;
    };

    // One message as it goes on the socket.
    static std::string frame(Type type, std::string_view payload);
    // The first whole message in `bytes`, and how many bytes it took;
    // nothing while it is incomplete. A stream that does not start with the
    // magic, or announces more than `limit` bytes, is no message at all:
    // `broken` says so.
    struct Read {
        std::optional<Message> message;
        std::size_t used = 0;
        bool broken = false;
    };
    static Read parse(std::string_view bytes, std::size_t limit = 64u << 20);

    explicit SwayIpc(std::filesystem::path socket, int timeoutMs = 1000);

    // Sends one message and reads its reply on a worker thread, within the
    // bound; `reply` then runs on the main loop with the reply's payload, or
    // nothing on any failure, unless the returned token was dropped first.
    [[nodiscard]] std::shared_ptr<void> send(Type type, std::string payload,
                                             std::function<void(std::optional<std::string>)> reply) const;

    // The same, waiting for the reply here (for tools and tests).
    std::optional<std::string> sendNow(Type type, std::string_view payload) const;

private:
    std::filesystem::path socket_;
    int timeoutMs_;
};

}  // namespace plumi::platform
