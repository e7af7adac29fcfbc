#pragma once

// Plays the synthesised cues. Each cue is made once and kept, where the
// output allows on the thread that plays it rather than the caller's; several
// cues may sound at once, and nothing is stopped when a new one starts.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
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
    // The cue's complete WAV image, made on first use and cached; from any
    // thread.
    const std::vector<std::uint8_t>& wav(Cue cue);

    std::size_t playerCount() const { return players_.size(); }
    std::size_t cachedCount() const;

private:
    std::unique_ptr<SoundOutput> output_;
    mutable std::mutex cacheLock_;
    std::map<std::string, std::vector<std::uint8_t>> cache_;
    // Last: the players, whose threads may still read the cache, go first.
    std::vector<std::unique_ptr<PlayingSound>> players_;
};

}  // namespace plumi
