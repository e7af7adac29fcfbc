/*
 * Speaks the IPC with one connection for each request: frame builds the bytes, exchange sends them
 * and feeds the growing answer to parse until a whole message is there. sendNow does this on the
 * calling thread, while send hands a Job to a GTask worker and answers on the main loop. Worker
 * and callback share the Job without a lock, because the callback runs only after the worker has
 * returned its result.
 */
#include "Platform/Shell/SwayIpc.hpp"

#include <gio/gio.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "Platform/Shell/SystemClock.hpp"

namespace plumi::platform {

namespace {

constexpr std::string_view magic = "i3-ipc";
// 6 bytes of magic and two 4-byte numbers make 14.
constexpr std::size_t headerSize = magic.size() + 2 * sizeof(std::uint32_t);

class Socket {
public:
    explicit Socket(int fd) : fd_(fd) {}
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Waits for `events` on `fd` until the deadline; false when it passed.
bool ready(int fd, short events, const Deadline& deadline) {
    for (;;) {
        const double left = deadline.secondsLeft();
        if (!(left > 0)) return false;
        pollfd one{.fd = fd, .events = events, .revents = 0};
        // Rounded up so that a remainder of 0.4 ms waits 1 ms; cut down to 0, poll would return at
        // once and the loop would spin until the deadline.
        const int n = ::poll(&one, 1, int(std::ceil(left * 1000)));
        // An error or hang-up on the socket also counts as ready; the caller's next socket call
        // then meets it.
        if (n > 0) return true;
        if (n < 0 && errno != EINTR) return false;
    }
}

// One exchange on a nonblocking socket, bounded as a whole by the deadline.
std::optional<std::string> exchange(const std::filesystem::path& path, const std::string& request, std::uint32_t type,
                                    const Deadline& deadline) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = path.string();
    // The closing zero must fit as well, so a name exactly as long as sun_path is already refused.
    if (name.size() >= sizeof(address.sun_path)) return std::nullopt;
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    Socket socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (socket.fd() < 0) return std::nullopt;
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        if (errno != EINPROGRESS && errno != EAGAIN) return std::nullopt;
        int error = 0;
        socklen_t length = sizeof(error);
        if (!ready(socket.fd(), POLLOUT, deadline) ||
            ::getsockopt(socket.fd(), SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
            return std::nullopt;
    }
    // A send may take only part of the request, so each round goes on from what was sent.
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE, which by default
    // ends the process.
    for (std::size_t sent = 0; sent < request.size();) {
        const ssize_t n = ::send(socket.fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n > 0) sent += std::size_t(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR) return std::nullopt;
        else if (!ready(socket.fd(), POLLOUT, deadline)) return std::nullopt;
    }
    std::string received;
    char buffer[16384];
    for (;;) {
        // sway may send events first to a subscriber; this socket subscribes
        // to none, so the first whole message is the reply.
        const SwayIpc::Read read = SwayIpc::parse(received);
        if (read.broken) return std::nullopt;
        if (read.message) {
            if (read.message->type != type) return std::nullopt;
            return read.message->payload;
        }
        // A return of 0 means the peer closed before a whole message came; the part received is
        // dropped and never passed on as a reply.
        const ssize_t n = ::recv(socket.fd(), buffer, sizeof(buffer), 0);
        if (n > 0) received.append(buffer, std::size_t(n));
        else if (n == 0) return std::nullopt;
        else if (errno != EAGAIN && errno != EINTR) return std::nullopt;
        else if (!ready(socket.fd(), POLLIN, deadline)) return std::nullopt;
    }
}

// Holds copies of all that one send needs, so the worker never touches the SwayIpc, which may be
// gone by then.
struct Job {
    std::filesystem::path socket;
    std::string request;
    std::uint32_t type = 0;
    double seconds = 1;
    std::optional<std::string> reply;
    std::function<void(std::optional<std::string>)> answer;
    std::shared_ptr<bool> wanted;
};

}  // namespace

std::optional<std::filesystem::path> swaySocket(const char* named) {
    if (named == nullptr || *named == '\0') return std::nullopt;
    const std::filesystem::path path(named);
    // A relative path would depend on the current working directory.
    if (!path.is_absolute()) return std::nullopt;
    struct stat status {};
    // Only the socket itself, owned by this user: a link or another user's
    // socket may lead to anybody.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode) || status.st_uid != ::getuid())
        return std::nullopt;
    return path;
}

std::optional<std::filesystem::path> swaySocket() { return swaySocket(std::getenv("SWAYSOCK")); }

// The length counts the payload alone: a payload of 4 bytes gives a length field of 4 and a frame
// of 18 bytes.
std::string SwayIpc::frame(Type type, std::string_view payload) {
    std::string out(magic);
    const auto length = static_cast<std::uint32_t>(payload.size());
    const auto kind = static_cast<std::uint32_t>(type);
    out.append(reinterpret_cast<const char*>(&length), sizeof(length));
    out.append(reinterpret_cast<const char*>(&kind), sizeof(kind));
    out.append(payload);
    return out;
}

SwayIpc::Read SwayIpc::parse(std::string_view bytes, std::size_t limit) {
    Read read;
    // Compares only as much of the magic as has arrived: "i3-" is merely incomplete, while "i3x"
    // is broken at once.
    const std::size_t compared = std::min(bytes.size(), magic.size());
    if (bytes.substr(0, compared) != magic.substr(0, compared)) {
        read.broken = true;
        return read;
    }
    if (bytes.size() < headerSize) return read;
    std::uint32_t length = 0, type = 0;
    // Copied out because the number starts at offset 6, where a direct 32-bit read could be
    // misaligned.
    std::memcpy(&length, bytes.data() + magic.size(), sizeof(length));
    std::memcpy(&type, bytes.data() + magic.size() + sizeof(length), sizeof(type));
    // Checked before waiting for the payload, so an oversized message is refused from its header
    // alone.
    if (length > limit) {
        read.broken = true;
        return read;
    }
    // The header is known to be there, so the subtraction cannot wrap. With a length of 4, 17
    // bytes are still incomplete and 20 give a message with used at 18, leaving 2 bytes over.
    if (bytes.size() - headerSize < length) return read;
    read.message = Message{.type = type, .payload = std::string(bytes.substr(headerSize, length))};
    read.used = headerSize + length;
    return read;
}

SwayIpc::SwayIpc(std::filesystem::path socket, int timeoutMs) : socket_(std::move(socket)), timeoutMs_(timeoutMs) {}

std::optional<std::string> SwayIpc::sendNow(Type type, std::string_view payload) const {
    return exchange(socket_, frame(type, payload), static_cast<std::uint32_t>(type), Deadline(timeoutMs_ / 1000.0));
}

std::shared_ptr<void> SwayIpc::send(Type type, std::string payload,
                                    std::function<void(std::optional<std::string>)> reply) const {
    auto wanted = std::make_shared<bool>(true);
    auto* job = new Job{.socket = socket_,
                        .request = frame(type, payload),
                        .type = static_cast<std::uint32_t>(type),
                        .seconds = timeoutMs_ / 1000.0,
                        .reply = std::nullopt,
                        .answer = std::move(reply),
                        .wanted = wanted};
    // The task's callback runs on the main loop (this thread's context).
    GTask* task = g_task_new(
        nullptr, nullptr,
        +[](GObject*, GAsyncResult* result, gpointer) {
            auto* done = static_cast<Job*>(g_task_get_task_data(G_TASK(result)));
            // The job holds one reference to the flag and the caller's token the other. A count of
            // 1 means the token was dropped, so the reply is discarded; dropping it does not stop
            // an exchange under way.
            if (done->wanted.use_count() > 1 && *done->wanted && done->answer) done->answer(std::move(done->reply));
        },
        nullptr);
    // The task owns the job from here and deletes it when the task itself goes, so the callback
    // can still read it.
    g_task_set_task_data(
        task, job, +[](gpointer data) { delete static_cast<Job*>(data); });
    g_task_run_in_thread(
        task, +[](GTask* running, gpointer, gpointer data, GCancellable*) {
            auto* work = static_cast<Job*>(data);
            work->reply = exchange(work->socket, work->request, work->type, Deadline(work->seconds));
            g_task_return_boolean(running, TRUE);
        });
    // The running task keeps a reference of its own until its callback has run.
    g_object_unref(task);
    return wanted;
}

}  // namespace plumi::platform
