#include "Tamboro/Tools/Review/UxReview.hpp"

#include <optional>

#include "Platform/SystemLook/SystemLook.hpp"
#include "Platform/View/EnvironmentKeys.hpp"
#include "Tamboro/Tools/Previews/ScratchData.hpp"
#include "Tamboro/Tools/Review/ReviewScenes.hpp"

namespace plumi::PreviewRenderer {

namespace fs = std::filesystem;

namespace {

// Every still takes the asked look; "system" asks the desktop once.
platform::Environment reviewEnvironment(Appearance appearance) {
    bool dark = appearance == Appearance::dark;
    if (appearance == Appearance::system)
        dark = platform::SystemLook::current().scheme == platform::SchemePreference::dark;
    return platform::Environment{}.with(platform::colorSchemeKey,
                                        dark ? platform::ColorScheme::dark : platform::ColorScheme::light);
}

}  // namespace

int uxReview(const fs::path& folder, Appearance appearance, Time now, RandomIndex random, std::ostream* out,
             std::ostream* err) {
    StillOutput output(out, err);
    makeOutputFolder(folder, output);
    std::optional<ScratchFolder> scratch = openScratch("plumi-review-", output);
    if (!scratch) return output.exitStatus();
    // The virtual clock starts at 10:00 of the day: the mascots' motion
    // runs on the clock, so two runs on one day draw the same stills.
    const Calendar calendar = Calendar::current();
    const Time morning = calendar.startOfDay(now) + 10 * 3600;
    ReviewStage stage(folder, reviewEnvironment(appearance), output, morning, std::move(random));

    // The settings writer: break and alert sounds off are the only settings
    // the run itself changes.
    const auto writer = stage.model(scratch->path());
    writer->update([](PlumiSettings& s) {
        s.breakSoundsEnabled = false;
        s.alertSoundsEnabled = false;
    });
    seedHistory(scratch->path(), stage.now(), calendar, stage.random());

    {
        const auto main = stage.model(scratch->path());
        ReviewRun run{stage, scratch->path(), *main};
        firstScenes(run);
        renderDontWait(stage, scratch->path());
        renderGamePause(stage, scratch->path());
        typingHoldScenes(run);
        noteScenes(run);
        settingsScenes(run);
        crewAndBreakScenes(run);
    }
    removeScratch(*scratch, output);
    welcomeScenes(stage);
    return output.exitStatus();
}

}  // namespace plumi::PreviewRenderer
