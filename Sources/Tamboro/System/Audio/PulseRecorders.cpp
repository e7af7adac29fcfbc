#include "Tamboro/System/Audio/PulseRecorders.hpp"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "Platform/Shell/SystemClock.hpp"

namespace plumi {

namespace {

constexpr auto queryTimeout = std::chrono::milliseconds(500);

struct ListState {
    bool done = false;
    std::set<std::uint32_t> monitors;
    std::vector<std::pair<std::uint32_t, AudioRecorder>> outputs;  // source index, recorder
};

std::string property(const pa_proplist* props, const char* key) {
    const char* value = props ? pa_proplist_gets(props, key) : nullptr;
    return value ? value : "";
}

}  // namespace

struct PulseRecorders::Connection {
    pa_mainloop* loop = nullptr;
    pa_context* context = nullptr;
    ~Connection() {
        if (context) {
            pa_context_disconnect(context);
            pa_context_unref(context);
        }
        if (loop) pa_mainloop_free(loop);
    }
    // Runs the loop until `finished` or the deadline; false on the deadline
    // or when the connection breaks.
    template <class F>
    bool runUntil(F finished) {
        const platform::Deadline deadline(std::chrono::duration<double>(queryTimeout).count());
        while (!finished()) {
            const auto state = pa_context_get_state(context);
            if (state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED) return false;
            const auto left = std::chrono::microseconds(static_cast<long long>(deadline.secondsLeft() * 1e6));
            if (left.count() <= 0) return false;
            if (pa_mainloop_prepare(loop, static_cast<int>(left.count())) < 0) return false;
            if (pa_mainloop_poll(loop) < 0) return false;
            if (pa_mainloop_dispatch(loop) < 0) return false;
        }
        return true;
    }
};

PulseRecorders::PulseRecorders(std::optional<std::string> server) : server_(std::move(server)) {}

PulseRecorders::~PulseRecorders() = default;

bool PulseRecorders::connect() {
    if (connection_ && pa_context_get_state(connection_->context) == PA_CONTEXT_READY) return true;
    connection_.reset();
    auto connection = std::make_unique<Connection>();
    connection->loop = pa_mainloop_new();
    if (!connection->loop) return false;
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Tamboro");
    connection->context = pa_context_new_with_proplist(pa_mainloop_get_api(connection->loop), "Tamboro", props);
    pa_proplist_free(props);
    if (!connection->context) return false;
    if (pa_context_connect(connection->context, server_ ? server_->c_str() : nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) <
        0)
        return false;
    if (!connection->runUntil([&] { return pa_context_get_state(connection->context) == PA_CONTEXT_READY; }))
        return false;
    connection_ = std::move(connection);
    return true;
}

std::optional<std::vector<AudioRecorder>> PulseRecorders::recorders() {
    if (!connect()) return std::nullopt;
    ListState sources, outputs;

    pa_operation* op = pa_context_get_source_info_list(
        connection_->context,
        [](pa_context*, const pa_source_info* info, int eol, void* data) {
            auto* state = static_cast<ListState*>(data);
            if (eol) {
                state->done = true;
                return;
            }
            if (info && info->monitor_of_sink != PA_INVALID_INDEX) state->monitors.insert(info->index);
        },
        &sources);
    if (!op) return std::nullopt;
    const bool sourcesDone = connection_->runUntil([&] { return sources.done; });
    if (!sourcesDone) pa_operation_cancel(op);
    pa_operation_unref(op);
    if (!sourcesDone) {
        connection_.reset();
        return std::nullopt;
    }

    op = pa_context_get_source_output_info_list(
        connection_->context,
        [](pa_context*, const pa_source_output_info* info, int eol, void* data) {
            auto* state = static_cast<ListState*>(data);
            if (eol) {
                state->done = true;
                return;
            }
            if (!info || info->corked) return;
            AudioRecorder recorder;
            const std::string pid = property(info->proplist, PA_PROP_APPLICATION_PROCESS_ID);
            recorder.pid = static_cast<pid_t>(std::strtol(pid.c_str(), nullptr, 10));
            if (recorder.pid < 0) recorder.pid = 0;
            recorder.applicationName = property(info->proplist, PA_PROP_APPLICATION_NAME);
            recorder.binary = property(info->proplist, PA_PROP_APPLICATION_PROCESS_BINARY);
            state->outputs.emplace_back(info->source, recorder);
        },
        &outputs);
    if (!op) return std::nullopt;
    const bool outputsDone = connection_->runUntil([&] { return outputs.done; });
    if (!outputsDone) pa_operation_cancel(op);
    pa_operation_unref(op);
    if (!outputsDone) {
        connection_.reset();
        return std::nullopt;
    }

    std::vector<AudioRecorder> result;
    for (auto& [source, recorder] : outputs.outputs) {
        if (!sources.monitors.count(source)) result.push_back(std::move(recorder));
    }
    return result;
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
