#include "Tamboro/System/Modes/SystemModes.hpp"

#include <string>

#include "PlumiCore/Storage/Storage.hpp"
#include "Tamboro/System/Modes/ExportSounds.hpp"
#include "Tamboro/System/Modes/SensingModes.hpp"
#include "Tamboro/System/Sensing/LinuxDetection.hpp"

namespace plumi {

namespace {

// The watchers and the report read the settings of the data folder, without
// its lock, so they run beside a running copy.
DetectorSettings folderSettings() {
    Storage storage(Storage::defaultDirectory());
    return detectorSettings(storage.loadSettings());
}

using enum DeveloperMode;
using Reads = ModeArguments;
using Display = ModeDisplay;

constexpr DeveloperModeInfo table[] = {
    {exportSounds, "--export-sounds", "[folder]", "the sound cues as WAV files", "build/sounds", Reads::folder,
     Display::none, false, [](const ModeRun& run) { return runExportSounds(run.folder.value_or("")); }},
    {watchMic, "--watch-mic", "[seconds]", "print microphone use", nullptr, Reads::seconds, Display::none, false,
     [](const ModeRun& run) { return runWatchMic(run.seconds, folderSettings(), run.clock); }},
    {watchCapture, "--watch-capture", "[seconds]", "print screen capture", nullptr, Reads::seconds, Display::none,
     false, [](const ModeRun& run) { return runWatchCapture(run.seconds, folderSettings(), run.clock); }},
    {diagnose, "--diagnose", "", "one report of what auto-pause sees", nullptr, Reads::none, Display::none, false,
     [](const ModeRun& run) {
         // The input source the smart pause reads, listening while the report runs.
         const auto input = platform::openActivitySource(run.clock.monotonic);
         return runDiagnose(Storage::defaultDirectory(), folderSettings(), run.clock, std::cout, input.get());
     }},
};

}  // namespace

std::span<const DeveloperModeInfo> systemModes() { return table; }

}  // namespace plumi
