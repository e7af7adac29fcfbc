#pragma once

// Keeps an up-to-date list of the apps that capture the screen. A long-lived
// child process streams what the system says about capture; its output is cut
// into lines on the reader's own queue and each attribution line replaces
// `latest`. Every start of the stream also looks back once, so a capture that
// began before the app is known at once, and opens a settling window during
// which `latest` is not yet to be trusted. A stream that ends is restarted
// after 30, 60, 120 ... seconds, at most 600.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PlumiCore/Foundation/Time.hpp"
#include "PlumiCore/Sensing/SmartPauseSensors.hpp"
#include "Tamboro/System/Capture/CaptureSource.hpp"

namespace plumi {

class CaptureLog final : public CaptureReading {
public:
    struct Options {
        double settleSeconds = 10;
        double retryBase = 30;
        double retryLimit = 600;
        std::size_t maxLineBytes = 1 << 20;  // a longer line is skipped, never kept
        double lookBackTimeout = 60;
        std::function<Time()> now;  // the owner's wall clock
    };

    CaptureLog(CaptureSource source, Options options);
    // Stops the stream: a reader never leaves its child process behind.
    ~CaptureLog() override;
    CaptureLog(const CaptureLog&) = delete;
    CaptureLog& operator=(const CaptureLog&) = delete;

    // Called after `latest` changed, on the reader's queue or the look-back's
    // thread, never under the lock. Never assume the main thread.
    void setOnChange(std::function<void()> onChange);

    // Queues the start of the stream and returns at once. Does nothing while a
    // stream runs or after stop().
    void start();
    // Ends the stream for good; returns once it is gone. Not from onChange.
    void stop();
    // Looks back once on the calling thread and folds the result in, unless the
    // live stream has spoken meanwhile.
    void lookBackNow();

    // Each read takes the lock by itself and returns a copy.
    std::optional<std::vector<std::string>> latest() const override;
    std::optional<Time> settleUntil() const override;

    // The restart delay after `failures` restarts without a live attribution.
    static double retryDelay(std::int64_t failures, double base = 30, double limit = 600);

    struct Core;

private:
    std::shared_ptr<Core> core_;
};

}  // namespace plumi
