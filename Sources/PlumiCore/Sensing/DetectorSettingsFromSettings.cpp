/*
 * Copies the fields a detection pass needs out of the full settings record, so the detector
 * depends on the small struct alone.
 */
#include "PlumiCore/Sensing/DetectorSettings.hpp"
#include "PlumiCore/Settings/PlumiSettings.hpp"

namespace plumi {

DetectorSettings detectorSettings(const PlumiSettings& settings) {
    // Every field is assigned below, so none of the struct's defaults survive. A field added to
    // DetectorSettings would silently keep its default until it is copied here too.
    DetectorSettings d;
    d.smartPauseMeetings = settings.smartPauseMeetings;
    d.meetingUsesMicrophone = settings.meetingUsesMicrophone;
    d.meetingUsesCamera = settings.meetingUsesCamera;
    d.smartPauseScreenSharing = settings.smartPauseScreenSharing;
    d.smartPauseGames = settings.smartPauseGames;
    d.smartPauseVideo = settings.smartPauseVideo;
    d.videoFrontmostOnly = settings.videoFrontmostOnly;
    d.focusApps = settings.focusApps;
    d.dictationApps = settings.dictationApps;
    d.videoExcludedApps = settings.videoExcludedApps;
    return d;
}

}  // namespace plumi
