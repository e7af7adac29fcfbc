#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "PlumiCore/Settings/SettingsEnums.hpp"

namespace plumi {

// The developer modes, in the order the entry tests their switches.
enum class DeveloperMode {
    spriteSheet,
    iconOptions,
    appIcon,
    renderPreviews,
    uxReview,
    makeVideo,
    landingShots,
    webAssets,
    shareClips,
    nudgeClips,
    motionClips,
    nudgeCards,
    exportSounds,
    makeSocial,
    watchMic,
    watchCapture,
    liveMotionProbe,
    looksSheets,
    diagnose,
};

const char* switchName(DeveloperMode mode);

// What the entry does to the application before a mode runs.
struct ModeSetup {
    bool createsApplication = false;  // the shared application is made (and, when `accessory`, shows in no task list)
    bool accessory = false;
    enum class Look { untouched, light, review } look = Look::untouched;
};

// One developer mode with the values it takes from the command line.
struct ModeRun {
    DeveloperMode mode = DeveloperMode::diagnose;
    ModeSetup setup;
    std::optional<std::string> folder;  // folder or first file
    std::optional<std::string> second;  // output file, epoch or only-clip name
    std::optional<std::string> checkFile;
    std::optional<std::string> syncFile;
    std::int64_t days = 120;
    double seconds = 120;
    Appearance reviewAppearance = Appearance::light;
};

// A start that stops before anything happened: the message goes to standard error.
struct Refusal {
    int status = 64;
    std::string message;  // without the line break
};

// A normal start; the delegate reads its options from the arguments itself.
struct NormalStart {
    std::vector<std::string> options;
};

// A start that only answers: the text (with its line breaks) goes to
// standard output and the process exits with status 0 ("--help", "--version").
struct Answer {
    std::string text;
};

using LaunchDecision = std::variant<ModeRun, Refusal, NormalStart, Answer>;

// The version this build calls itself.
extern const char* const appVersion;

// The short usage "--help" prints: the start options and the developer
// switches, one line each.
std::string usageText();

// Reads the command line (element 0 is the program) the way the entry does:
// "--help" and "--version" anywhere answer at once; then developer switches
// anywhere win in their fixed order, then `--appearance` is checked, then
// any unknown option ("--" or a single "-") refuses a normal start.
LaunchDecision decideLaunch(const std::vector<std::string>& arguments);

// The default epoch text of the web-asset export.
extern const char* const webAssetsDefaultEpoch;

}  // namespace plumi
