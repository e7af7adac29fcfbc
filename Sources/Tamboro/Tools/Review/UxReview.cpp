#include "Tamboro/Tools/Review/UxReview.hpp"

#include <optional>
#include <stdexcept>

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

void removeScratch(ScratchFolder& folder, StillOutput& output) {
    if (const auto failure = folder.remove())
        output.problem("could not remove " + folder.path().string() + ": " + *failure);
}

}  // namespace

int uxReview(const fs::path& folder, Appearance appearance, std::ostream* out, std::ostream* err) {
    StillOutput output(out, err);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) output.problem("could not make " + folder.string() + ": " + ec.message());

    std::optional<ScratchFolder> scratch;
    try {
        scratch.emplace("plumi-review-");
    } catch (const std::runtime_error& error) {
        output.problem(error.what());
        return output.exitStatus();
    }
    ReviewStage stage(folder, reviewEnvironment(appearance), output, AppModel::systemNow());

    // The settings writer: break and alert sounds off are the only settings
    // the run itself changes.
    const auto writer = stage.model(scratch->path());
    writer->update([](PlumiSettings& s) {
        s.breakSoundsEnabled = false;
        s.alertSoundsEnabled = false;
    });
    seedHistory(scratch->path(), stage.now(), Calendar::current());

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
