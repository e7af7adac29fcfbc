#pragma once

#include <atomic>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "PlumiCore/Mascot/Recap.hpp"
#include "Tamboro/UI/Crew/ShareScript.hpp"

namespace plumi {

class ShareExport;

// A video export on a thread of its own, so the window keeps drawing and
// answering while the 240 frames are made. The main thread asks for the
// progress and the outcome (the owner polls); cancel() is seen between
// frames. The exporter must not be used by anyone else until the job is
// over. Destroying the job cancels it and waits for the thread.
class ShareVideoJob {
public:
    struct Outcome {
        std::optional<std::filesystem::path> file;
        bool cancelled = false;
        std::string error;  // for the log only: the sheet shows its own words
    };

    ShareVideoJob(ShareExport& exporter, Recap recap, ShareShape shape);
    ~ShareVideoJob();
    ShareVideoJob(const ShareVideoJob&) = delete;
    ShareVideoJob& operator=(const ShareVideoJob&) = delete;

    void cancel() { cancelled_ = true; }
    // The fraction done as last reported, 0 at first.
    double progress() const { return progress_; }
    // Set once the export has returned or failed.
    std::optional<Outcome> outcome() const;

private:
    std::atomic<bool> cancelled_{false};
    std::atomic<double> progress_{0};
    mutable std::mutex lock_;
    std::optional<Outcome> outcome_;
    std::thread thread_;
};

}  // namespace plumi
