#pragma once

// Where synthesised cues go to be heard. The live output is the sound server;
// tests pass a recording fake.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace plumi {

// One cue sounding; it stays alive until it has finished.
class PlayingSound {
public:
    virtual ~PlayingSound() = default;
    virtual bool isPlaying() const = 0;
};

class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    // Starts a WAV image at a volume; nothing when it cannot be played.
    virtual std::unique_ptr<PlayingSound> start(const std::vector<std::uint8_t>& wav, float volume) = 0;
    // The same for a WAV image `make` gives when called, where an output can
    // call it off the caller's thread: a cue synthesised at a break's
    // entrance would otherwise cost that entrance's frames. Here it is called
    // at once.
    using WavMaker = std::function<const std::vector<std::uint8_t>&()>;
    virtual std::unique_ptr<PlayingSound> startMade(const WavMaker& make, float volume) {
        return start(make(), volume);
    }
};

// Plays through the PulseAudio (or PipeWire) server with the simple API; silent
// when there is no server.
std::unique_ptr<SoundOutput> makePulseSoundOutput();

}  // namespace plumi
