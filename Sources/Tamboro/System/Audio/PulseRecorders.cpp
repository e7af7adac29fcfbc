#include "Tamboro/System/Audio/PulseRecorders.hpp"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Platform/Shell/SystemClock.hpp"

namespace plumi {

// Named, not anonymous: the connection class below keeps these, and a
// class with outside linkage must not hold what only this file can name.
namespace pulseclient {

constexpr auto queryTimeout = PulseRecorders::questionWait;

// Questions answered with nothing, unasked, after 1, 2, 3, 4 or more failed
// connections in a row: every try costs a new client context (its
// configuration read, its memory pool mapped), so a machine without a sound
// server is asked at once again, then every tenth question at the least.
constexpr std::array<int, 4> skipsAfterFailures{0, 1, 3, 9};

struct LoopFree {
    void operator()(pa_mainloop* loop) const { pa_mainloop_free(loop); }
};
struct ContextEnd {
    void operator()(pa_context* context) const {
        pa_context_disconnect(context);
        pa_context_unref(context);
    }
};
struct ProplistFree {
    void operator()(pa_proplist* props) const { pa_proplist_free(props); }
};
// An operation still under way when given up is cancelled, so that its
// callback never runs on a list that is gone.
struct OperationEnd {
    void operator()(pa_operation* op) const {
        if (pa_operation_get_state(op) == PA_OPERATION_RUNNING) pa_operation_cancel(op);
        pa_operation_unref(op);
    }
};
using Operation = std::unique_ptr<pa_operation, OperationEnd>;

struct SourceList {
    bool done = false;
    std::set<std::uint32_t> monitors;
};

struct OutputList {
    bool done = false;
    std::vector<std::pair<std::uint32_t, AudioRecorder>> outputs;  // source index, recorder
};

std::string property(const pa_proplist* props, const char* key) {
    const char* value = props ? pa_proplist_gets(props, key) : nullptr;
    return value ? value : "";
}

}  // namespace pulseclient

using namespace pulseclient;

// One client connection with its own loop, kept between questions: opening
// one costs the server a new client each time. Only the thread that asks
// touches it; the loop runs only while a question waits for its answer.
class PulseRecorders::Connection {
public:
    static std::unique_ptr<Connection> open(const std::optional<std::string>& server, bool& timedOut) {
        auto connection = std::unique_ptr<Connection>(new Connection);
        connection->loop_.reset(pa_mainloop_new());
        if (!connection->loop_) return nullptr;
        std::unique_ptr<pa_proplist, ProplistFree> props(pa_proplist_new());
        pa_proplist_sets(props.get(), PA_PROP_APPLICATION_NAME, "Tamboro");
        // Questions only, no audio: no memory shared with the server (a memfd
        // pool and a ring buffer per connection otherwise). Libraries before
        // 15.0 ignore the property.
        pa_proplist_sets(props.get(), PA_PROP_CONTEXT_FORCE_DISABLE_SHM, "1");
        connection->context_.reset(
            pa_context_new_with_proplist(pa_mainloop_get_api(connection->loop_.get()), "Tamboro", props.get()));
        if (!connection->context_) return nullptr;
        if (pa_context_connect(connection->context_.get(), server ? server->c_str() : nullptr, PA_CONTEXT_NOAUTOSPAWN,
                               nullptr) < 0)
            return nullptr;
        if (!connection->runUntil([&] { return connection->state() == PA_CONTEXT_READY; })) {
            timedOut = connection->timedOut;
            return nullptr;
        }
        return connection;
    }

    pa_context_state_t state() const { return pa_context_get_state(context_.get()); }
    // The last wait ended on its deadline, not on an answer or a break.
    bool timedOut = false;

    // The server closed it or went away (not merely slow to answer).
    bool broken() const { return state() == PA_CONTEXT_FAILED || state() == PA_CONTEXT_TERMINATED; }

    std::optional<std::vector<AudioRecorder>> recorders() {
        OutputList outputs;
        Operation op(pa_context_get_source_output_info_list(
            context_.get(),
            [](pa_context*, const pa_source_output_info* info, int eol, void* data) {
                auto* list = static_cast<OutputList*>(data);
                if (eol) {
                    list->done = true;
                    return;
                }
                if (!info || info->corked) return;
                AudioRecorder recorder;
                const std::string pid = property(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
                recorder.pid = static_cast<pid_t>(std::strtol(pid.c_str(), nullptr, 10));
                if (recorder.pid < 0) recorder.pid = 0;
                recorder.applicationName = property(info->proplist, PA_PROP_APPLICATION_NAME);
                recorder.binary = property(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY);
                list->outputs.emplace_back(info->source, recorder);
            },
            &outputs));
        if (!op || !runUntil([&] { return outputs.done; })) return std::nullopt;
        // Nobody records: no need to know which sources are monitors.
        if (outputs.outputs.empty()) return std::vector<AudioRecorder>{};

        SourceList sources;
        op.reset(pa_context_get_source_info_list(
            context_.get(),
            [](pa_context*, const pa_source_info* info, int eol, void* data) {
                auto* list = static_cast<SourceList*>(data);
                if (eol) {
                    list->done = true;
                    return;
                }
                if (info && info->monitor_of_sink != PA_INVALID_INDEX) list->monitors.insert(info->index);
            },
            &sources));
        if (!op || !runUntil([&] { return sources.done; })) return std::nullopt;

        std::vector<AudioRecorder> result;
        for (auto& [source, recorder] : outputs.outputs) {
            if (!sources.monitors.count(source)) result.push_back(std::move(recorder));
        }
        return result;
    }

private:
    Connection() = default;

    // Runs the loop until `finished` or the deadline; false on the deadline
    // or when the connection breaks.
    template <class F>
    bool runUntil(F finished) {
        const platform::Deadline deadline(std::chrono::duration<double>(queryTimeout).count());
        while (!finished()) {
            if (broken()) return false;
            const auto left = std::chrono::microseconds(static_cast<long long>(deadline.secondsLeft() * 1e6));
            if (left.count() <= 0) {
                timedOut = true;
                return false;
            }
            if (pa_mainloop_prepare(loop_.get(), static_cast<int>(left.count())) < 0) return false;
            if (pa_mainloop_poll(loop_.get()) < 0) return false;
            if (pa_mainloop_dispatch(loop_.get()) < 0) return false;
        }
        return true;
    }

    // The loop outlives the context that runs on it.
    std::unique_ptr<pa_mainloop, LoopFree> loop_;
    std::unique_ptr<pa_context, ContextEnd> context_;
};

PulseRecorders::PulseRecorders(std::optional<std::string> server) : server_(std::move(server)) {}

PulseRecorders::~PulseRecorders() = default;

std::optional<std::vector<AudioRecorder>> PulseRecorders::recorders() {
    if (connection_ && connection_->state() != PA_CONTEXT_READY) connection_.reset();
    // Questions are skipped only while no connection is kept.
    if (!connection_ && skipQuestion()) return std::nullopt;
    const bool kept = connection_ != nullptr;
    bool closed = false;
    bool timedOut = false;
    const auto ask = [&]() -> std::optional<std::vector<AudioRecorder>> {
        if (!connection_) {
            connection_ = Connection::open(server_, timedOut);
            if (!connection_) {
                failedConnects_ = std::min(failedConnects_ + 1, static_cast<int>(skipsAfterFailures.size()));
                questionsToSkip_ = skipsAfterFailures[static_cast<std::size_t>(failedConnects_ - 1)];
                return std::nullopt;
            }
            failedConnects_ = 0;
        }
        auto answer = connection_->recorders();
        if (answer) return answer;
        // Failed or too slow: the next question starts afresh.
        closed = connection_->broken();
        timedOut = connection_->timedOut;
        connection_.reset();
        return std::nullopt;
    };
    auto answer = ask();
    // A kept connection found closed says nothing about the server now (it
    // may have restarted since the last question): ask once on a new one.
    if (!answer && kept && closed) answer = ask();
    timedOut_ = !answer && timedOut;
    return answer;
}

bool PulseRecorders::skipQuestion() {
    int left = questionsToSkip_.load();
    while (left > 0 && !questionsToSkip_.compare_exchange_weak(left, left - 1)) {
    }
    return left > 0;
}

bool alsaCaptureRunning(const std::string& asoundRoot) {
    namespace fs = std::filesystem;
    std::error_code error;
    for (fs::directory_iterator card(asoundRoot, error), end; !error && card != end; card.increment(error)) {
        const std::string cardName = card->path().filename().string();
        if (!cardName.starts_with("card")) continue;
        std::ifstream idFile(card->path() / "id");
        std::string id;
        std::getline(idFile, id);
        if (id == "Loopback") continue;
        std::error_code inner;
        for (fs::directory_iterator pcm(card->path(), inner); !inner && pcm != end; pcm.increment(inner)) {
            const std::string pcmName = pcm->path().filename().string();
            if (!pcmName.starts_with("pcm") || !pcmName.ends_with("c")) continue;
            std::error_code subError;
            for (fs::directory_iterator sub(pcm->path(), subError); !subError && sub != end; sub.increment(subError)) {
                if (!sub->path().filename().string().starts_with("sub")) continue;
                std::ifstream status(sub->path() / "status");
                std::string line;
                while (std::getline(status, line)) {
                    if (line.starts_with("state:") && line.find("RUNNING") != std::string::npos) return true;
                }
            }
        }
    }
    return false;
}

}  // namespace plumi
