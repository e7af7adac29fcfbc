#pragma once

// What a developer mode is: its switch, how it reads its values, its line in
// the README, where it writes by default, what it needs and what runs it. The
// type sits in the lowest layer that has modes of its own, so the system's
// and the crew's modes add their rows from their own layer.

#include <cstdint>
#include <optional>
#include <string>

#include "PlumiCore/Foundation/Clock.hpp"
#include "PlumiCore/Mascot/RandomIndex.hpp"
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
    // Handed in by the entry, not read from the command line: the process's
    // clock, and a seeded source of chance so a mode's files repeat.
    Clock clock;
    RandomIndex random;
};

// How a mode reads the values after its switch. A value is the word at its
// place after the switch, whatever it is; a guarded one is never a "--" flag
// (the default stands instead).
enum class ModeArguments {
    none,
    folder,             // [folder], with the default folder when absent
    guardedFolder,      // [folder], guarded
    folderOrNothing,    // [folder], nothing when absent
    appIcon,            // [folder] (guarded); the words after --check and --sync, wherever they stand
    timelineAndOutput,  // timeline output: both, or the switch is passed over
    webAssets,          // [folder] [epoch] [days]
    folderAndOnly,      // [folder] [only], both guarded
    seconds,            // [seconds]
};

// What a mode needs before it runs: nothing (it draws off screen or only
// reads), or the display in the light look or in the review's look.
enum class ModeDisplay { none, light, review };

// One developer mode: its switch, how it reads its values, its line in the
// README, where it writes by default, what it needs and what runs it. A new
// mode is one row in its own layer's list and its enum value, which orders
// the switches.
struct DeveloperModeInfo {
    DeveloperMode mode;
    const char* name;           // the switch
    const char* arguments;      // as the README lists them
    const char* summary;        // the README's words
    const char* defaultFolder;  // nullptr: none
    ModeArguments reads;
    ModeDisplay display;
    // Tested before `--appearance` is read: it draws in one look of its own,
    // and a bad look does not stop it.
    bool beforeAppearance;
    int (*run)(const ModeRun& run);
};

}  // namespace plumi
