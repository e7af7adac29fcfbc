#pragma once

#include "Tamboro/System/Sound/SoundSynthesis.hpp"

namespace plumi::app {

// Plays the synthesised cues. Silent when there is no sound server.
class SoundPlayer {
public:
    using Cue = plumi::Cue;

    virtual ~SoundPlayer() = default;
    // A volume of 0 or less plays nothing; 1 is full volume.
    virtual void play(Cue cue, double volume) = 0;
};

}  // namespace plumi::app
