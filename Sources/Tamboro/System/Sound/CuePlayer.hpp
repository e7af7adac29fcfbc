#pragma once

// Plays the synthesised cues. Each cue is made once and kept; several cues may
// sound at once, and nothing is stopped when a new one starts.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Tamboro/App/Services/SoundPlayer.hpp"
#include "Tamboro/System/Sound/SoundOutput.hpp"
#include "Tamboro/System/Sound/SoundSynthesis.hpp"

namespace plumi {

class CuePlayer final : public app::SoundPlayer {
public:
    CuePlayer();  // plays through the sound server
    explicit CuePlayer(std::unique_ptr<SoundOutput> output);

    // Does nothing for a volume of 0 or less (or not a number).
    void play(Cue cue, double volume) override;
    // The cue's complete WAV image, made on first use and cached.
    const std::vector<std::uint8_t>& wav(Cue cue);

    std::size_t playerCount() const { return players_.size(); }
    std::size_t cachedCount() const { return cache_.size(); }

private:
    std::unique_ptr<SoundOutput> output_;
    std::vector<std::unique_ptr<PlayingSound>> players_;
    std::map<std::string, std::vector<std::uint8_t>> cache_;
};

}  // namespace plumi
