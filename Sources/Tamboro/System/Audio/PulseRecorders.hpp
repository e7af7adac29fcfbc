#pragma once

// Who records from a microphone, as the sound server knows it: PulseAudio
// source outputs that are not corked, on sources that are not the monitor of
// an output (listening to the speakers is not a call). PipeWire's pulse server
// answers the same questions.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace plumi {

struct AudioRecorder {
    pid_t pid = 0;  // 0 when the client did not say
    std::string applicationName;
    std::string binary;
};

class PulseRecorders {
public:
    // How long one question waits for the server's answer.
    static constexpr std::chrono::milliseconds questionWait{500};

    // The default server, or the one named ("unix:/path").
    explicit PulseRecorders(std::optional<std::string> server = std::nullopt);
    ~PulseRecorders();
    PulseRecorders(const PulseRecorders&) = delete;
    PulseRecorders& operator=(const PulseRecorders&) = delete;

    // Nothing when no server answers; never starts one. One connection
    // serves question after question until it fails; while no server can be
    // reached, fewer questions try to connect (at least every tenth). Ask
    // from one thread at a time.
    std::optional<std::vector<AudioRecorder>> recorders();
    // True when the next question would be answered with nothing, unasked,
    // and counts it as asked: lets a caller that asks on another thread
    // leave that thread asleep. Safe from any thread.
    bool skipQuestion();
    // Whether the last question went unanswered because the server took it
    // and ran out of time, rather than because no server could be reached.
    // Safe from any thread.
    bool lastQuestionTimedOut() const { return timedOut_; }

private:
    class Connection;

    std::optional<std::string> server_;
    std::unique_ptr<Connection> connection_;
    int failedConnects_ = 0;                // in a row
    std::atomic<int> questionsToSkip_ = 0;  // before the next try to connect
    std::atomic<bool> timedOut_ = false;
};

// Reads capture devices that run, from /proc/asound: the fallback when no
// sound server can say who records. Loopback cards are not microphones.
bool alsaCaptureRunning(const std::string& asoundRoot = "/proc/asound");

}  // namespace plumi
