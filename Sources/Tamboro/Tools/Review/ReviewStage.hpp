#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Geometry.hpp"
#include "Platform/View/Environment.hpp"
#include "Platform/View/View.hpp"
#include "Platform/View/ViewResources.hpp"
#include "PlumiCore/Foundation/Scheduler.hpp"
#include "PlumiCore/Foundation/Time.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/Tools/Previews/StillOutput.hpp"

namespace plumi::PreviewRenderer {

// Whole seconds of a setting or a model reading plus an offset, for a work
// run: truncated toward zero, never below zero, and zero for a value that
// is not a number.
std::int64_t workSeconds(double seconds, std::int64_t offset = 0);

// What every scene of the review shares: the output folder, the report,
// the drawing resources, the look, and the review's own virtual clock.
// The clock starts at the real time and moves only by the settle times of
// the stills; the staged models read it and run their delayed work on the
// review's scheduler, so one scene's pending close falls due inside the
// scene that follows, never on the wall clock.
class ReviewStage {
public:
    // Every model it makes draws from `random`, one generator for the run.
    ReviewStage(std::filesystem::path folder, platform::Environment environment, StillOutput& output, Time start,
                RandomIndex random);

    const std::filesystem::path& folder() const { return folder_; }
    StillOutput& output() { return output_; }
    platform::ViewResources& resources() { return resources_; }
    const platform::Environment& environment() const { return environment_; }
    const std::shared_ptr<ManualScheduler>& scheduler() const { return scheduler_; }

    // The review's current time.
    Time now() const { return start_ + scheduler_->elapsed(); }
    const RandomIndex& random() const { return random_; }
    AppModel::Clock clock() const;

    // A model on the data folder with no presenters, no timer, no sensors
    // and none of the system's services (login item, keep-awake, screen
    // lock, front apps): inert stand-ins. Its clock and scheduler are the
    // review's.
    std::unique_ptr<AppModel> model(const std::filesystem::path& dataDir) const;

    // One still: the view framed to `size`, on the backdrop gradient or on
    // nothing, living `settle` seconds of the review's clock (and 0.2 s
    // more after an optional click at `poke`).
    void snap(const platform::View& view, platform::Size size, const std::string& name, bool backdrop,
              double settle = 0.5, std::optional<platform::Point> poke = std::nullopt,
              const platform::Environment* environment = nullptr);
    // The model's menu at its own fitting size, on nothing, settling 0.5 s.
    void snapMenu(AppModel& model, const std::string& name);
    // What a view asks for when offered `width` (or its ideal width).
    platform::Size fitting(const platform::View& view, std::optional<double> width = std::nullopt);

private:
    std::filesystem::path folder_;
    platform::Environment environment_;
    StillOutput& output_;
    Time start_;
    std::shared_ptr<ManualScheduler> scheduler_ = std::make_shared<ManualScheduler>();
    RandomIndex random_;
    platform::ViewResources resources_;
};

}  // namespace plumi::PreviewRenderer
