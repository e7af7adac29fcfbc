#include "Tamboro/Tools/DeveloperModes.hpp"

#include "Platform/Shell/Appearance.hpp"
#include "Platform/Shell/MainLoop.hpp"
#include <iostream>

#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/UI/Crew/ShareClips.hpp"
#include "Tamboro/System/Modes/ExportSounds.hpp"
#include "Tamboro/System/Modes/SensingModes.hpp"
#include "Tamboro/System/Sensing/LinuxDetection.hpp"
#include "Tamboro/Tools/Clips/ClipModes.hpp"
#include "Tamboro/Tools/Previews/PreviewExport.hpp"
#include "Tamboro/Tools/Review/UxReview.hpp"
#include "Tamboro/Tools/Art/AppIconArt.hpp"
#include "Tamboro/Tools/Art/IconOptions.hpp"
#include "Tamboro/Tools/Art/LandingShots.hpp"
#include "Tamboro/Tools/Art/LooksSheets.hpp"
#include "Tamboro/Tools/Art/SpriteSheet.hpp"
#include "Tamboro/Tools/Web/WebAssets.hpp"
#include "Tamboro/Tools/Probe/LiveMotionProbe.hpp"
#include "Tamboro/Tools/Promo/PromoVideo.hpp"
#include "Tamboro/Tools/Social/SocialCut.hpp"

namespace plumi {

namespace {

void prepare(const ModeSetup& setup, Appearance reviewAppearance) {
    if (!setup.createsApplication) return;
    // The modes render off-screen: without a display they still run.
    if (!platform::connectDisplay()) return;
    // An accessory has no windows of its own to show: nothing more to do
    // for it on Linux.
    switch (setup.look) {
        case ModeSetup::Look::untouched: break;
        case ModeSetup::Look::light: platform::applyApplicationLook(false); break;
        case ModeSetup::Look::review:
            if (reviewAppearance == Appearance::system)
                platform::applyApplicationLook(std::nullopt);
            else
                platform::applyApplicationLook(reviewAppearance == Appearance::dark);
            break;
    }
}

// The watchers and the report read the settings of the data folder, without
// its lock, so they run beside a running copy.
DetectorSettings folderSettings() {
    Storage storage(Storage::defaultDirectory());
    return detectorSettings(storage.loadSettings());
}

}  // namespace

int runDeveloperMode(const ModeRun& run) {
    // Headless: it renders off screen and never opens the display.
    if (run.mode == DeveloperMode::shareClips) {
        return reviewShareClips(run.folder.value_or("build/share"), std::cout,
                                ShareExport::Options{.calendar = Calendar::current()});
    }
    // The still modes are headless: no display, no GTK, no bus; each still
    // sets its own colour scheme.
    if (run.mode == DeveloperMode::renderPreviews)
        return PreviewRenderer::exportPreviews(run.folder.value_or("build/previews"));
    if (run.mode == DeveloperMode::uxReview)
        return PreviewRenderer::uxReview(run.folder.value_or("build/ux"), run.reviewAppearance);
    // The website and icon art are drawn off screen too.
    if (run.mode == DeveloperMode::webAssets)
        return WebAssets::run(run.folder.value_or("build/web-assets"), run.second.value_or(WebAssets::defaultEpoch),
                              run.days);
    if (run.mode == DeveloperMode::appIcon && run.pngSides)
        return AppIconArt::exportPlain(run.folder.value_or("build/app-icon"), *run.pngSides);
    if (run.mode == DeveloperMode::appIcon)
        return AppIconArt::exportIcon(run.folder.value_or("build/app-icon"), run.checkFile, run.syncFile);
    if (run.mode == DeveloperMode::spriteSheet) return SpriteSheet::exportSheets(run.folder.value_or("build/sprites"));
    if (run.mode == DeveloperMode::iconOptions)
        return SpriteSheet::exportIconOptions(run.folder.value_or("build/icon-options"));
    if (run.mode == DeveloperMode::landingShots)
        return LandingShots::exportShots(run.folder.value_or("build/landing-kit/images"));
    if (run.mode == DeveloperMode::looksSheets) return LooksSheets::exportSheets(run.folder.value_or("build/looks"));
    // The live-motion probe sets up its own display connection.
    if (run.mode == DeveloperMode::liveMotionProbe) return runLiveMotionProbe(run.folder);
    prepare(run.setup, run.reviewAppearance);
    switch (run.mode) {
        case DeveloperMode::exportSounds: return runExportSounds(run.folder.value_or("build/sounds"));
        case DeveloperMode::watchMic: return runWatchMic(run.seconds, folderSettings());
        case DeveloperMode::watchCapture: return runWatchCapture(run.seconds, folderSettings());
        case DeveloperMode::diagnose: return runDiagnose(Storage::defaultDirectory(), folderSettings());
        case DeveloperMode::nudgeClips: return runNudgeClips(run);
        case DeveloperMode::nudgeCards: return runNudgeCards(run);
        case DeveloperMode::motionClips: return runMotionClips(run);
        case DeveloperMode::makeVideo: return VideoMaker::run(run.folder.value_or(""), run.second.value_or(""));
        case DeveloperMode::makeSocial: return SocialCut::run(run.folder.value_or(""), run.second.value_or(""));
        // Run above, before any set-up.
        case DeveloperMode::liveMotionProbe:
        case DeveloperMode::shareClips:
        case DeveloperMode::renderPreviews:
        case DeveloperMode::uxReview:
        case DeveloperMode::webAssets:
        case DeveloperMode::appIcon:
        case DeveloperMode::spriteSheet:
        case DeveloperMode::iconOptions:
        case DeveloperMode::landingShots:
        case DeveloperMode::looksSheets: break;
    }
    return 0;
}

}  // namespace plumi
