/*
 * Runs one video export on a worker thread and keeps its result for an owner that polls. Progress
 * and the cancel request cross threads as atomics, the outcome under a mutex.
 */
#include "Tamboro/App/ShareVideoJob.hpp"

#include "Tamboro/App/ShareExport.hpp"

namespace plumi {

ShareVideoJob::ShareVideoJob(ShareExport& exporter, Recap recap, ShareShape shape) {
    // Started in the body, once the members the thread uses have been initialised. Exceptions
    // become an outcome, since one escaping a thread ends the program.
    thread_ = std::thread([this, &exporter, recap = std::move(recap), shape] {
        Outcome outcome;
        try {
            outcome.file = exporter.video(
                recap, shape, [this](double fraction) { progress_ = fraction; }, [this] { return cancelled_.load(); });
        } catch (const ShareExportCancelled&) {
            outcome.cancelled = true;
        } catch (const std::exception& error) {
            outcome.error = error.what();
        }
        std::lock_guard<std::mutex> guard(lock_);
        outcome_ = std::move(outcome);
    });
}

ShareVideoJob::~ShareVideoJob() {
    cancel();
    if (thread_.joinable()) thread_.join();
}

std::optional<ShareVideoJob::Outcome> ShareVideoJob::outcome() const {
    std::lock_guard<std::mutex> guard(lock_);
    return outcome_;
}

}  // namespace plumi
