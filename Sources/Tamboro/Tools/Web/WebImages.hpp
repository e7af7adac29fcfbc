#pragma once

#include <filesystem>
#include <memory>

#include "PlumiCore/Foundation/Clock.hpp"
#include "Tamboro/App/AppModel.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"
#include "Tamboro/Tools/Previews/StillOutput.hpp"

namespace plumi::platform {
class ViewResources;
}

// The website's pictures of the app's real surfaces and its brand images.
namespace plumi::WebAssets {

// A throw-away app model on a scratch folder of its own; the folder goes
// with it.
struct StagedModel {
    std::unique_ptr<ScratchFolder> folder;
    std::unique_ptr<AppModel> model;
};

// Today's yuzu at `rests` after a streak of `streakDays` - 1 past days of
// three rests each; sounds off.
StagedModel model(std::int64_t rests, std::int64_t streakDays, Time now, const Calendar& calendar);
// Six weeks of seeded short breaks (none today, none 36, 25, 14 or 3 days back).
StagedModel crewModel(Time now, const Calendar& calendar);

// The twelve screenshots into `folder`, dated by `clock`.
void screens(const std::filesystem::path& folder, const Clock& clock, StillOutput& output,
             platform::ViewResources& resources);
// The favicons, touch icon, social card and mascot picture into `folder`.
void brand(const std::filesystem::path& folder, StillOutput& output, platform::ViewResources& resources);

}  // namespace plumi::WebAssets
