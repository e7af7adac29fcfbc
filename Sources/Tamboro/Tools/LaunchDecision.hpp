#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "PlumiCore/Settings/SettingsEnums.hpp"

namespace plumi {

// The developer modes; `developerModes()` holds what each one is.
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

// One developer mode with the values it takes from the command line.
struct ModeRun {
    DeveloperMode mode = DeveloperMode::diagnose;
    std::optional<std::string> folder;  // folder or first file
    std::optional<std::string> second;  // output file, epoch or only-clip name
    std::optional<std::string> checkFile;
    std::optional<std::string> syncFile;
    std::optional<std::string> pngSides;  // --app-icon's plain PNGs, "16,24,..."
    std::int64_t days = 120;
    double seconds = 120;
    Appearance reviewAppearance = Appearance::light;
};

// How a mode reads the values after its switch. A guarded value is never
// another "--" flag.
enum class ModeArguments {
    none,
    folder,             // [folder], with the default folder when absent
    guardedFolder,      // [folder], guarded
    folderOrNothing,    // [folder], nothing when absent
    appIcon,            // [folder] (guarded) [--check file] [--sync file]
    timelineAndOutput,  // timeline output: both, or the switch is passed over
    webAssets,          // [folder] [epoch] [days]
    folderAndOnly,      // [folder] [only], both guarded
    seconds,            // [seconds]
};

// What a mode needs before it runs: nothing (it draws off screen or only
// reads), or the display in the light look or in the review's look.
enum class ModeDisplay { none, light, review };

// One developer mode: its switch, how it reads its values, its line of the
// help, where it writes by default, what it needs and what runs it. A new
// mode is one row of `developerModes()` (and its enum value).
struct DeveloperModeInfo {
    DeveloperMode mode;
    const char* name;           // the switch
    const char* arguments;      // as the help shows them
    const char* summary;        // the help's words
    const char* defaultFolder;  // nullptr: none
    ModeArguments reads;
    ModeDisplay display;
    // Tested before `--appearance` is read, so a bad appearance does not stop it.
    bool beforeAppearance;
    int (*run)(const ModeRun& run);
    const char* moreUsage = nullptr;  // a second help line, whole
};

// Every developer mode, in the order the entry tests their switches.
std::span<const DeveloperModeInfo> developerModes();
const DeveloperModeInfo& developerMode(DeveloperMode mode);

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
