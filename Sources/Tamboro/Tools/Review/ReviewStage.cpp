/*
 * Gives the review's models and stills one shared time: the start time plus what the scheduler has
 * counted. Models from model() and pictures from snap() use the same scheduler, so time that
 * passes on it during one still has also passed for every model and for the next still. snapMenu()
 * measures through fitting() and then goes through snap().
 */
#include "Tamboro/Tools/Review/ReviewStage.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Tamboro/Tools/Previews/StillCapture.hpp"
#include "Tamboro/Tools/Review/UxReview.hpp"
#include "Tamboro/UI/MenuBar/FittingSize.hpp"
#include "Tamboro/UI/MenuBar/MenuView.hpp"

namespace plumi::PreviewRenderer {

namespace fs = std::filesystem;

// Drops the fraction, adds the offset and never returns less than zero: 1500.7 with -1200 gives
// 300, and 30 with -45 gives 0. Infinity and NaN give 0.
std::int64_t workSeconds(double seconds, std::int64_t offset) {
    // Far beyond any rhythm the settings allow, and safe to convert.
    constexpr double limit = 1e12;
    if (!std::isfinite(seconds)) return 0;
    // Clamped before the cast, since converting a double outside the integer's range is undefined.
    const double whole = std::trunc(std::clamp(seconds, -limit, limit));
    const std::int64_t count = static_cast<std::int64_t>(whole) + offset;
    return count > 0 ? count : 0;
}

// The resources call clock() while the stage is still being built, so start_ and scheduler_ must
// be declared before resources_.
ReviewStage::ReviewStage(fs::path folder, platform::Environment environment, StillOutput& output, Time start,
                         RandomIndex random)
    : folder_(std::move(folder)), environment_(std::move(environment)), output_(output), start_(start),
      random_(std::move(random)),
      resources_(Clock{.wall = clock(), .monotonic = [scheduler = scheduler_] { return scheduler->elapsed(); }}) {}

// Captures copies and not the stage itself, so a model can keep this clock after the stage is
// gone.
AppModel::Clock ReviewStage::clock() const {
    return [start = start_, scheduler = scheduler_] { return start + scheduler->elapsed(); };
}

std::unique_ptr<AppModel> ReviewStage::model(const fs::path& dataDir) const {
    AppModel::Services services;
    services.scheduler = scheduler_;
    services.clock = clock();
    services.random = random_;
    return std::make_unique<AppModel>(Storage(dataDir), std::move(services));
}

void ReviewStage::snap(const platform::View& view, platform::Size size, const std::string& name, bool backdrop,
                       double settle, std::optional<platform::Point> poke, const platform::Environment* environment) {
    // Looked up by the still's exact name, so renaming a listed still means changing the list too.
    const bool grows = std::ranges::any_of(uxReviewStillsGrownToSubject,
                                           [&name](const char* still) { return name == still; });
    const Snap still{.size = size,
                     .backdrop = backdrop,
                     .growsToSubject = grows,
                     .settle = settle,
                     .poke = poke,
                     .start = now(),
                     .environment = environment ? *environment : environment_,
                     .scheduler = scheduler_.get(),
                     // The review's stills are a developer's working files.
                     .compression = platform::PngCompression::quick};
    PreviewRenderer::snap(view, name, folder_, still, output_, resources_);
}

platform::Size ReviewStage::fitting(const platform::View& view, std::optional<double> width) {
    return fittingSize(view, resources_, environment_, width, now());
}

void ReviewStage::snapMenu(AppModel& model, const std::string& name) {
    const platform::View menu = MenuView{.model = &model}.body();
    snap(menu, fitting(menu), name, false);
}

}  // namespace plumi::PreviewRenderer
