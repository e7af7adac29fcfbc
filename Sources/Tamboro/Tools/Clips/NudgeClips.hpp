#pragma once

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Engine/EngineTypes.hpp"
#include "PlumiCore/Motion/NotePose.hpp"
#include "Tamboro/App/Toast.hpp"
#include "Tamboro/Tools/Video/VideoMaker.hpp"
#include "Tamboro/Tools/Video/VideoState.hpp"

namespace plumi {

// One nudge card filmed arriving, running its follow-along and leaving, on
// the stills' backdrop gradient, at size(toast). Everything it draws follows
// `state`'s time.
struct NudgeClip {
    std::shared_ptr<const VideoState> state;
    Toast toast;
    PlumiDay day;
    double scale = 2;

    // The card arrives this long into the clip.
    static constexpr double arrival = 0.08;

    // How the card arrives, by its follow-along.
    static NoteEntrance entrance(const Toast& toast);
    // 708 points wide; 664 high for a list of steps (room for the hanging
    // string), else 320.
    static platform::Size size(const Toast& toast);
    // The toast's own time, the arrival, the leave's allowance and 0.2 s more.
    static double duration(const Toast& toast);

    platform::View view() const;
};

namespace NudgeClips {

// Where the tools write and in which colour scheme they draw.
struct Options {
    bool dark = false;
    VideoMaker::Setup video;
    std::ostream* out = nullptr;  // the stills' "wrote" lines; standard output when none
    std::ostream* err = nullptr;
};

// The six clips of the blink, posture and breath cards for the grown and the
// faceless mascot, 30 frames a second. Answers the exit status: 1 when any
// clip could not be written.
int exportClips(const std::filesystem::path& folder, const Options& options = {});

// The 22 stills of the card at set moments of its follow-along, 340 x 146
// points at density 2. Answers 1 when any could not be written.
int exportCards(const std::filesystem::path& folder, const Options& options = {});

struct CardMoment {
    const char* name;
    WellnessKind kind;
    double at;  // seconds into the card
};
inline constexpr CardMoment cardMoments[] = {
    {"blink", WellnessKind::blink, 2.0},
    {"posture", WellnessKind::posture, 3.9},
    {"breath", WellnessKind::breath, 4.0},
};

// The names of the stills, in the order they are written.
std::vector<std::string> cardNames();

// The nudge toast of a kind, with a linger of 1 s.
Toast nudgeToast(WellnessKind kind, const PlumiDay& day);

// The faceless mascot of the clips: nothing revealed yet.
PlumiDay clumpDay();

}  // namespace NudgeClips

}  // namespace plumi
