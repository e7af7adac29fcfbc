#pragma once

namespace plumi {

// Plays the synthesised cues. Silent when there is no sound server.
class SoundPlayer {
public:
    enum class Cue { breakStart, breakEnd, headsUp, reminder, gentleNo, boop, hello, giggle, dizzy, boing, pop };

    virtual ~SoundPlayer() = default;
    // A volume of 0 or less plays nothing; 1 is full volume.
    virtual void play(Cue cue, double volume) = 0;
};

}  // namespace plumi
