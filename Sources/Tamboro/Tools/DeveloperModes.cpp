#include "Tamboro/Tools/DeveloperModes.hpp"

#include "Platform/Shell/Appearance.hpp"
#include "Platform/Shell/MainLoop.hpp"
#include <algorithm>
#include <string>
#include <vector>

#include "Tamboro/System/Modes/SystemModes.hpp"
#include "Tamboro/UI/Crew/CrewModes.hpp"
#include "Tamboro/Tools/Clips/ClipModes.hpp"
#include "Tamboro/Tools/DemoCast/VideoCast.hpp"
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

void prepare(ModeDisplay display, Appearance reviewAppearance) {
    if (display == ModeDisplay::none) return;
    // The modes render off-screen: without a display they still run.
    if (!platform::connectDisplay()) return;
    switch (display) {
        case ModeDisplay::none: break;
        case ModeDisplay::light: platform::applyApplicationLook(false); break;
        case ModeDisplay::review:
            if (reviewAppearance == Appearance::system) platform::applyApplicationLook(std::nullopt);
            else platform::applyApplicationLook(reviewAppearance == Appearance::dark);
            break;
    }
}

// The folder given; `runDeveloperMode` fills in the mode's default.
std::string folderOf(const ModeRun& run) { return run.folder.value_or(""); }

using enum DeveloperMode;
using Reads = ModeArguments;
using Display = ModeDisplay;

// The still modes, the website and the icon art draw off screen: no
// display, no GTK, no bus; each still sets its own colour scheme. The
// live-motion probe sets up its own display connection.
constexpr DeveloperModeInfo toolsTable[] = {
    {spriteSheet, "--sprite-sheet", "[folder]", "sprite sheets of every flavor", "build/sprites", Reads::folder,
     Display::none, true, [](const ModeRun& run) { return SpriteSheet::exportSheets(folderOf(run)); }},
    {iconOptions, "--icon-options", "[folder]", "app icon candidates", "build/icon-options", Reads::folder,
     Display::none, true, [](const ModeRun& run) { return SpriteSheet::exportIconOptions(folderOf(run)); }},
    {appIcon, "--app-icon", "[folder] [--check file] [--sync file]", "the app icon set", "build/app-icon",
     Reads::appIcon, Display::none, true,
     [](const ModeRun& run) {
         if (run.pngSides) return AppIconArt::exportPlain(folderOf(run), *run.pngSides);
         return AppIconArt::exportIcon(folderOf(run), run.checkFile, run.syncFile);
     }},
    {renderPreviews, "--render-previews", "[folder]", "stills of every surface", "build/previews", Reads::folder,
     Display::none, true, [](const ModeRun& run) { return PreviewRenderer::exportPreviews(folderOf(run), run.clock); }},
    {uxReview, "--ux-review", "[folder]", "the design review stills", "build/ux", Reads::guardedFolder, Display::none,
     false,
     [](const ModeRun& run) {
         return PreviewRenderer::uxReview(folderOf(run), run.reviewAppearance, run.clock.now(), run.random);
     }},
    {makeVideo, "--make-video", "timeline output", "a promo video from a timeline", nullptr, Reads::timelineAndOutput,
     Display::light, false,
     [](const ModeRun& run) { return VideoMaker::run(run.folder.value_or(""), run.second.value_or("")); }},
    {landingShots, "--landing-shots", "[folder]", "landing page images", "build/landing-kit/images", Reads::folder,
     Display::none, false, [](const ModeRun& run) { return LandingShots::exportShots(folderOf(run), run.clock); }},
    {webAssets, "--web-assets", "[folder] [epoch] [days]", "the website's files", "build/web-assets", Reads::webAssets,
     Display::none, false,
     [](const ModeRun& run) {
         return WebAssets::run(folderOf(run), run.second.value_or(WebAssets::defaultEpoch), run.days, run.clock);
     }},
    {nudgeClips, "--nudge-clips", "[folder]", "nudge videos", "build/nudges", Reads::folder, Display::review, false,
     &runNudgeClips},
    {motionClips, "--motion-clips", "[folder] [only]", "motion review clips", "build/motion", Reads::folderAndOnly,
     Display::review, false, &runMotionClips},
    {nudgeCards, "--nudge-cards", "[folder]", "nudge card stills", "build/nudge-cards", Reads::folder, Display::review,
     false, &runNudgeCards},
    {makeSocial, "--make-social", "timeline output", "a social video from a timeline", nullptr,
     Reads::timelineAndOutput, Display::light, false,
     [](const ModeRun& run) { return SocialCut::run(run.folder.value_or(""), run.second.value_or("")); }},
    {liveMotionProbe, "--live-motion-probe", "[folder]", "self-test of live motion", nullptr, Reads::folderOrNothing,
     Display::none, false, [](const ModeRun& run) { return runLiveMotionProbe(run.folder, run.clock); }},
    {looksSheets, "--looks-sheets", "[folder]", "look sheets", "build/looks", Reads::folder, Display::none, false,
     [](const ModeRun& run) { return LooksSheets::exportSheets(folderOf(run)); }},
};

// The whole table: the tools' rows with those of the layers below, which
// keep their modes' rows beside the modes. Each layer hands its rows over
// through one function named here rather than registering itself from a
// static initializer: the layers are static libraries, and the linker drops
// an object nothing references, so a row that only registered itself would
// silently vanish from the table unless every library were linked whole.
std::vector<DeveloperModeInfo> wholeTable() {
    std::vector<DeveloperModeInfo> rows(std::begin(toolsTable), std::end(toolsTable));
    for (const auto layer : {systemModes(), crewModes()}) rows.insert(rows.end(), layer.begin(), layer.end());
    // The enum orders the switches the entry tests.
    std::sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.mode < b.mode; });
    return rows;
}

}  // namespace

std::span<const DeveloperModeInfo> developerModes() {
    static const std::vector<DeveloperModeInfo> table = wholeTable();
    return table;
}

int runDeveloperMode(const ModeRun& run) {
    const DeveloperModeInfo& info = developerMode(run.mode);
    prepare(info.display, run.reviewAppearance);
    // A run made by hand rather than by the parser may leave the folder out.
    ModeRun filled = run;
    if (!filled.folder && info.defaultFolder) filled.folder = info.defaultFolder;
    // The staged videos and clips are dated by the mode's clock.
    VideoCast::stageClock(run.clock);
    return info.run(filled);
}

}  // namespace plumi
