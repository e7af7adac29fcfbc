#pragma once

#include <array>

namespace plumi {

// The sounds the app plays; each is synthesised, never read from a file.
enum class Cue { breakStart, breakEnd, headsUp, reminder, gentleNo, boop, hello, giggle, dizzy, boing, pop };
inline constexpr std::array<Cue, 11> allCues{Cue::breakStart, Cue::breakEnd, Cue::headsUp, Cue::reminder,
                                             Cue::gentleNo,   Cue::boop,     Cue::hello,   Cue::giggle,
                                             Cue::dizzy,      Cue::boing,    Cue::pop};

namespace app {

// Plays the synthesised cues. Silent when there is no sound server.
class SoundPlayer {
public:
    using Cue = plumi::Cue;

    virtual ~SoundPlayer() = default;
    // A volume of 0 or less plays nothing; 1 is full volume.
    virtual void play(Cue cue, double volume) = 0;
};

}  // namespace app
}  // namespace plumi
