/*
 * Runs a tool as a child process and turns its output into the list of current screen capturers. A
 * detached thread reads the pipe and posts chunks to a serial queue, where they are cut into
 * lines, decoded and stored. A second thread looks back once per launch and yields to anything the
 * live stream has said. Stream state belongs to the queue, while the results sit behind a mutex
 * for readers on other threads. The end of a stream clears the list and schedules a relaunch with
 * a growing delay.
 */
#include "Tamboro/System/Capture/CaptureLog.hpp"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <mutex>
#include <thread>

#include "PlumiCore/Sensing/CaptureAttribution.hpp"
#include "Tamboro/System/Capture/SocketWatch.hpp"
#include "Tamboro/System/Process/SerialQueue.hpp"
#include "Tamboro/System/Process/Spawn.hpp"
#include "Tamboro/System/Text/Utf8.hpp"

namespace plumi {

namespace {

// Keeps no state, so each line is judged by itself.
class LogEventDecoder final : public CaptureLineDecoder {
public:
    std::optional<std::vector<std::string>> line(std::string_view text) override {
        return CaptureAttribution::screenCapturers(text);
    }
};

}  // namespace

std::unique_ptr<CaptureLineDecoder> makeLogEventDecoder() { return std::make_unique<LogEventDecoder>(); }

// Held by shared_ptr so that threads and queued blocks can take weak references and do nothing
// once it is gone.
struct CaptureLog::Core : std::enable_shared_from_this<Core> {
    Core(CaptureSource s, Options o) : source(std::move(s)), options(std::move(o)) {
        // Without a clock the log stamps nothing: every change settles at once.
        if (!options.now) options.now = [] { return Time{}; };
    }

    const CaptureSource source;
    Options options;

    // Separate from `lock`, so replacing the callback never contends with readers of the results.
    std::mutex onChangeMutex;
    std::function<void()> onChange;

    // Shared with the detector and the notes.
    mutable std::mutex lock;
    // Nothing means "not known"; an empty list means "known that no one captures".
    std::optional<std::vector<std::string>> latest;
    std::optional<Time> settleUntil;
    // Whether the current stream has delivered an attribution; if so, a look-back result is older
    // news and is dropped.
    bool heardLive = false;

    // Touched only on `queue`.
    struct Stream {
        pid_t pid;
        // Tells this stream's queued chunks from those of an earlier one.
        std::uint64_t generation;
    };
    std::optional<Stream> stream;
    std::uint64_t generations = 0;
    std::string buffer;
    bool skippingLongLine = false;
    std::unique_ptr<CaptureLineDecoder> decoder;
    bool stopped = false;
    // Restarts scheduled since the last live attribution; sets the next delay.
    std::int64_t failures = 0;
    std::unique_ptr<SocketWatch> socketWatch;  // while the tool's server is missing

    SerialQueue queue;  // last: its thread must end before the rest goes

    void changed() {
        std::function<void()> callback;
        {
            std::lock_guard guard(onChangeMutex);
            // Copied under the mutex and called outside it, so the callback may itself call
            // setOnChange without deadlock.
            callback = onChange;
        }
        if (callback) callback();
    }

    void launch() {
        // Retries, the socket watch and start() can all queue a launch; the extra ones end here.
        if (stopped || stream) return;
        if (!serverReachable()) return;
        auto child = spawnChild(source.streamCommand, true);
        if (!child) {
            retryLater();
            return;
        }
        const std::uint64_t generation = ++generations;
        stream = Stream{child->pid, generation};
        // Leftovers of the previous stream, such as half a line, must not be joined to the new
        // output.
        buffer.clear();
        skippingLongLine = false;
        decoder = source.makeDecoder ? source.makeDecoder() : nullptr;
        {
            std::lock_guard guard(lock);
            heardLive = false;
            // Opened before the look-back thread starts, since that thread closes the window; the
            // other way round, a quick look-back could be overwritten and the window left open.
            settleUntil = options.now() + options.settleSeconds;
        }
        pump(child->pid, child->output, generation);
        std::weak_ptr<Core> weak = shared_from_this();
        // Has its own thread because it waits for the tool to finish, and the queue must go on
        // handling live output meanwhile.
        std::thread([weak] {
            if (auto core = weak.lock()) core->lookBack();
        }).detach();
    }

    // Whether the tool's server is there; when it is not, waits for its socket
    // and launches once it appears instead of starting a tool that would fail.
    bool serverReachable() {
        if (!source.socket) return true;
        std::error_code error;
        // An empty path makes neither a launch nor a watch, so the log stays idle.
        if (!source.socket->empty() && std::filesystem::exists(*source.socket, error)) {
            socketWatch.reset();
            return true;
        }
        if (!socketWatch && !source.socket->empty()) {
            std::weak_ptr<Core> weak = shared_from_this();
            socketWatch = std::make_unique<SocketWatch>(*source.socket, [weak] {
                if (auto core = weak.lock()) {
                    // Launching is left to the queue, because launch() destroys the watch and must
                    // not do so from inside the watch's own callback.
                    core->queue.async([weak] {
                        if (auto c = weak.lock()) c->launch();
                    });
                }
            });
        }
        return false;
    }

    // Reads the stream's output on a thread of its own and hands each chunk, and
    // finally the end, to the queue.
    void pump(pid_t pid, int fd, std::uint64_t generation) {
        std::weak_ptr<Core> weak = shared_from_this();
        std::thread([weak, pid, fd, generation] {
            char chunk[16384];
            while (true) {
                const ssize_t n = read(fd, chunk, sizeof chunk);
                if (n < 0 && errno == EINTR) continue;
                if (n <= 0) break;
                auto core = weak.lock();
                if (!core) continue;  // keep draining so the child never blocks
                // The bytes are copied, as the next read overwrites `chunk`.
                core->queue.async([weak, data = std::string(chunk, static_cast<std::size_t>(n)), generation] {
                    if (auto c = weak.lock()) c->received(data, generation);
                });
            }
            close(fd);
            int status = 0;
            // Reaps the child so that no zombie stays behind; the end is posted after that, behind
            // all chunks already queued.
            while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
            }
            if (auto core = weak.lock()) {
                core->queue.async([weak, generation] {
                    if (auto c = weak.lock()) c->ended(generation);
                });
            }
        }).detach();
    }

    void received(const std::string& data, std::uint64_t generation) {
        // Output of a stream that is no longer the current one says nothing.
        if (!stream || stream->generation != generation) return;
        buffer += data;
        // Chunks break anywhere: with "ab\ncd" in the buffer, "ab" is handled and "cd" waits for
        // the next chunk.
        std::size_t start = 0;
        while (true) {
            const std::size_t feed = buffer.find('\n', start);
            if (feed == std::string::npos) break;
            if (skippingLongLine) {
                // This feed ends the oversized line, so its tail is thrown away and the next line
                // counts again.
                skippingLongLine = false;
            } else {
                handleLine(std::string_view(buffer).substr(start, feed - start));
            }
            start = feed + 1;
        }
        buffer.erase(0, start);
        // An endless line must not eat memory: drop it up to its line feed.
        if (buffer.size() > options.maxLineBytes) {
            buffer.clear();
            buffer.shrink_to_fit();
            // Stays set over further chunks without a line feed, while the buffer is emptied again
            // each time it passes the limit.
            skippingLongLine = true;
        }
    }

    void handleLine(std::string_view line) {
        if (!isValidUtf8(line) || !decoder) return;
        auto capturers = decoder->line(line);
        // A line that completes no attribution leaves the list, the window and the failure count
        // as they are.
        if (!capturers) return;
        // The stream has proved itself, so the next restart begins at the base delay again.
        failures = 0;
        bool didChange = false;
        {
            std::lock_guard guard(lock);
            heardLive = true;
            settleUntil.reset();
            if (latest != capturers) {
                latest = std::move(capturers);
                didChange = true;
            }
        }
        if (didChange) changed();
    }

    void ended(std::uint64_t generation) {
        // After stopOnQueue() there is no stream, so a deliberate stop returns here and schedules
        // no restart.
        if (!stream || stream->generation != generation) return;
        stream.reset();
        bool cleared = false;
        {
            std::lock_guard guard(lock);
            heardLive = false;
            if (latest) {
                // Nobody updates the list now, so it goes back to "not known" instead of growing
                // stale.
                latest.reset();
                cleared = true;
            }
        }
        if (cleared) changed();
        retryLater();
    }

    void retryLater() {
        if (stopped) return;
        // Computed before the count goes up: by default the first retry waits 30 seconds, the
        // second 60.
        const double delay = retryDelay(failures, options.retryBase, options.retryLimit);
        ++failures;
        std::weak_ptr<Core> weak = shared_from_this();
        queue.asyncAfter(delay, [weak] {
            if (auto c = weak.lock()) c->launch();
        });
    }

    std::optional<std::vector<std::string>> lastChange() const {
        auto output = runAndRead(source.lookBackCommand, options.lookBackTimeout);
        if (!output || !isValidUtf8(*output) || !source.makeDecoder) return std::nullopt;
        // A decoder of its own, because this runs off the queue and must not disturb the live
        // one's state.
        auto lookBackDecoder = source.makeDecoder();
        std::optional<std::vector<std::string>> newest;
        // The tool writes the oldest entry first: the last attribution wins.
        std::size_t start = 0;
        // Also takes a last line without a feed: for "a\nb" the starts are 0 and 2, then 4 exceeds
        // the size of 3. A final feed yields one empty line, which is skipped.
        while (start <= output->size()) {
            std::size_t feed = output->find('\n', start);
            if (feed == std::string::npos) feed = output->size();
            std::string_view line = std::string_view(*output).substr(start, feed - start);
            if (!line.empty()) {
                if (auto capturers = lookBackDecoder->line(line)) newest = std::move(capturers);
            }
            start = feed + 1;
        }
        return newest;
    }

    void lookBack() {
        auto result = lastChange();
        bool didChange = false;
        {
            std::lock_guard guard(lock);
            // Closes the window whatever the look-back found, even when the tool failed.
            settleUntil.reset();
            if (heardLive) return;  // the live stream has already spoken
            if (latest != result) {
                latest = std::move(result);
                didChange = true;
            }
        }
        if (didChange) changed();
    }

    void stopOnQueue() {
        stopped = true;
        socketWatch.reset();
        // A negative pid addresses the process group, so helpers of the tool in it end too. The
        // pump thread then sees the end of output and reaps the child.
        if (stream) kill(-stream->pid, SIGTERM);
        stream.reset();
    }
};

CaptureLog::CaptureLog(CaptureSource source, Options options)
    : core_(std::make_shared<Core>(std::move(source), std::move(options))) {}

CaptureLog::~CaptureLog() {
    stop();
    // Comes after stop(), which needs the queue to run its block.
    core_->queue.shutdown();
}

void CaptureLog::setOnChange(std::function<void()> onChange) {
    std::lock_guard guard(core_->onChangeMutex);
    core_->onChange = std::move(onChange);
}

void CaptureLog::start() {
    // The block holds the reader until launch has run.
    core_->queue.async([core = core_] { core->launch(); });
}

void CaptureLog::stop() {
    // Waits for the block to run, so a raw pointer is enough.
    core_->queue.sync([core = core_.get()] { core->stopOnQueue(); });
}

void CaptureLog::lookBackNow() { core_->lookBack(); }

std::optional<std::vector<std::string>> CaptureLog::latest() const {
    std::lock_guard guard(core_->lock);
    return core_->latest;
}

std::optional<Time> CaptureLog::settleUntil() const {
    std::lock_guard guard(core_->lock);
    return core_->settleUntil;
}

double CaptureLog::retryDelay(std::int64_t failures, double base, double limit) {
    if (failures < 0) failures = 0;
    double delay = base;
    // Stops doubling once the limit is reached, so a huge count costs few steps. With 30 and 600,
    // four failures give 480, and five give 960, cut to 600.
    for (std::int64_t i = 0; i < failures && delay < limit; ++i) delay *= 2;
    return std::min(delay, limit);
}

}  // namespace plumi
