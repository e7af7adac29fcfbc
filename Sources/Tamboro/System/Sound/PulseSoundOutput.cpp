/*
 * Plays 16-bit mono WAV images through PulseAudio's blocking simple API. Each cue gets an object
 * with its own thread, which fetches the image, scales its samples, plays them and then clears the
 * playing flag that owners poll. Cues therefore overlap freely, and the caller waits only if it
 * destroys one that is still sounding.
 */
#include <pulse/error.h>
#include <pulse/simple.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>

#include "Tamboro/System/Sound/SoundOutput.hpp"

namespace plumi {

namespace {

// The header length SoundSynthesis::encode writes. The header is skipped unread, so images must
// have this exact layout.
constexpr std::size_t headerBytes = 44;

// One stream per cue on its own thread: the simple API blocks while it plays.
class PulsePlayingSound final : public PlayingSound {
public:
    // The cue is made and scaled on the stream's thread, before it plays.
    PulsePlayingSound(SoundOutput::WavMaker make, float volume) {
        // Louder than full scale would only distort: the volume stops at 1.
        const float gain = std::clamp(std::isnan(volume) ? 0.0f : volume, 0.0f, 1.0f);
        thread_ = std::thread([this, make = std::move(make), gain] {
            // The reference must stay valid until scaled has copied the samples.
            const std::vector<std::uint8_t>& wav = make();
            if (wav.size() > headerBytes) play(scaled(wav, gain));
            // Reached also when the image was too short or no server was found, so a silent cue
            // still ends.
            playing_ = false;
        });
    }
    // Joins the thread, so destroying a cue that is still sounding blocks until it ends.
    ~PulsePlayingSound() override {
        if (thread_.joinable()) thread_.join();
    }
    bool isPlaying() const override { return playing_; }

private:
    static std::vector<std::int16_t> scaled(const std::vector<std::uint8_t>& wav, float gain) {
        // Halving rounds down, so an odd last byte is dropped.
        std::vector<std::int16_t> samples((wav.size() - headerBytes) / 2);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const auto* bytes = wav.data() + headerBytes + 2 * i;
            // Low byte first: bytes 0x00 0x80 give 0x8000, which is -32768 as a signed value. A
            // gain of 0.5 then makes it -16384; with the gain at most 1 the result always fits.
            const auto value = static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[0] | (bytes[1] << 8)));
            samples[i] = static_cast<std::int16_t>(static_cast<float>(value) * gain);
        }
        return samples;
    }

    static void play(const std::vector<std::int16_t>& samples) {
        pa_sample_spec details{};
        details.format = PA_SAMPLE_S16LE;
        // Fixed and not taken from the header: an image made at another rate would play at the
        // wrong speed.
        details.rate = 44'100;
        details.channels = 1;
        int error = 0;
        pa_simple* stream = pa_simple_new(nullptr, "Tamboro", PA_STREAM_PLAYBACK, nullptr, "cue", &details, nullptr,
                                          nullptr, &error);
        if (!stream) return;  // no server: silent
        // The write returns once the data is handed over; draining waits until it has been heard,
        // so that freeing the stream does not cut off the end.
        if (pa_simple_write(stream, samples.data(), samples.size() * 2, &error) == 0) pa_simple_drain(stream, &error);
        pa_simple_free(stream);
    }

    std::atomic<bool> playing_{true};
    std::thread thread_;
};

class PulseSoundOutput final : public SoundOutput {
public:
    std::unique_ptr<PlayingSound> start(const std::vector<std::uint8_t>& wav, float volume) override {
        if (wav.size() <= headerBytes) return nullptr;
        // A copy: the caller's image need not outlive the call.
        auto kept = std::make_shared<const std::vector<std::uint8_t>>(wav);
        return std::make_unique<PulsePlayingSound>([kept]() -> const std::vector<std::uint8_t>& { return *kept; },
                                                   volume);
    }
    // The image does not exist yet, so unlike start this cannot return null for a short one; the
    // thread finds out and ends silently.
    std::unique_ptr<PlayingSound> startMade(const WavMaker& make, float volume) override {
        return std::make_unique<PulsePlayingSound>(make, volume);
    }
};

}  // namespace

std::unique_ptr<SoundOutput> makePulseSoundOutput() { return std::make_unique<PulseSoundOutput>(); }

}  // namespace plumi
