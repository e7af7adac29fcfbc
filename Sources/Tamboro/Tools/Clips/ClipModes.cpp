/*
 * Turns a parsed run into one exporter call: a run without a folder gets a default one under
 * build/, relative to the working directory, and the exporter's exit status goes back unchanged.
 */
#include "Tamboro/Tools/Clips/ClipModes.hpp"

#include "Tamboro/Tools/Clips/MotionClips.hpp"
#include "Tamboro/Tools/Clips/NudgeClips.hpp"

namespace plumi {

namespace {

bool dark(const ModeRun& run) { return run.reviewAppearance == Appearance::dark; }

}  // namespace

int runNudgeClips(const ModeRun& run) {
    return NudgeClips::exportClips(run.folder.value_or("build/nudges"), {.dark = dark(run)});
}

int runNudgeCards(const ModeRun& run) {
    return NudgeClips::exportCards(run.folder.value_or("build/nudge-cards"), {.dark = dark(run)});
}

int runMotionClips(const ModeRun& run) {
    return MotionClips::exportClips(run.folder.value_or("build/motion"), run.second, {.dark = dark(run)});
}

}  // namespace plumi
