#include "Tamboro/System/Sound/CuePlayer.hpp"

#include <algorithm>

namespace plumi {

CuePlayer::CuePlayer() : CuePlayer(makePulseSoundOutput()) {}

CuePlayer::CuePlayer(std::unique_ptr<SoundOutput> output) : output_(std::move(output)) {}

void CuePlayer::play(Cue cue, double volume) {
    if (!(volume > 0)) return;
    if (!output_) return;
    auto player = output_->startMade([this, cue]() -> const std::vector<std::uint8_t>& { return wav(cue); },
                                     static_cast<float>(volume));
    if (!player) return;
    std::erase_if(players_, [](const std::unique_ptr<PlayingSound>& p) { return !p->isPlaying(); });
    players_.push_back(std::move(player));
}

const std::vector<std::uint8_t>& CuePlayer::wav(Cue cue) {
    const std::string key = caseName(cue);
    // Made under the lock: two threads asking at once make it once. Entries
    // never move, so what is handed out stays valid.
    const std::lock_guard lock(cacheLock_);
    auto it = cache_.find(key);
    if (it == cache_.end()) it = cache_.emplace(key, SoundSynthesis::wav(cue)).first;
    return it->second;
}

std::size_t CuePlayer::cachedCount() const {
    const std::lock_guard lock(cacheLock_);
    return cache_.size();
}

}  // namespace plumi
