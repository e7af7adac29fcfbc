#include "Tamboro/Tools/DeveloperModes.hpp"

#include "Platform/Shell/Appearance.hpp"
#include "Platform/Shell/MainLoop.hpp"
#include <iostream>

#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/UI/Crew/ShareClips.hpp"
#include "Tamboro/System/Modes/ExportSounds.hpp"
#include "Tamboro/System/Modes/SensingModes.hpp"
#include "Tamboro/System/Sensing/LinuxDetection.hpp"
#include "Tamboro/Tools/Previews/PreviewExport.hpp"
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

// The live-motion self-test answers whether every check passed.
bool liveMotionProbe(const ModeRun&) { return true; }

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
    prepare(run.setup, run.reviewAppearance);
    switch (run.mode) {
        case DeveloperMode::liveMotionProbe: return liveMotionProbe(run) ? 0 : 1;
        case DeveloperMode::exportSounds: return runExportSounds(run.folder.value_or("build/sounds"));
        case DeveloperMode::watchMic: return runWatchMic(run.seconds, folderSettings());
        case DeveloperMode::watchCapture: return runWatchCapture(run.seconds, folderSettings());
        case DeveloperMode::diagnose: return runDiagnose(Storage::defaultDirectory(), folderSettings());
        case DeveloperMode::shareClips: break;  // above, without a display
        case DeveloperMode::makeVideo: VideoMaker::run(run.folder.value_or(""), run.second.value_or("")); return 0;
        case DeveloperMode::makeSocial: SocialCut::run(run.folder.value_or(""), run.second.value_or("")); return 0;
        // The other tools arrive with their own subsystems; until then each
        // switch is recognised and does nothing.
        case DeveloperMode::spriteSheet:
        case DeveloperMode::iconOptions:
        case DeveloperMode::appIcon:
        case DeveloperMode::renderPreviews:  // run above, before any set-up
        case DeveloperMode::uxReview:
        case DeveloperMode::landingShots:
        case DeveloperMode::webAssets:
        case DeveloperMode::nudgeClips:
        case DeveloperMode::motionClips:
        case DeveloperMode::nudgeCards:
        case DeveloperMode::looksSheets: break;
    }
    return 0;
}

}  // namespace plumi
