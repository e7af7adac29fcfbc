#pragma once

#include <array>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>

#include <memory>
#include <string_view>
#include <vector>

#include "Platform/Geometry.hpp"
#include "Platform/View/View.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "Tamboro/Tools/Video/VideoMaker.hpp"
#include "Tamboro/Tools/Video/VideoState.hpp"

namespace plumi {

struct VideoCast;

// The review clips of how the floating notes and screens move: each moment
// filmed side by side, before and now, at 60 frames a second.
namespace MotionClips {

struct Options {
    bool dark = false;  // the clips' colour scheme
    VideoMaker::Setup video;
    std::ostream* err = nullptr;  // where an unknown clip name is reported; standard error when none
};

// The clip names in the order they run.
inline constexpr std::array<const char*, 6> clipNames{"nudge", "options", "handoff", "break-end", "toasts", "snooze"};

// Every clip, or only the one named. Answers the exit status: 2 for a name
// that is none of the clips (the known names are listed), 1 when a clip
// could not be written or the cast could not be made, else 0.
int exportClips(const std::filesystem::path& folder, const std::optional<std::string>& only,
                const Options& options = {});

// One video of a clip: the view filmed, its clock and what it needs alive.
struct Film {
    std::string file;  // "1-nudge.mp4"
    platform::View view;
    platform::Size size;
    double duration = 0;
    std::shared_ptr<VideoState> state;
    std::shared_ptr<const void> keep;  // staged models and their folders
};
inline constexpr double fps = 60;

// The videos of each clip, in the order they are written.
std::vector<Film> nudge(const PlumiDay& hero, bool dark);
std::vector<Film> arrivalFeels(const PlumiDay& hero, bool dark);
std::vector<Film> toasts(const PlumiDay& hero, bool dark);
std::vector<Film> handOff(VideoCast& cast, bool dark);
std::vector<Film> breakEnd(VideoCast& cast, bool dark);
std::vector<Film> snooze(VideoCast& cast, bool dark);
// The videos of the clip of that name; none for a name that is no clip.
std::vector<Film> films(std::string_view clip, VideoCast& cast, bool dark);
// Renders a film into `folder`; answers whether it was written.
bool render(const Film& film, const std::filesystem::path& folder, const Options& options);

// The pure timing of the heads-up-to-break clip.
namespace HandOff {
inline constexpr double arrives = 0.3;
inline constexpr double handsOver = 2.0;
inline constexpr double breakStarts = 4.4;
// Whether the countdown pill shows at `t`.
bool pillShows(double t);
// The number the pill reads at `t`, 1 ... 5.
int pillNumber(double t);
// The wandering pointer's path, and its tip at clip time `t`.
platform::Point path(double u);
platform::Point pointer(double t);
// Where the plain pill sits: the pointer's place at the last whole second.
platform::Point jumpingAnchor(double t);
// Where the gliding pill's anchor is: recomputed from 2 s for every frame.
platform::Point glidingAnchor(double t);
}  // namespace HandOff

// The pure timing of the snooze clip.
namespace Snooze {
inline constexpr double arrives = 0.3;
inline constexpr double clicks = 1.6;
// Whether the pointer is held down at `t`.
bool pressed(double t);
// The pointer's tip at `t`.
platform::Point pointer(double t);
}  // namespace Snooze

}  // namespace MotionClips

}  // namespace plumi
