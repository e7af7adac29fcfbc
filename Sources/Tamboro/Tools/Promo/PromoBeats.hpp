#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Geometry.hpp"
#include "PlumiCore/Mascot/PlumiDay.hpp"
#include "PlumiCore/Mascot/PlumiGesture.hpp"
#include "Tamboro/Tools/Stage/SceneBeats.hpp"

// What each promo scene shows at its local time: pure functions of the scene
// clock and the cues, so the views only draw them.
namespace plumi::PromoBeats {

using SceneBeats::Gesture;

struct Intro {
    double cut = 2;
    double counter = 0;  // seconds on the racing screen-time clock
    bool before = true;  // the counter group is present
    double beforeOpacity = 1;
    double columnScale = 1;
    bool after = false;  // the hero group is present
    double afterOpacity = 0;
    bool confetti = false;
    double heroScale = 0;
    double wordmarkScale = 0;
};
Intro intro(double t, const std::vector<double>& cues);

struct Flavors {
    double cut = 6.5;
    double teaserScale = 0;
};
Flavors flavors(double t, const std::vector<double>& cues);
double flavorCellScale(std::size_t index, double t);

struct HeadsUp {
    double handOff = 1.8;  // L: the note has left and the countdown shows
    double noteX = 869;
    bool countdown = false;
    double countdownScale = 0;
    int number = 3;
    double zoom = 1;
    platform::Point anchor{0.76, 0.2};
};
HeadsUp headsUp(double t, double duration);

// The mascot's cue of the break scene: the first cue less 1.2 s, else 3.3 s.
double breakMascotCue(const std::vector<double>& cues);

struct Reveal {
    std::array<double, 6> beats{};
    std::size_t count = 0;  // beats passed
    double last = 0;
    bool fullyGrown = false;
    double fullyGrownScale = 0;
    double mascotScale = 1;
    double stickerScale = 1.6;
};
Reveal reveal(double t, const std::vector<double>& cues);
// "new · eyes", "new · paws · playful", ... for the day showing `count` traits.
std::string revealSticker(const PlumiDay& day, std::size_t count);

struct Nudges {
    double posture = 3.2;
    double breath = 3.65;
    double blink = 0.28;
    double move = 0;  // e: 0 alone in the middle, 1 in the row
};
Nudges nudges(double t, const std::vector<double>& cues);

struct Poke {
    std::array<double, 5> times{};
    std::size_t count = 0;
    platform::Point pointer;
    platform::Point gaze;
    bool pressed = false;
};
Poke poke(double t, const std::vector<double>& cues);
struct PokeLabel {
    PlumiGesture gesture;
    const char* text;
    int fill;  // 0 mango, 1 soda, 2 card, 3 grape
    double tilt;
};
PokeLabel pokeLabel(std::size_t n, const PlumiDay& hero);

struct WeekCues {
    double hi = 3.4;
    double silly = 5.0;
};
WeekCues weekCues(const std::vector<double>& cues);
// Each present day's gesture at t: the greeting, then the silly one.
std::vector<std::optional<Gesture>> weekReactions(double t, const WeekCues& cues, const std::vector<PlumiDay>& days);
// The pointer over a button pressed at `c`: pressed, and its offset from the
// button's top-left corner; none away from the press.
struct ButtonPointer {
    bool pressed = false;
    platform::Point offset;
};
std::optional<ButtonPointer> buttonPointer(double c, double t);

std::vector<std::optional<Gesture>> monthReactions(double t, const std::vector<double>& cues,
                                                   const std::vector<PlumiDay>& days);
double monthZoom(double t, double duration);

struct Outro {
    double wordmarkScale = 0;
    double taglineOpacity = 0;
};
Outro outro(double t);
double outroCrewScale(std::size_t index, double t);
std::optional<double> outroCrewHop(std::size_t index, double t);

}  // namespace plumi::PromoBeats
